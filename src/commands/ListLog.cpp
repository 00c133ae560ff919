#include "commands/ListLog.h"

#include <fstream>

#include "commands/ReportTexts.h"
#include "commands/SettingsAccess.h"
#include "platform/FileSystem.h"
#include "platform/LogPane.h"
#include "platform/ReportSink.h"
#include "platform/Text.h"

namespace tabrelo {

void WriteMemoL(ReportSink& sink, const std::string& logDir, const std::string& iniPath,
                const std::string& name, char kind, const DateTime& moment) {
    const std::string folder = TrimSpaces(logDir);
    if (!FolderExists(folder)) {
        sink.AddLine(Repl_Prm(GetValoareIni(iniPath, "File Header", "23"), folder, 1));
        return;
    }
    const std::string base = name.substr(0, name.find('.'));
    const std::string path = AddSlsh(folder) + base + TimeStampOf(moment) + kind + ".Log";
    const LogPane* pane = sink.Pane();
    if (pane == nullptr) return;  // nothing to save: leave no empty log behind
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return;
    for (std::size_t i = 0; i < pane->lineCount(); ++i) {
        const std::string line = pane->lineText(i);
        if (line.find("<#-#>") != std::string::npos) continue;
        out << line << "\r\n";
    }
}

}  // namespace tabrelo
