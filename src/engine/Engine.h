#pragma once
// The engine: everything known about the one table file being worked on, and every operation on
// it (structure check, data check, repair, record display). Report lines go to a ReportSink; the
// engine never shows a window except the not-open message box.
//
// The class spans several .cpp files, one job each (Engine*.cpp, HeaderCheck.cpp, ...).
// Each block of members below belongs to the job named in its heading.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CodePage.h"
#include "engine/DbfLayout.h"
#include "engine/FieldChecks.h"
#include "engine/HeaderArea.h"
#include "engine/MessageCatalogue.h"
#include "engine/PassLog.h"
#include "engine/PassResult.h"
#include "engine/RecordReader.h"
#include "engine/RecordShift.h"
#include "engine/SettingsSnapshot.h"
#include "platform/ByteStream.h"
#include "platform/DateTime.h"

namespace tabrelo {

class IniDocument;

class ReportSink;
class StatusBar;
class ProgressBar;
class Dialogs;
class EventPump;
class ChoiceList;
class MemoFile;
struct DeletionFlag;

// Operation codes held in TipOperS.
inline constexpr const char* OpSilent = "00";
inline constexpr const char* OpDataCheck = "14";
inline constexpr const char* OpRepair = "16";
inline constexpr const char* OpShowRecord = "17";
inline constexpr const char* OpStructure = "19";

struct HeaderState {
    std::int32_t FileSize = 0;  // negative when it cannot be determined
    int VersionByte = 0;
    int FileVersionByte = 0;
    int NewVersionByte = 0;
    bool IsVfp = false;
    bool ForceVfp = false;
    bool ForcePlain = false;  // a Visual FoxPro version byte over a header without a backlink area
    bool VerUnknown = false;
    bool HdrFatal = false;
    std::uint8_t UpdYear = 0, UpdMonth = 0, UpdDay = 0;
    std::int32_t RecCount = 0;
    std::int32_t RecCountBySize = 0;  // whole records in the data area
    // The data area ends inside record RecCountBySize + 1 (bytes after the whole records that are
    // not the end-of-file mark): that record is kept, its missing bytes read as blanks.
    bool LastRecordCut = false;
    std::int32_t HdrLen = 0;
    std::int32_t CompHdrLen = 0;
    std::int32_t RecLen = 0;
    std::int32_t CompRecLen = 0;
    std::int32_t RecLenUsed = 0;
    std::int32_t DataSize = 0;
    std::uint8_t TableFlagsByte = 0;
    std::uint8_t LangDriverByte = 0;
    std::int32_t FieldCount = 0;
    std::string PadBeforeLast;
    std::string PadAfterRec;
    std::string BlankRecord;
    // Records found away from where the header length puts them (none on a sound table).
    RecordShifts Shift;

    // The records the file holds: the whole ones and the one it cuts short.
    std::int32_t RecordsInFile() const { return RecCountBySize + (LastRecordCut ? 1 : 0); }
};

struct FieldEntry {
    std::string Name;       // as written after repair (faulty characters replaced), up to 10 chars
    std::string ShownName;  // with colour marks around replaced characters
    std::string Note;       // description of a name fault; empty when sound
    char Type = ' ';
    std::int32_t Length = 0;
    std::int32_t Decimals = 0;
    std::int32_t Position = 0;  // 1-based position in the record text (field 1 at 2)
    bool System = false;        // a Visual FoxPro system field: name and descriptor kept as they are
};

// A field finding as the report shows it, for front ends that print findings as data.
struct FieldFinding {
    std::int32_t Record = 0;
    int FieldNumber = 0;  // 1 = first field
    std::string FieldName;
    int Code = 0;
    std::string OldValue, NewValue;
    std::string ReportLine;  // with its colour marks
};

// Where the passes report, attached once by the command that runs them; null: not shown.
struct EngineOutputs {
    ReportSink* ParsCmpG = nullptr;     // the report pane
    StatusBar* StatusPanels = nullptr;  // total, start, elapsed, current record and state of a pass
    ProgressBar* Progress = nullptr;
    Dialogs* MessageBoxes = nullptr;  // the not-open message box
    EventPump* Pump = nullptr;        // pending events during long passes
    bool MsgInRichEdit = false;       // the not-open message goes to the pane (else a message box)
    bool ClearRichEdit = false;       // each pass starts with an empty pane
};

// The status panels a pass writes.
namespace PassPanel {
inline constexpr int Total = 3, Start = 4, Elapsed = 5, Current = 6, State = 8;
}  // namespace PassPanel

inline constexpr int FieldTableCapacity = 2064;

class Engine {
public:
    // exeFolder: the program folder with its trailing separator.
    explicit Engine(const std::string& exeFolder, FileOpener& opener = DefaultFileOpener());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Published properties ----
    bool headerRecordLengthTrusted = false;
    bool addSurplusField = false;
    std::string surplusFieldName;
    std::string TipOperS;
    std::string IniFileName;
    // Told of every field finding the report shows (none past the NrToShowErr limit).
    std::function<void(const FieldFinding&)> OnFinding;

