/*
 * Saves the group pane as a log file. The folder is checked first, then the file name is built
 * from the name, time stamp and kind. The pane's lines are gathered into one CR LF text, which is
 * handed whole to WriteLogFile. Each failure becomes a line in the same sink, and only a failed
 * write returns false.
 */
#include "commands/ListLog.h"

#include "commands/ReportTexts.h"
#include "commands/SettingsAccess.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "platform/LogPane.h"
#include "platform/ReportSink.h"
#include "platform/Text.h"
#include "platform/Utf8Text.h"

namespace tabrelo {

bool WriteMemoL(ReportSink& sink, const std::string& logDir, const std::string& iniPath,
                const std::string& name, char kind, const DateTime& moment, FileOpener& opener,
                std::uint32_t permissions) {
    const std::string folder = TrimSpaces(logDir);
    if (!FolderExists(folder)) {
        sink.AddLine(Repl_Prm(GetValoareIni(iniPath, "File Header", "23"), NameAsShown(folder), 1));
        return true;
    }
    // Everything from the first dot on is dropped: "ORDERS.DBF" with kind 'L' gives "ORDERS" +
    // stamp + "L.Log"; a name without a dot is kept whole, since find returns npos.
    const std::string base = name.substr(0, name.find('.'));
    const std::string path = AddSlsh(folder) + base + TimeStampOf(moment) + kind + ".Log";
    const LogPane* pane = sink.Pane();
    if (pane == nullptr) return true;  // nothing to save: leave no empty log behind
    std::string text;
    for (std::size_t i = 0; i < pane->lineCount(); ++i) {
        const std::string line = pane->lineText(i);
        if (line.find("<#-#>") != std::string::npos) continue;
        text.append(line).append("\r\n");
    }
    if (WriteLogFile(opener, path, text, permissions)) return true;
    sink.AddLine(LogWriteFailureLine(GetValoareIni(iniPath, "Other", LogWriteFailureKey), path));
    return false;
}

}  // namespace tabrelo
