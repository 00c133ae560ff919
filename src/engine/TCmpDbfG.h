#pragma once
// The engine: everything known about the one table file being worked on, and every operation on
// it (structure check, data check, repair, record display). Report lines go to a ReportSink; the
// engine never shows a window except the not-open message box.
//
// The class spans several .cpp files, one job each (TCmpDbfG*.cpp, HeaderCheck.cpp, ...).
// Each block of members below belongs to the job named in its heading.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CodePage.h"
#include "engine/DbfLayout.h"
#include "engine/HeaderArea.h"
#include "engine/MessageCatalogue.h"
#include "engine/PassLog.h"
#include "engine/PassResult.h"
#include "engine/RecordReader.h"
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
struct TDeletionFlag;

// Operation codes held in TipOperS.
inline constexpr const char* OpSilent = "00";
inline constexpr const char* OpDataCheck = "14";
inline constexpr const char* OpRepair = "16";
inline constexpr const char* OpShowRecord = "17";
inline constexpr const char* OpStructure = "19";

struct THdrState {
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
    std::int32_t RecCountBySize = 0;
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
};

struct TFldEntry {
    std::string Name;       // as written after repair (faulty characters replaced), up to 10 chars
    std::string ShownName;  // with colour marks around replaced characters
    std::string Note;       // description of a name fault; empty when sound
    char Type = ' ';
    std::int32_t Length = 0;
    std::int32_t Decimals = 0;
    std::int32_t Position = 0;  // 1-based position in the record text (field 1 at 2)
    bool System = false;        // a Visual FoxPro system field: name and descriptor kept as they are
};

// What one field check delivers.
struct TCheckResult {
    bool Finding = false;    // the report line is to be printed
    int Code = 0;            // configured error code; 0 = no fault
    std::string NewValue;    // value a repair writes instead of the current one
    std::string ReportLine;  // built only when it will be printed or counted
};

// A field finding as the report shows it, for front ends that print findings as data.
struct TFieldFinding {
    std::int32_t Record = 0;
    int FieldNumber = 0;  // 1 = first field
    std::string FieldName;
    int Code = 0;
    std::string OldValue, NewValue;
    std::string ReportLine;  // with its colour marks
};

// What the gate of a field check says of one value: the check is switched off for it, the check
// is on but passes the value as it is (the shortcut), or the check may report or change it.
enum class TValueGate { Off, Sound, Due };

// Where the passes report, attached once by the command that runs them; null: not shown.
struct TEngineOutputs {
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

class TCmpDbfG {
public:
    // exeFolder: the program folder with its trailing separator.
    explicit TCmpDbfG(std::string exeFolder, FileOpener& opener = DefaultFileOpener());
    ~TCmpDbfG();
    TCmpDbfG(const TCmpDbfG&) = delete;
    TCmpDbfG& operator=(const TCmpDbfG&) = delete;

    // ---- Published properties ----
    bool LngIsCorInHdr = false;
    bool CreateNewFld = false;
    std::string NmFldSuplim;
    std::string TipOperS;
    std::string IniFileName;
    // Told of every field finding the report shows (none past the NrToShowErr limit).
    std::function<void(const TFieldFinding&)> OnFinding;

    // ---- Outputs ----
    void AttachOutputs(const TEngineOutputs& outputs) { outputs_ = outputs; }
    // As attached; a header check without a pane switches MsgInRichEdit off.
    const TEngineOutputs& Outputs() const { return outputs_; }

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
    const THdrState& Header() const { return Hdr; }
    std::vector<TFldEntry> Fields;  // Fields[0] is field 1
    // The position field n + 1 would have.
    std::int32_t NextFieldPosition() const { return PosAfterLast; }

    const TFldEntry& Field(int i) const { return Fields[static_cast<std::size_t>(i - 1)]; }
    TFldEntry& Field(int i) { return Fields[static_cast<std::size_t>(i - 1)]; }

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
    TSettingsSnapshot S;
    TCachedTexts T;
    // How table text enters a report line: set with the language-driver byte of each header read.
    ValueText Values;

    // The result value of the pass that just ended (each pass returns it).
    TPassResult PassResult() const;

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
    TPassResult CheckHeader(const std::string& operation);
    // The byte after the last descriptor (0x00 past the end of the file) and the file's last byte.
    std::uint8_t DescriptorTerminator() const { return TerminatorByte; }
    std::uint8_t FinalFileByte() const { return LastFileByte; }

private:
    // The passes' own classes and the record walk's shared steps work on the engine's state.
    friend class DataCheckPass;
    friend class RepairPass;
    friend class RepairHeaders;
    friend class RecordListing;
    friend void ShowWalkStart(TCmpDbfG& e, std::int64_t progressTotal);
    friend void StopShowingPastLimit(TCmpDbfG& e, long long& faultsShown);
    friend void ShowRecordProgressNow(TCmpDbfG& e, long long begun, std::int32_t k);
    friend void CountCheckResult(TCmpDbfG& e, const TCheckResult& result, std::int32_t k, int i);
    friend void ReportFaultyDeletionFlag(TCmpDbfG& e, std::int32_t k, const TDeletionFlag& flag,
                                         char firstByte);
    // Tests reach the walk's state that no result shows through this one door (tests/support).
    friend struct EngineTestAccess;

