#pragma once
// The log file of a pass: at the end of an operation whose log switch is on, the report pane's
// lines (without the hidden ones) are copied into a file in the log folder named after the table,
// the moment and the kind of pass. The log is no more readable than the table (it holds its values)
// and gets its name only when complete. A log that cannot be written leaves no file; it is one
// report line and is remembered for the caller, which says it again where it keeps its own account
// (the group run) and ends with a failure status.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace tabrelo {

class FileOpener;
class MessageCatalogue;
class ReportSink;

class PassLog {
public:
    PassLog(FileOpener& opener, const MessageCatalogue& catalogue) : opener_(opener), catalogue_(catalogue) {}

    // Copies `pane`'s lines into the log file of `table` in `logFolder` (as the settings hold it,
    // blanks around it allowed). A missing folder or an unwritable file is a line in the pane;
    // without a pane nothing is written.
    void SaveLog(ReportSink* pane, const std::string& logFolder, const std::string& table, char kind);
    // Log folder + table name (before its first ".") + stamp + kind + ".Log".
    static std::string LogFilePath(const std::string& logFolder, const std::string& table, char kind,
                                   const DateTime& moment);
    // "_YYMMDD_hhmmss" of a moment, the stamp every output file name carries.
    static std::string FileTimeStamp(const DateTime& moment);
    // The log files that could not be written since the last call.
    std::vector<std::string> TakeFailures();

private:
    FileOpener& opener_;
    const MessageCatalogue& catalogue_;
    std::vector<std::string> failures_;
};

// The report line for a log file that could not be written ("Other" key, <#1#> the file); the
// fallback stands in for a settings file older than the key.
inline constexpr const char* LogWriteFailureKey = "LogWriteErr";
inline constexpr const char* LogWriteFailureFallback =
    "The log file could not be written; none was left: <#1#>";
std::string LogWriteFailureLine(const std::string& text, const std::string& path);
// Writes `text` as the log file `path`, complete or not at all: into a private temporary file beside
// it, flushed, given `permissions` (those of the table it describes), then renamed to `path`
// (replacing a log of the same name). On any failure the temporary file is removed and false returned.
bool WriteLogFile(FileOpener& opener, const std::string& path, const std::string& text,
                  std::uint32_t permissions);
// The permission bits of the table a log describes (links followed); a table whose bits cannot be
// learned gives a log only its owner may read.
std::uint32_t LogPermissionsOf(FileOpener& opener, const std::string& table);
inline constexpr std::uint32_t PrivateLogPermissions = 0600;

}  // namespace tabrelo
