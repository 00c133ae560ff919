#pragma once
// The field value checks of the data check, the repair and the record display, and the gates in
// front of them: one rule decides whether a check may report or change a value, and every
// shortcut of the record loops asks it.
//
// The checks judge the value they were given (the record reader's CurValue in the engine) against
// the settings, texts, field table, header values and memo file the engine keeps, all read by
// reference as they are at each call: the engine builds its FieldChecks once, a test or benchmark
// builds one over values of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Operation.h"

namespace tabrelo {

struct PassSettings;
struct PassTexts;
class ValueText;
struct HeaderState;
struct FieldEntry;
class MemoFile;
class MessageCatalogue;

// What one field check delivers.
struct CheckResult {
    bool Finding = false;    // the report line is to be printed
    int Code = 0;            // configured error code; 0 = no fault
    std::string NewValue;    // value a repair writes instead of the current one
    std::string ReportLine;  // built only when it will be printed or counted
};

// What the gate of a field check says of one value: the check is switched off for it, the check
// is on but passes the value as it is (the shortcut), or the check may report or change it.
enum class ValueGate { Off, Sound, Due };

// What the checks read, each where its owner keeps it.
struct FieldCheckSources {
    const PassSettings& settings;
    const PassTexts& texts;
    const ValueText& values;  // how table text enters a report line
    const std::vector<FieldEntry>& fields;
    const HeaderState& header;              // the layout of memo pointers
    const std::unique_ptr<MemoFile>& memo;  // null: no memo file (a pointer that leads somewhere is faulty)
    const MessageCatalogue& catalogue;      // dates in the user's format
    const Operation& operation;             // the running pass: the record display shows every line
    const bool& showingErrors;              // below the display limit: numeric lines carry explanations
    const std::string& value;               // the value of field i that every check judges
};

class FieldChecks {
public:
    explicit FieldChecks(const FieldCheckSources& from);
    FieldChecks(const FieldChecks&) = delete;
    FieldChecks& operator=(const FieldChecks&) = delete;

    // The field context: entry i of the field table and the value, the field's bytes exactly as long
    // as the field, except for the last field of a record shorter than its fields, which may be
    // shorter where the record text ends and carries PadBeforeLast in front (the record reader's
    // doing).
    //
    // How a record loop (data check, repair) checks field i of record k:
    //   reader.ReadField(i, k);                          // the value these checks judge
    //   int numberClass = 0;
    //   if (FieldCheckDue(i, numberClass)) {             // CheckMayChange; a clean value stops here
    //       CheckResult r = CheckField(i, numberClass, S.IndRezInHex);
    //       if (r.Finding && ShowingErrors) { RecordHeadLine(k) once per record, then r.ReportLine }
    //       if (r.Code > 0) { RecErrCount, ErrTotal + 1; RecMaxCode = max(RecMaxCode, r.Code) }
    //       write r.NewValue                             // equal to CurValue when nothing is replaced
    //   } else write CurValue;
    //   repair only: type N, S.InfFmtNum and NumberChecksOn(S): write
    //       FormatNumber(value to write, decimals, numberClass).Value (NumberValues.h) instead.
    // The deletion flag (record byte 0) is judged by JudgeDeletionFlag (ValueHelpers.h).
    // The record display calls CheckDateField / CheckCharField / CheckLogicField for every field, and
    // ClassifyNumber + CheckNumberField for every class except 0 and -22 without decimals. Under
    // the record display every check builds its report line; otherwise only for a finding or a code.
    //
    // The one rule of every shortcut: may the check of `field` report or change `value`? False for
    // a switched-off check and for a value the check passes as it is. numberClass: the value's class
    // for type N (NumValid otherwise).
    bool CheckMayChange(const FieldEntry& field, std::string_view value, int& numberClass) const;
    // A field as a record loop's clean path judges it: its slice of the record text (as
    // FieldValueIn cuts it) and which test of CheckMayChange its values take, chosen once per pass.
    enum class GateKind : std::uint8_t { Off, Char, Date, Logic, Number, Memo };
    struct FieldGate {
        const FieldEntry* field = nullptr;
        std::size_t offset = 0, length = 0;
        GateKind kind = GateKind::Off;
    };
    FieldGate GateOf(const FieldEntry& field) const;
    // CheckMayChange of each field on its value in `record`: true as soon as one may change. One
    // call a record instead of one a field: the clean path asks this of every record.
    bool AnyValueMayChange(const std::vector<FieldGate>& gates, std::string_view record) const;
    // CheckMayChange for field i and the value; debug builds also run the check on a value the
    // shortcut lets pass and stop if the check would report or change it.
    bool FieldCheckDue(int i, int& numberClass);
    // On: every value whose check is switched on goes through the check, and the passes take none
    // of their record-level shortcuts: the plain path the differential tests compare the shortcuts
    // with.
    bool NoShortcuts() const { return noShortcuts_; }
    void SetNoShortcuts(bool on) { noShortcuts_ = on; }