    // ---- Outputs ----
    void AttachOutputs(const EngineOutputs& outputs) { outputs_ = outputs; }
    // As attached; a header check without a pane switches MsgInRichEdit off.
    const EngineOutputs& Outputs() const { return outputs_; }

    // ---- File state ----
    // The table being worked on: the last one opened (an open refused because a file is open
    // keeps the open file's name), or the one the repair restores after reading its copy.
    const std::string& CurrentFileName() const { return CurFileName; }
    // The last repair's input (the backup copy, or the table with IndCreCopy off) and output.
    const std::string& RepairSource() const { return SourceName; }
    const std::string& RepairTarget() const { return TargetName; }
    // As the settings file names them ("Path": "Log Path", "OldDBF Path").
    const std::string& LogFolder() const { return LogDir; }
    const std::string& BackupFolder() const { return BackupDir; }
    bool IsFileOpen() const { return FileOpen; }
    // Of the last OpenDbf: 0 opened, 1 no such file, 2 could not be opened (also before any
    // open), 3 a file was already open.
    int LastOpenResult() const { return OpenResult; }

    // ---- Header state, field table, header-check results ----
    // The header values of the last header check (they stay until the next one).
    const HeaderState& Header() const { return Hdr; }
    // The field table of the last header check: FieldTable()[0] is field 1.
    const std::vector<FieldEntry>& FieldTable() const { return Fields; }
    // The position field n + 1 would have.
    std::int32_t NextFieldPosition() const { return PosAfterLast; }

    const FieldEntry& Field(int i) const { return Fields[static_cast<std::size_t>(i - 1)]; }

    // ---- Run state ----
    // The next passes run as part of a group run (the new version byte then follows only an
    // unknown one) or on their own.
    void SetGroupMode(bool partOfGroupRun) { GroupMode = partOfGroupRun; }
    bool InGroupRun() const { return GroupMode; }
    // Asks the running data pass to stop before its next record (the stop buttons).
    void Stop() { StopFlag = true; }
    // When the last data pass or repair began: the stamp of the repair's output names.
    const DateTime& PassStart() const { return StartTime; }
    // How dates and times are shown in reports and status panels.
    void UseDateFormat(const UserDateFormat& format) { UserFormat = format; }

    // ---- Settings snapshot ----
    // The settings of the last LoadSettings as the passes read them, and the report texts cached
    // with them.
    const PassSettings& Settings() const { return S; }
    const PassTexts& Texts() const { return T; }
    // The record the next ShowRecord lists, in place of the settings file's NrShowRecord (the
    // settings file is not changed).
    void ShowRecordNumber(int record) { S.recordToShow = record; }

private:
    // Declared here, before the members that hold references to them.
    std::vector<FieldEntry> Fields;  // Fields[0] is field 1
    FieldEntry& MutableField(int i) { return Fields[static_cast<std::size_t>(i - 1)]; }
    PassSettings S;
    PassTexts T;
    // How table text enters a report line: set with the language-driver byte of each header read.
    ValueText Values;

public:
    // The result value of the pass that just ended (each pass returns it).
    PassResult LastPassResult() const;

