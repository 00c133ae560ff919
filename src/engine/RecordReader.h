#pragma once
// The record reader shared by every data pass: records come from one cached block of the table
// file, so a pass over a large table costs one file read per block rather than one per record.
//
// The reader reads the table's layout (header length, RecLenUsed, the paddings, the field table)
// and its input where the engine keeps them, at every read: a new header check or a newly opened
// file needs no call here, only Forget() when the block read under the old layout must go.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteStream.h"

namespace tabrelo {

struct HeaderState;
struct FieldEntry;

inline constexpr int RecordBlockSize = 65568;

class RecordReader {
public:
    // How the current record came out of the file.
    enum class RecordReadStatus {
        Whole,    // RecLenUsed bytes were there
        Partial,  // the file ends inside (or before) the record: the record text is shorter
        // The table's last record, which the file cuts short (HeaderState::LastRecordCut): the record
        // text is whole, the bytes the file lacks are blanks.
        Completed,
        Failed,  // the input reported a failure; the record text is empty
    };

    // Held by reference: the header values, the field table and the input as they are at each read.
    RecordReader(const HeaderState& hdr, const std::vector<FieldEntry>& fields,
                 const std::unique_ptr<ByteStream>& input)
        : hdr_(hdr), fields_(fields), input_(input) {}
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // Field i of record k into CurValue (the record text into CurRecord when it is another record
    // or field 1).
    void ReadField(int i, std::int32_t k);
    // What the last ReadField left: the record text, the field value, the record's first byte as a
    // one-character text, whether that byte is the deletion mark, and how the record was read.
    const std::string& CurRecord() const { return curRecord_; }
    const std::string& CurValue() const { return curValue_; }
    const std::string& FirstByteText() const { return firstByteText_; }
    bool RecDeleted() const { return recDeleted_; }
    RecordReadStatus ReadStatus() const { return readStatus_; }
    // The length of the record text as the file gave it: CurRecord less the blanks that complete
    // a record the file cuts short.
    std::size_t LengthInFile() const { return curRecord_.size() - completionBlanks_; }

    // Record k's bytes in the reader's block, without a copy: the record text ReadField would build,
    // for a record that is whole in the file and needs no padding; empty otherwise (then ReadField
    // tells why). Valid until the next block is read. CurRecord and CurValue stay as they are.
    std::string_view RecordView(std::int32_t k);
    // A field's bytes in a record text, cut where the text ends (no padding).
    static std::string_view FieldValueIn(const FieldEntry& field, std::string_view record);

    // Drops the block: the next read goes to the file (a new file or a new layout).
    void Forget() {
        cacheFirstRec_ = 0;
        cacheLastRec_ = 0;
    }

private:
    bool LoadRecordBlock(std::int32_t k);
    void TakeRecordText(std::int32_t k, bool readFailed);
    void TakeFieldValue(int i);
    bool IsCutLastRecord(std::int32_t k) const;

    const HeaderState& hdr_;
    const std::vector<FieldEntry>& fields_;
    const std::unique_ptr<ByteStream>& input_;

    // One block of record data, sized once per file (at least one whole record), holding records
    // cacheFirstRec_ ... cacheLastRec_ whole (both 0: none).
    std::vector<char> recordBlock_;
    std::int64_t blockBytes_ = 0;  // bytes the last block read delivered
    std::int32_t cacheFirstRec_ = 0, cacheLastRec_ = 0;
    // The cursor: the record whose text curRecord_ holds, and what ReadField left.
    std::int32_t curRecordNo_ = 0;
    std::string curRecord_;
    std::string curValue_;
    std::string firstByteText_;
    bool recDeleted_ = false;
    RecordReadStatus readStatus_ = RecordReadStatus::Whole;
    std::size_t completionBlanks_ = 0;
};

}  // namespace tabrelo
