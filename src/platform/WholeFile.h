#pragma once
// Small files read and replaced as a whole (the settings file): read while others may write, and
// replaced atomically, so a reader sees the old text or the new one and a crash never leaves half
// a file. Failures are results, never exceptions.
#include <cstdint>
#include <string>

namespace tabrelo {

// What tells one state of a file from another without reading it.
struct FileStamp {
    std::uint64_t volume = 0, index = 0;  // together: which file this is
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // last write, on the clock of WallClockNs
    bool operator==(const FileStamp&) const = default;
};

// The wall clock, in nanoseconds, on the clock file times are stamped with.
std::int64_t WallClockNs();

// The stamp of the regular file at `path`, learned without opening it; false when it cannot be
// learned that way (then open the file and ask the reader).
bool StampOfPath(const std::string& path, FileStamp& out);

enum class WholeFileStatus { Open, Missing, Unreadable };

// A file opened for reading; a pipe given as its name never blocks the open.
class WholeFileReader {
public:
    explicit WholeFileReader(const std::string& path);
    ~WholeFileReader();
    WholeFileReader(const WholeFileReader&) = delete;
    WholeFileReader& operator=(const WholeFileReader&) = delete;

    WholeFileStatus status() const { return status_; }
    // False when the file's state cannot be learned or it is not a regular file.
    bool stamp(FileStamp& out) const;
    // The whole text; false on a read error or when it grows past `maxSize` bytes.
    bool readAll(std::string& out, std::int64_t maxSize) const;

private:
    std::intptr_t handle_ = -1;
    WholeFileStatus status_ = WholeFileStatus::Unreadable;
};

// The file a replacement must land on: a symbolic link is followed, so that the link stays in place
// and its target gets the new text.
std::string ReplacementTarget(const std::string& path);
// Whether `path` is a symbolic link that leads out of its own folder (to a file that is neither in
// that folder nor below it, through however many links), or to a place that cannot be worked out.
// Always false where a replacement replaces the link itself (see ReplacementTarget).
bool LinkLeavesItsFolder(const std::string& path);

enum class ReplaceableState { Missing, Writable, Refused };
// Refused: not a regular file, read-only (a file without any write permission is read-only even for
// a privileged user), or its state cannot be learned.
ReplaceableState StateForReplacement(const std::string& target);

// Writes `text` into a new file beside `target`, flushes it, gives it the permissions (and, where
// allowed, the owner) of an existing target and moves it over `target`. `written` gets the stamp of
// the new file. On failure the target is as it was and no temporary file is left behind.
bool ReplaceWholeFile(const std::string& target, const std::string& text, FileStamp& written);

}  // namespace tabrelo
