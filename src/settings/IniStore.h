#pragma once
// Reading a settings file, with a parsed copy kept per path. Every load looks at the file's stamp
// (where the system can, without opening it); the copy is used only while the file's identity
// (device and inode), size and modification time (to the nanosecond) are unchanged. A file
// modified shortly before it was read may be modified again within the same tick of a coarse
// file-system clock without any visible change, so such a copy is first compared with the file's
// bytes (cheap next to parsing) until the file is older than that window; an edit by another
// program is therefore seen at the very next lookup.
#include <memory>
#include <string>
#include <string_view>

#include "platform/WholeFile.h"
#include "settings/IniDocument.h"

namespace tabrelo {

// Settings files above this size are not loaded (the installed one is about 50 KB); a lookup then
// reads nothing and a write is refused rather than rewriting a file it could not read.
inline constexpr long long IniMaxFileSize = 64LL * 1024 * 1024;

enum class IniLoadStatus { Loaded, Missing, Unreadable };

struct IniLoad {
    IniLoadStatus status = IniLoadStatus::Missing;
    std::shared_ptr<const IniDocument> document;  // set when Loaded
};

IniLoad LoadIniDocument(const std::string& path);
// Keeps `document` as the parsed copy of the file just written, whose stamp is `written`.
void RememberWrittenIniDocument(const std::string& path, const FileStamp& written,
                                std::shared_ptr<const IniDocument> document);
void ForgetIniDocument(const std::string& path);

// Stands `text` in for the file at `path` for the rest of the process: lookups read the text, and
// a write changes it in memory only, never the file (the window's answer to a settings file it
// cannot use, whose content stays as the user left it).
void StandInForIniFile(const std::string& path, std::string text);
// The stand-in for `path` after writing `value` for the key; false when `path` has none.
bool WriteIniStandIn(const std::string& path, std::string_view section, std::string_view key,
                     std::string_view value);
void EndIniStandIns();

}  // namespace tabrelo
