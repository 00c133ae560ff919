#pragma once
// The memo file rebuilt for a table file the repair wrote, when the memo file's structure is
// faulty: every memo a record points at, read as far as the source holds it, written once in
// record order into a fresh file of the same kind (.FPT, .DBT III or .DBT IV, the source's block
// size and header bytes), the pointers renumbered to it (records that shared a block share its
// copy). A pointer at a block that holds no memo becomes the empty pointer. What no record points
// at is left out.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ByteStream.h"

namespace tabrelo {

class MemoStructure;
class MemoFile;

// Whether the memo check of the pass found faults in the memo file's structure.
bool MemoRebuildDue(const MemoFile* memo);

struct MemoRebuildResult {
    bool written = false;   // false: a read or a write failed (the table's pointers may be half done)
    long long memos = 0;    // memos written
    long long emptied = 0;  // pointers emptied: their block holds no memo (or the output's limit is reached)
};

// `table`: a complete table file as the repair writes it (its memo pointers are read and rewritten
// in place); `source`: the memo file its pointers lead into; `out`: an empty file for the new memo
// file.
MemoRebuildResult RebuildMemo(ByteStream& table, MemoStructure& source, ByteStream& out);

// The rebuilt memo files of one repair: one for the repaired table file, one for the
// rejected-records file, each under a temporary name beside its table file until it is copied
// beside the file's final name (or, for a repair in place, takes the memo file's place).
class MemoRebuilds {
public:
    MemoRebuilds() = default;
    MemoRebuilds(const MemoRebuilds&) = delete;
    MemoRebuilds& operator=(const MemoRebuilds&) = delete;
    ~MemoRebuilds();

    // On when the memo check of the pass found faults in the memo file's structure (`faulty`).
    void Start(FileOpener& opener, const std::string& memoSource, int versionByte, bool faulty);
    bool Active() const { return active_; }
    // Rebuilds the memo file for the table file at temporary path `tablePath` (open as `table`);
    // `rejected`: the rejected-records file. False when it failed (nothing of it is left).
    bool Rebuild(ByteStream& table, const std::string& tablePath, bool rejected, MemoRebuildResult& result);
    // The rebuilt file for the repaired or the rejected-records file; empty when there is none.
    const std::string& For(bool rejected) const { return rejected ? reject_.path : target_.path; }
    // The rebuilt file of the repaired table has taken another name (no longer to be removed).
    void Moved() { target_ = {}; }
    // Removes the temporary files still there.
    void Drop();

private:
    struct Rebuilt {
        std::string path;
        std::unique_ptr<ByteStream> stream;  // holds the temporary file while it is in use
    };
    FileOpener* opener_ = nullptr;
    std::string memoSource_;
    int versionByte_ = 0;
    bool active_ = false;
    Rebuilt target_, reject_;
};

}  // namespace tabrelo