    // ---- Life cycle, settings, open and close ----
    void ClearFileState();
    void LoadSettings(const std::string& iniPath);
    bool OpenDbf(const std::string& path);
    void CloseDbf();
    void FillCharFields(ChoiceList& combo);

    // ---- Message catalogue and log output ----
    // The report texts of the settings file IniFileName.
    const MessageCatalogue& Catalogue() const { return catalogue_; }
    // The log files the passes could not write since the last call (each said in its report).
    std::vector<std::string> TakeLogFailures() { return log_.TakeFailures(); }

    // ---- Header check ----
    PassResult CheckHeader(const std::string& operation);
    // The byte after the last descriptor (0x00 past the end of the file) and the file's last byte.
    std::uint8_t DescriptorTerminator() const { return TerminatorByte; }
    std::uint8_t FinalFileByte() const { return LastFileByte; }

private:
    // The passes' own classes and the record walk's shared steps work on the engine's state.
    friend class DataCheckPass;
    friend class RepairPass;
    friend class RepairHeaders;
    friend class RecordListing;
    friend void ShowWalkStart(Engine& e, std::int64_t progressTotal);
    friend void StopShowingPastLimit(Engine& e, long long& faultsShown);
    friend void ShowRecordProgressNow(Engine& e, long long begun, std::int32_t k);
    friend void CountCheckResult(Engine& e, const CheckResult& result, std::int32_t k, int i);
    friend void ReportFaultyDeletionFlag(Engine& e, std::int32_t k, const DeletionFlag& flag, char firstByte);
    // Tests reach the walk's state that no result shows through this one door (tests/support).
    friend struct EngineTestAccess;

    // The end of every pass: the settings listing (AfisParMemo) and the log file of its kind.
    void ShowParams();
    void SaveLog(char kind) { log_.SaveLog(outputs_.ParsCmpG, LogDir, CurFileName, kind); }
    void AddLine(const std::string& line);  // to the pane when attached

    HeaderState Hdr;  // Header()
    // File state (the names the reports and the settings file use).
    std::string CurFileName;
    std::string SourceName, TargetName;
    std::string LogDir, BackupDir;
    bool FileOpen = false;
    int OpenResult = 2;
    std::int32_t PosAfterLast = 0;
    std::uint8_t TerminatorByte = 0;
    std::uint8_t LastFileByte = 0;
    // Run state.
    bool GroupMode = false;
    bool StopFlag = false;
    DateTime StartTime;
    UserDateFormat UserFormat;

    EngineOutputs outputs_;
    MessageCatalogue catalogue_{IniFileName, S, UserFormat};
    // What the last LoadSettings read, and from which parsed settings file: loading the same
    // document again gives the same values.
    struct LoadedSettings {
        std::string path;
        std::shared_ptr<const IniDocument> document;
        PassSettings S;
        PassTexts T;
    };
    LoadedSettings loaded_;
    // What the passes count, each in its own struct (PassResult copies them).
    HeaderFaultCounts HeaderFaults;
    WalkRecordCounts WalkCounts;  // over the whole walk
    // The findings of the record being walked: faults counted (RecErrCount), the highest error
    // code (RecMaxCode), and whether its head line is still to be printed (HeadLinePending).
    struct RecordFindingState {
        int faults = 0;
        int worstCode = 0;
        bool headLinePending = true;
    };
    RecordFindingState RecordFindings;
    bool ShowingErrors = true;
    // What the last repair wrote. `failed`: the backup copy, a read or a write failed, or the
    // repaired layout does not fit the format; no repaired or rejected-records file is left then,
    // and with IndCreCopy on the table is as it was. `tableLeftAsItWas` (IndCreCopy on): the
    // repaired file could not take the table's place (see `notDoneReason`) and is kept as
    // `keptCopyPath`.
    RepairWriteResult RepairOutputs;
    // The last listing showed a fault: a field check gave an error code or the deletion flag is
    // neither blank nor "*". Judged with the listing's own checks, so it agrees with what it shows.
    bool ShownRecordFaulty = false;
    // The table whose memo file the pointers lead into; empty: the current file. The repair names
    // the user's table here while it reads a backup copy.
    std::string MemoTableName;