    // The end of every pass: the settings listing (AfisParMemo) and the log file of its kind.
    void ShowParams();
    void SaveLog(char kind) { log_.SaveLog(outputs_.ParsCmpG, LogDir, CurFileName, kind); }
    void AddLine(const std::string& line);  // to the pane when attached

    THdrState Hdr;  // Header()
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

    TEngineOutputs outputs_;
    MessageCatalogue catalogue_{IniFileName, S, UserFormat};
    // What the last LoadSettings read, and from which parsed settings file: loading the same
    // document again gives the same values.
    struct TLoadedSettings {
        std::string path;
        std::shared_ptr<const IniDocument> document;
        TSettingsSnapshot S;
        TCachedTexts T;
    };
    TLoadedSettings loaded_;
    // What the passes count, each in its own struct (PassResult copies them).
    THeaderFaults HeaderFaults;
    TRecordCounts WalkCounts;  // over the whole walk
    // The findings of the record being walked: faults counted (RecErrCount), the highest error
    // code (RecMaxCode), and whether its head line is still to be printed (HeadLinePending).
    struct TRecordFindings {
        int faults = 0;
        int worstCode = 0;
        bool headLinePending = true;
    };
    TRecordFindings RecordFindings;
    bool ShowingErrors = true;
    // What the last repair wrote. `failed`: the backup copy, a read or a write failed, or the
    // repaired layout does not fit the format; no repaired or rejected-records file is left then,
    // and with IndCreCopy on the table is as it was. `tableLeftAsItWas` (IndCreCopy on): the
    // repaired file could not take the table's place (see `notDoneReason`) and is kept as
    // `keptCopyPath`.
    TRepairOutputs RepairOutputs;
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
    bool HeaderUnusable() const;
    bool LooksLikeVfpWithWrongVersion() const;
    void PreparePane();
    void ReportNotOpen();
    void FinishStructureCheck();
    // Field descriptors.
    void CheckDescriptor(const std::uint8_t* block);
    void CheckOrdinaryName(const std::uint8_t* block, TFldEntry& field);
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
    void ReportBriefVersion(const std::string& operation);
    char nextNameLetter_ = 'A';  // the generated letter, shared by the fields of one pass
    std::int32_t runningPos_ = 2;

public:
    // ---- Field value checks (the value of field i is the record reader's CurValue) ----
    // The field context: entry i of Fields and CurValue, the field's bytes exactly as long as the
    // field, except for the last field of a record shorter than its fields, which may be shorter where
    // the record text ends and carries PadBeforeLast in front (the record reader's doing).
    //
    // How a record loop (data check, repair) checks field i of record k:
    //   reader.ReadField(i, k);
    //   int numberClass = 0;
    //   if (FieldCheckDue(i, numberClass)) {             // CheckMayChange; a clean value stops here
    //       TCheckResult r = CheckField(i, numberClass, S.IndRezInHex);
    //       if (r.Finding && ShowingErrors) { RecordHeadLine(k) once per record, then r.ReportLine }
    //       if (r.Code > 0) { RecErrCount, ErrTotal + 1; RecMaxCode = max(RecMaxCode, r.Code) }
    //       write r.NewValue                             // equal to CurValue when nothing is replaced
    //   } else write CurValue;
    //   repair only: type N, S.InfFmtNum and NumberChecksOn(S): write
    //       FormatNumber(value to write, decimals, numberClass).Value (NumberValues.h) instead.
    // The deletion flag (record byte 0) is judged by JudgeDeletionFlag (ValueHelpers.h).
    // The record display calls CheckDateField / CheckCharField / CheckLogicField for every field, and
    // ClassifyNumber + CheckNumberField for every class except 0 and -22 without decimals. Under
    // TipOperS "17" every check builds its report line; otherwise only for a finding or a code.
    // The one rule of every shortcut: may the check of `field` report or change `value`? False for
    // a switched-off check and for a value the check passes as it is. numberClass: the value's class
    // for type N (NumValid otherwise).
    bool CheckMayChange(const TFldEntry& field, std::string_view value, int& numberClass) const;
    // A field as a record loop's clean path judges it: its slice of the record text (as
    // FieldValueIn cuts it) and which test of CheckMayChange its values take, chosen once per pass.
    enum class TGateKind : std::uint8_t { Off, Char, Date, Logic, Number, Memo };
    struct TFieldGate {
        const TFldEntry* field = nullptr;
        std::size_t offset = 0, length = 0;
        TGateKind kind = TGateKind::Off;
    };
    TFieldGate GateOf(const TFldEntry& field) const;
    // CheckMayChange of each field on its value in `record`: true as soon as one may change. One
    // call a record instead of one a field: the clean path asks this of every record.
    bool AnyValueMayChange(const std::vector<TFieldGate>& gates, std::string_view record) const;
    // CheckMayChange for field i and CurValue; debug builds also run the check on a value the
    // shortcut lets pass and stop if the check would report or change it.
    bool FieldCheckDue(int i, int& numberClass);
    // Every value whose check is switched on goes through the check, and the passes take none of
    // their record-level shortcuts: the plain path the differential tests compare the shortcuts with.
    bool NoShortcuts = false;
    TCheckResult CheckField(int i, int numberClass, bool hex);
    TCheckResult CheckDateField(int i, bool hex);
    TCheckResult CheckCharField(int i, bool hex);
    TCheckResult CheckLogicField(int i, bool hex);
    TCheckResult CheckNumberField(int i, int numberClass, bool hex);
    // The head line of record k's findings; `deleted`: the record carries the deletion mark.
    std::string RecordHeadLine(std::int32_t recordNumber, bool deleted) const;

