#pragma once
// The engine: everything known about the one table file being worked on, and every operation on
// it (structure check, data check, repair, record display). Report lines go to a ReportSink; the
// engine never shows a window except the not-open message box.
//
// The engine holds the open table (OpenTable) and the context its passes run with (PassContext)
// and runs each pass over them; the passes are classes of their own (HeaderCheck, DataCheckPass,
// RepairPass, RecordListing) that take the two and nothing of the engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/FieldChecks.h"
#include "engine/MessageCatalogue.h"
#include "engine/OpenTable.h"
#include "engine/Operation.h"
#include "engine/PassContext.h"
#include "engine/PassResult.h"
#include "engine/SettingsSnapshot.h"
#include "platform/ByteStream.h"
#include "platform/DateTime.h"

namespace tabrelo {

class IniDocument;
class ChoiceList;

class Engine {
public:
    // exeFolder: the program folder with its trailing separator.
    explicit Engine(const std::string& exeFolder, FileOpener& opener = DefaultFileOpener());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Set up a run ----
    // The settings snapshot and the report texts of the settings file at iniPath.
    void LoadSettings(const std::string& iniPath);
    // How dates and times are shown in reports and status panels.
    void UseDateFormat(const UserDateFormat& format) { context_.userFormat = format; }
    // The next passes run as part of a group run (the new version byte then follows only an
    // unknown one) or on their own.
    void SetGroupMode(bool partOfGroupRun) { context_.groupMode = partOfGroupRun; }
    void AttachOutputs(const EngineOutputs& outputs) { context_.outputs = outputs; }
    // Told of every field finding the report shows (none past the NrToShowErr limit); null: none.
    void TellFindings(std::function<void(const FieldFinding&)> onFinding) {
        context_.onFinding = std::move(onFinding);
    }
    // The record the next ShowRecord lists, in place of the settings file's NrShowRecord (the
    // settings file is not changed).
    void ShowRecordNumber(int record) { context_.settings.recordToShow = record; }
    bool OpenDbf(const std::string& path);
    void CloseDbf();

    // ---- The passes ----
    // Each returns its result; LastPassResult() repeats the last one.
    PassResult CheckHeader(Operation operation);
    PassResult CheckData();
    PassResult RepairData();
    PassResult ShowRecord();
    // The listing of record r alone (ShowRecord without its title, closing line and log).
    void ShowRecordFields(std::int32_t r);
    PassResult LastPassResult() const;
    // Asks the running data pass to stop before its next record (the stop buttons).
    void Stop() { context_.stopRequested = true; }
    // The character fields of the table (a silent header check) into `combo`.
    void FillCharFields(ChoiceList& combo);
    // The field table, the reader's block and the counts go; the header values stay.
    void ClearFileState() { tabrelo::ClearFileState(table_, context_); }
    // The log files the passes could not write since the last call (each said in its report).
    std::vector<std::string> TakeLogFailures() { return context_.log.TakeFailures(); }
    // On: the passes take none of their record-level shortcuts (the plain path the differential
    // tests compare the shortcuts with).
    void SetNoShortcuts(bool on) { checks_.SetNoShortcuts(on); }

    // ---- What the last pass left to read ----
    // The table being worked on, as the last open and header check left it.
    const OpenTable& Table() const { return table_; }
    // The settings, texts, names and counts the passes ran with.
    const PassContext& Context() const { return context_; }
    // The table being worked on: the last one opened (an open refused because a file is open
    // keeps the open file's name), or the one the repair restores after reading its copy.
    const std::string& CurrentFileName() const { return context_.names.table; }
    // The last repair's input (the backup copy, or the table with IndCreCopy off) and output.
    const std::string& RepairSource() const { return context_.names.repairSource; }
    const std::string& RepairTarget() const { return context_.names.repairTarget; }
    // As the settings file names them ("Path": "Log Path", "OldDBF Path").
    const std::string& LogFolder() const { return context_.names.logFolder; }
    const std::string& BackupFolder() const { return context_.names.backupFolder; }
    bool IsFileOpen() const { return table_.IsOpen(); }
    // Of the last OpenDbf (NotOpened also before any open).
    OpenResult LastOpenResult() const { return openResult_; }
    bool InGroupRun() const { return context_.groupMode; }
    // When the last data pass or repair began: the stamp of the repair's output names.
    const DateTime& PassStart() const { return context_.startTime; }
    // The header values of the last header check (they stay until the next one).
    const HeaderState& Header() const { return table_.header; }
    // The field table of the last header check: FieldTable()[0] is field 1.
    const std::vector<FieldEntry>& FieldTable() const { return table_.fields; }
    const FieldEntry& Field(int i) const { return table_.Field(i); }
    // The position field n + 1 would have.
    std::int32_t NextFieldPosition() const { return table_.nextFieldPosition; }
    // The byte after the last descriptor (0x00 past the end of the file) and the file's last byte.
    std::uint8_t DescriptorTerminator() const { return table_.terminatorByte; }
    std::uint8_t FinalFileByte() const { return table_.lastFileByte; }
    // The settings of the last LoadSettings as the passes read them, and the report texts cached
    // with them.
    const PassSettings& Settings() const { return context_.settings; }
    const PassTexts& Texts() const { return context_.texts; }
    // The settings file of the last LoadSettings (before any: "Conf.ini" in the program folder).
    const std::string& SettingsPath() const { return context_.settingsPath; }
    // The report texts of the settings file SettingsPath().
    const MessageCatalogue& Catalogue() const { return context_.catalogue; }
    // As attached; a header check without a pane switches MsgInRichEdit off.
    const EngineOutputs& Outputs() const { return context_.outputs; }

private:
    OpenTable table_;
    PassContext context_;
    // The checks of the passes, on the reader's CurValue.
    FieldChecks checks_{{context_.settings, context_.texts, table_.values, table_.fields, table_.header,
                         table_.memo, context_.catalogue, context_.operation, context_.showingErrors,
                         table_.reader.CurValue()}};
    OpenResult openResult_ = OpenResult::NotOpened;
    // What the last LoadSettings read, and from which parsed settings file: loading the same
    // document again gives the same values.
    struct LoadedSettings {
        std::string path;
        std::shared_ptr<const IniDocument> document;
        PassSettings settings;
        PassTexts texts;
    };
    LoadedSettings loaded_;
};

}  // namespace tabrelo