    bool ReadAndJudgeHeader(bool classify);
    void ReadWholeHeader(bool classify);
    void ChooseForcedLayout();
    void ResetHeaderState();
    std::int32_t InputFileSize();
    void ReadBlock(std::int64_t offset, std::uint8_t* buffer, std::size_t n);
    void ReadHeaderValues(bool classify);
    void ReadDescriptors();
    void DeriveLengthsAndSizes();
    bool DataAreaEndsInsideARecord();
    bool HeaderUnusable() const;
    void LocateRecords();
    bool LooksLikeVfpWithWrongVersion() const;
    void PreparePane();
    void ReportNotOpen();
    void FinishStructureCheck();
    // Field descriptors.
    void CheckDescriptor(const std::uint8_t* block);
    void CheckOrdinaryName(const std::uint8_t* block, FieldEntry& field);
    std::string NameFaultNote(const std::string& markedDump, bool bytesAfterEnd) const;
    void AppendBlankValue(char type, std::int32_t length, std::int32_t decimals);
    void RecordLengthMismatchStep();
    std::string FieldListingLineFor(int k);
    // Reports.
    void RaiseIssue(int code);
    std::string ValueLine(const std::string& key, const std::string& value) const;
    std::string UpdateDateText() const;
    std::string RecordCountLine() const;
    std::string VersionFoundLine() const;
    std::string ForcedLayoutLine() const;
    void ReportStructureVersion();
    std::string LatinOneNote() const;
    void ReportTableFlags();
    void ReportHeaderLength();
    void ReportTerminator();
    void ReportDataArea();
    void ReportRecordLengthCheck();
    std::string RecordShiftLine() const;
    void ReportBriefVersion(const std::string& operation);
    char nextNameLetter_ = 'A';  // the generated letter, shared by the fields of one pass
    std::int32_t runningPos_ = 2;

public:
    // ---- Data check ----
    PassResult CheckData();

    // ---- Repair ----
    PassResult RepairData();

    // ---- Record display ----
    PassResult ShowRecord();
    void ShowRecordFields(std::int32_t r);

private:
    // The open input file (null when none).
    ByteStream* Input() { return input_.get(); }
    std::uint8_t HeaderBytes[32] = {};  // the file header as last read (the repair's header copy)

    // The header check's steps.
    bool ReadHeaderPass(const std::string& operation, bool classify);
    void ReportStructure();
    void ReportHeaderBrief(const std::string& operation);
    void ReportFatalHeader(const std::string& operation);
    void NewTypeByte();
    // The version byte a repaired file starts from, before any conversion option.
    int VersionByteToKeep() const;

    // The line a data pass prints when the input fails under it (key "ReadErr" of "Other").
    std::string ReadFailureLine(std::int32_t k) const;
    // The memo file of the last header check of a data pass (null when the memo check is off or
    // the table has no memo field).
    const MemoFile* Memo() const { return memo_.get(); }

    FileOpener& opener_;
    PassLog log_{opener_, catalogue_};
    FileOpener& Opener() { return opener_; }
    std::unique_ptr<ByteStream> input_;
    HeaderArea headerArea_;  // of input_: forgotten whenever input_ changes
    std::unique_ptr<MemoFile> memo_;
    void PrepareMemoFile(const std::string& operation);

    // The records of input_ as the header check measured them; the field checks judge its CurValue.
    RecordReader reader_{Hdr, Fields, input_};
    // The checks of the passes, on the reader's CurValue.
    FieldChecks checks_{
        {S, T, Values, Fields, Hdr, memo_, catalogue_, TipOperS, ShowingErrors, reader_.CurValue()}};
};

}  // namespace tabrelo
