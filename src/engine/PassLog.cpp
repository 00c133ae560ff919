// Log files: a copy of the pane's lines at the end of an operation.
#include "engine/PassLog.h"

#include <exception>
#include <memory>
#include <optional>

#include "engine/MessageCatalogue.h"
#include "engine/RepairNames.h"
#include "platform/ByteStream.h"
#include "platform/FileSystem.h"
#include "platform/LogPane.h"
#include "platform/ReportSink.h"
#include "platform/Text.h"
#include "platform/TimeText.h"
#include "platform/Utf8Text.h"

namespace tabrelo {

namespace {

constexpr std::string_view HideMarker = "<#-#>";

// The table's name without folder, up to its first "." (A.B.DBF gives A).
std::string TableStem(const std::string& path) {
    const std::string name = TrimSpacesAndTabs(FileNameOf(path));
    return name.substr(0, name.find('.'));
}

std::string PaneText(const LogPane& pane) {
    std::string text;
    for (std::size_t i = 0; i < pane.lineCount(); ++i) {
        const std::string line = pane.lineText(i);
        if (line.find(HideMarker) != std::string::npos) continue;
        text.append(line).append(TextLineEnd());
    }
    return text;
}

}  // namespace

std::string PassLog::FileTimeStamp(const DateTime& moment) { return FileNameStamp(moment); }

std::string PassLog::LogFilePath(const std::string& logFolder, const std::string& table, char kind,
                                 const DateTime& moment) {
    const std::string tail = FileTimeStamp(moment) + kind + ".Log";
    // A stem as long as the name limit leaves room for the stamp, the kind and the extension.
    const std::string stem = CutAtCharacter(TableStem(table), MaxFileNameBytes - tail.size());
    return MessageCatalogue::DirSlash(logFolder) + stem + tail;
}

void PassLog::SaveLog(ReportSink* pane, const std::string& logFolder, const std::string& table, char kind) {
    const std::string folder = TrimSpacesAndTabs(logFolder);
    if (!FolderExists(folder)) {
        if (pane != nullptr)
            pane->AddLine(MessageCatalogue::SubstParam(catalogue_.IniText("File Header", "23"),
                                                       NameAsShown(folder), 1));
        return;
    }
    // Without a pane there are no lines to copy.
    const LogPane* lines = pane != nullptr ? pane->Pane() : nullptr;
    if (lines == nullptr) return;
    const std::string path = LogFilePath(logFolder, table, kind, LocalNow());
    if (WriteLogFile(opener_, path, PaneText(*lines), LogPermissionsOf(opener_, table))) return;
    // The operation's result stands; the report says the log is missing or cut short.
    failures_.push_back(path);
    pane->AddLine(LogWriteFailureLine(catalogue_.IniText("Other", LogWriteFailureKey), path));
}

std::vector<std::string> PassLog::TakeFailures() {
    std::vector<std::string> failures;
    failures.swap(failures_);
    return failures;
}

std::string LogWriteFailureLine(const std::string& text, const std::string& path) {
    const bool known = !text.empty() && text.rfind("Error in INI-f", 0) != 0;
    return MessageCatalogue::SubstParam(known ? text : LogWriteFailureFallback, path, 1);
}

namespace {

bool WriteComplete(FileOpener& opener, CreatedFile& temporary, const std::string& path,
                   const std::string& text, std::uint32_t permissions) {
    if (!text.empty() && !temporary.Stream->writeAt(0, text.data(), text.size())) return false;
    if (!temporary.Stream->flush()) return false;
    // Before the log has its name, so it is never more readable than the table under that name. A
    // file system without permission bits keeps the private bits it was created with.
    opener.setPermissions(temporary.Path, permissions);
    return opener.rename(temporary.Path, path);
}

}  // namespace

bool WriteLogFile(FileOpener& opener, const std::string& path, const std::string& text,
                  std::uint32_t permissions) {
    CreatedFile temporary = CreateTemporaryBeside(opener, path);
    if (temporary.Stream == nullptr) return false;
    bool written = false;
    try {
        written = WriteComplete(opener, temporary, path, text, permissions);
    } catch (const std::exception&) {
        written = false;
    }
    // The stream marks the temporary file as in use until it has its name, or is removed.
    temporary.Stream.reset();
    if (!written) opener.remove(temporary.Path);
    return written;
}

std::uint32_t LogPermissionsOf(FileOpener& opener, const std::string& table) {
    const std::optional<FileFacts> facts = opener.facts(table);
    return facts ? facts->Permissions : PrivateLogPermissions;
}

}  // namespace tabrelo
