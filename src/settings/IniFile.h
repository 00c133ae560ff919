#pragma once
// The settings file in the profile (INI) format:
//   [Section]
//   Key=Value
// Section and key names match without regard to case; values are trimmed, lose one pair of
// enclosing quotes, and are cut to 2047 characters. Each call opens, reads or writes, and closes
// the file; a write replaces the value in place, keeps every other line, creates file, section or
// key as needed, and lands atomically (temporary file in the same folder, then rename).
// The original's permissions are kept and a symbolic link is written through, as long as it leads
// to a file in its own folder (or below it) or the user named the file (AllowWritesThroughLink);
// a link that leads elsewhere is refused like a read-only file. A file without any
// write permission counts as read-only even for a privileged user. Files above 64 MiB are neither
// read nor rewritten. Lookups reuse a parsed copy only while the file shows no sign of change
// (see IniStore.h), so an edit by another program is seen at the next lookup — except inside an
// IniPassSnapshot, where a thread's lookups read the file as it stood at the scope's first one.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tabrelo {

class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& path);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class IniDocument;
// The parsed file the next IniRead of `path` reads (this thread's snapshot of it, when it has one);
// null when the file is missing or unreadable. The same object as long as the file is unchanged.
std::shared_ptr<const IniDocument> CurrentIniDocument(const std::string& path);

// Empty when the file, section or key is missing.
std::string IniRead(const std::string& path, const std::string& section, const std::string& key);
// Throws IniWriteError naming the file when the write is refused (a read-only or missing file, one
// that is not a regular file, or a link that leads out of the file's folder). A file that already holds the
// value is left as it is.
void IniWriteValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);
struct IniEntry {
    std::string section, key, value;
};
// Several values in one write (one replacement of the file), as IniWriteValue would write them
// one after the other.
void IniWriteValues(const std::string& path, const std::vector<IniEntry>& entries);
// The user named `path` as the settings file: writes follow its symbolic link wherever it leads
// (the file is the user's choice, not something a link planted in a settings folder leads to).
void AllowWritesThroughLink(const std::string& path);
// A whole new settings file with `text`, landed atomically; an existing file is replaced.
void IniWriteText(const std::string& path, const std::string& text);

}  // namespace tabrelo
