/*
 * Rebuilds a table with a broken header by taking the header from a template table, then reports
 * how it went through texts from the settings file. It first finds a free stamped name in the
 * backup folder. It then writes the rebuilt table under that name. If the table has a memo file,
 * it copies that file beside the result. Every failure is reported as one line and returns an
 * outcome marked as not written.
 */
#include "commands/TemplateRepair.h"

#include <vector>

#include "commands/SettingsAccess.h"
#include "engine/Backup.h"
#include "engine/HeaderFromTemplate.h"
#include "engine/MemoFile.h"
#include "engine/MessageCatalogue.h"
#include "engine/PassLog.h"
#include "engine/RepairNames.h"
#include "engine/ValueHelpers.h"
#include "platform/ByteStream.h"
#include "platform/DateTime.h"
#include "platform/FileSystem.h"
#include "platform/ReportSink.h"
#include "platform/Text.h"

namespace tabrelo {

namespace {

// Octal permission bits for both the rebuilt table and the memo copy: the owner may read and
// write, everyone else may only read.
constexpr std::uint32_t WrittenFilePermissions = 0644;

// A key missing from the settings file gives an empty text, and the say lambda below drops empty
// text, so a missing key prints nothing.
std::string Line(const std::string& iniPath, const std::string& key,
                 std::initializer_list<PlaceholderValue> values, const char* section = "Other") {
    return FillPlaceholders(GetValoareIni(iniPath, section, key), values);
}

}  // namespace

TemplateRepairOutcome RepairFromTemplate(FileOpener& opener, const std::string& iniPath,
                                         const std::string& backupFolder, const std::string& table,
                                         const std::string& templateTable, ReportSink* pane) {
    TemplateRepairOutcome outcome;
    // With a null pane every report line is dropped, but the rebuild and the memo copy still run.
    const auto say = [pane](const std::string& line) {
        if (pane != nullptr && !line.empty()) pane->AddLine(line);
    };
    const std::string folder = MessageCatalogue::DirSlash(TrimSpaces(backupFolder));
    const std::string fileName = TrimSpaces(FileNameOf(table));
    const DateTime now = LocalNow();
    const std::string stamp = PassLog::FileTimeStamp(now);
    const std::string memo = FindMemoPath(opener, table);
    const int counter = FirstFreeCounter(opener, folder, fileName, stamp, {memo});
    // A negative counter means no free stamped name was found; the report names the intended
    // folder and file, and nothing is rebuilt.
    if (counter < 0) {
        say(Line(iniPath, "TplWriteErr", {{"<#1#>", folder + fileName}}));
        return outcome;
    }
    const std::string target = StampedNames(folder, fileName, stamp, counter).Stamped;
    const HeaderRebuildResult rebuild =
        RebuildHeaderFromTemplate(opener, templateTable, table, target, now.date, WrittenFilePermissions);
    // The placement numbers are turned into text before the switch because both the DoesNotFit
    // report and the TplRebuilt report use them.
    const std::string offset = std::to_string(rebuild.placement.start);
    const std::string records = std::to_string(rebuild.placement.records);
    // Only Written falls through; each other outcome reports its own text and returns early,
    // leaving written false and path empty.
    switch (rebuild.outcome) {
        case HeaderRebuildResult::Outcome::Written:
            break;
        case HeaderRebuildResult::Outcome::TemplateUnusable:
            say(Line(iniPath, "TplUnusable", {{"<#1#>", templateTable}}));
            return outcome;
        case HeaderRebuildResult::Outcome::DoesNotFit:
            say(Line(iniPath, "TplNoFit",
                     {{"<#1#>", templateTable},
                      {"<#2#>", std::to_string(rebuild.placement.flagged)},
                      {"<#3#>", records}}));
            return outcome;
        case HeaderRebuildResult::Outcome::TableUnreadable:
            say(Line(iniPath, "TplReadErr", {{"<#1#>", table}}));
            return outcome;
        case HeaderRebuildResult::Outcome::WriteFailed:
            say(Line(iniPath, "TplWriteErr", {{"<#1#>", target}}));
            return outcome;
    }
    // The outcome is marked written before the memo copy, so a memo copy that fails still counts
    // as a rebuilt table.
    outcome.written = true;
    outcome.path = target;
    say(Line(iniPath, "TplRebuilt",
             {{"<#1#>", templateTable}, {"<#2#>", offset}, {"<#3#>", records}, {"<#4#>", target}}));
    if (!memo.empty()) {
        const std::string memoCopy = MemoPathBeside(target, memo);
        if (CopyUnderName(opener, memo, memoCopy, WrittenFilePermissions))
            say(Line(iniPath, "MemoWritten", {{"<#1#>", ""}, {"<#2#>", memoCopy}}, "File Header"));
        else
            say(Line(iniPath, "MemoCopyErr", {{"<#1#>", memo}, {"<#2#>", memoCopy}}));
    }
    return outcome;
}

}  // namespace tabrelo