    CheckResult CheckField(int i, int numberClass, bool hex);
    CheckResult CheckDateField(int i, bool hex);
    CheckResult CheckCharField(int i, bool hex);
    CheckResult CheckLogicField(int i, bool hex);
    CheckResult CheckNumberField(int i, int numberClass, bool hex);
    // The head line of record k's findings; `deleted`: the record carries the deletion mark.
    std::string RecordHeadLine(std::int32_t recordNumber, bool deleted) const;
    const FieldEntry* FieldAt(int i) const;  // null outside 1 ... the number of fields

    // Whether a check of the field's type is switched on at all (the gate says Off for every value
    // otherwise): the one place that knows which settings switch which type's checks. The repair
    // chooses its gates with it.
    bool FieldChecksOn(const FieldEntry& field) const;
    // Memo, general and picture fields (ChkMemoEr): the pointer must lead into the memo file.
    CheckResult CheckMemoField(int i);
    CheckResult CheckedMemoBlock(int i, std::uint64_t block, int faultNumber);
    // The report line of field i; the record display builds it for values no check judges.
    std::string FieldReportLine(int i, const std::string& message, int highlightLength, int highlightStart,
                                const std::string& hexText, const std::string& newValue,
                                const std::string& codeText) const;
    // True unless the gate lets the value pass as sound and the check of field i would still report
    // or change it (the debug builds' cross-check of every shortcut).
    bool ShortcutAgreesWithCheck(int i);

private:
    const FieldEntry& Field(int i) const;
    ValueGate JudgeValueGate(const FieldEntry& field, std::string_view value, int& numberClass) const;
    ValueGate JudgeValueGate(GateKind kind, const FieldEntry& field, std::string_view value,
                             int& numberClass) const;
    GateKind GateKindOf(const FieldEntry& field) const;
    bool MemoPointerSound(const FieldEntry& field, std::string_view value) const;
    int MemoFaultOf(const FieldEntry& field, std::string_view value, std::uint64_t* block = nullptr) const;
    // A YYYYMMDD text in the user's date format; any other text comes back unchanged.
    std::string YmdToUserDate(const std::string& ymd) const;
    bool ReportLineWanted(const CheckResult& result) const;
    // The AfSuplMsg explanation a numeric report line ends with (empty when none is due).
    std::string NumberExplanation(int numberClass, const FieldEntry& field) const;

    const PassSettings& s_;
    const PassTexts& t_;
    const ValueText& values_;
    const std::vector<FieldEntry>& fields_;
    const HeaderState& hdr_;
    const std::unique_ptr<MemoFile>& memo_;
    const MessageCatalogue& catalogue_;
    const Operation& operation_;
    const bool& showingErrors_;
    const std::string& value_;
    bool noShortcuts_ = false;
};

}  // namespace tabrelo
