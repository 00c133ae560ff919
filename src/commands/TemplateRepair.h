#pragma once
// The repair of a table whose header is destroyed, with the header of a template table the user
// names: the rebuilt table goes to the backup folder under the repair's stamped name (the damaged
// table stays as it is), with the table's memo file beside it.
#include <string>

namespace tabrelo {

class ReportSink;
class FileOpener;

struct TemplateRepairOutcome {
    bool written = false;
    std::string path;  // the table written
};

// `iniPath`: the settings file the report texts come from; `backupFolder`: as the settings name it.
TemplateRepairOutcome RepairFromTemplate(FileOpener& opener, const std::string& iniPath,
                                         const std::string& backupFolder, const std::string& table,
                                         const std::string& templateTable, ReportSink* pane);

}  // namespace tabrelo