    // ---- Data check ----
    TPassResult CheckData();

    // ---- Repair ----
    TPassResult RepairData();

    // ---- Record display ----
    TPassResult ShowRecord();
    void ShowRecordFields(std::int32_t r);

    // The open input file (null when none).
    ByteStream* Input() { return input_.get(); }
    const std::string& ExeFolder() const { return exeFolder_; }

private:
    std::uint8_t HeaderBytes[32] = {};  // the file header as last read (the repair's header copy)

    // The header check's steps.
    bool ReadHeaderPass(const std::string& operation, bool classify);
    void ReportStructure();
    void ReportHeaderBrief(const std::string& operation);
    void ReportFatalHeader(const std::string& operation);
    void NewTypeByte();

    // Helpers of the field checks.
    // Whether a check of the field's type is switched on at all (the gate says Off for every value
    // otherwise): the one place that knows which settings switch which type's checks.
    bool FieldChecksOn(const TFldEntry& field) const;
    // Memo, general and picture fields (ChkMemoEr): the pointer must lead into the memo file.
    TCheckResult CheckMemoField(int i);
    std::string FieldReportLine(int i, const std::string& message, int highlightLength, int highlightStart,
                                const std::string& hexText, const std::string& newValue,
                                const std::string& codeText) const;
    // True unless the gate lets CurValue pass as sound and the check of field i would still report
    // or change it (the debug builds' cross-check of every shortcut).
    bool ShortcutAgreesWithCheck(int i);
    const TFldEntry* FieldAt(int i) const;  // null outside 1 ... Fields.size()
    // The line a data pass prints when the input fails under it (key "ReadErr" of "Other").
    std::string ReadFailureLine(std::int32_t k) const;
    TValueGate JudgeValueGate(const TFldEntry& field, std::string_view value, int& numberClass) const;
    TValueGate JudgeValueGate(TGateKind kind, const TFldEntry& field, std::string_view value,
                              int& numberClass) const;
    TGateKind GateKindOf(const TFldEntry& field) const;
    bool MemoPointerSound(const TFldEntry& field, std::string_view value) const;
    // A YYYYMMDD text in the user's date format; any other text comes back unchanged.
    std::string YmdToUserDate(const std::string& ymd) const;
    bool ReportLineWanted(const TCheckResult& result) const;
    // The AfSuplMsg explanation a numeric report line ends with (empty when none is due).
    std::string NumberExplanation(int numberClass, const TFldEntry& field) const;
    // The memo file of the last header check of a data pass (null when the memo check is off or
    // the table has no memo field).
    const MemoFile* Memo() const { return memo_.get(); }

    std::string exeFolder_;
    FileOpener& opener_;
    PassLog log_{opener_, catalogue_};
    FileOpener& Opener() { return opener_; }
    std::unique_ptr<ByteStream> input_;
    HeaderArea headerArea_;  // of input_: forgotten whenever input_ changes
    std::unique_ptr<MemoFile> memo_;
    void PrepareMemoFile(const std::string& operation);
    int MemoFaultOf(const TFldEntry& field, std::string_view value, std::uint64_t* block = nullptr) const;

    // The records of input_ as the header check measured them; the field checks judge its CurValue.
    RecordReader reader_{Hdr, Fields, input_};
};

}  // namespace tabrelo
