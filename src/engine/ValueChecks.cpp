// Which field check a record loop runs, and the gates in front of it: a value that passes is
// judged on its bytes in place and costs no allocation. One rule decides whether a check may
// change a value; the data check, the repair and their record-level shortcuts all ask it.
#include <algorithm>
#include <cassert>

#include "engine/FieldChecks.h"
#include "engine/NumberValues.h"
#include "engine/TCmpDbfG.h"
#include "engine/ValueHelpers.h"

namespace tabrelo {

namespace {

bool DateChecksOn(const TSettingsSnapshot& s) {
    return s.ChkDtNull || s.ChkDtErr || s.ChkDtLess || s.ChkDtMore;
}

// Both character checks look for a byte below 0x20 (0x00 among them).
bool CharValueSound(const TSettingsSnapshot& s, std::string_view value) {
    return !(s.ChkChrEr && FirstNulPos(value) > 0) && !(s.ChkChrEr2 && FirstCtrlPos(value) > 0);
}

// A valid calendar date inside the enabled limits, which every date check passes as it is.
bool DateValueSound(const TSettingsSnapshot& s, std::string_view value) {
    if (value.size() != 8 || !IsValidYmdText(value)) return false;
    if (!s.ChkDtLess && !s.ChkDtMore) return true;
    const Date date = YmdToDate(value);
    return (!s.ChkDtLess || !(date < s.DateLess)) && (!s.ChkDtMore || !(date > s.DateMore));
}

bool SameOutcome(const TCheckResult& r, std::string_view value) {
    return !r.Finding && r.Code <= 0 && r.NewValue == value;
}

}  // namespace

FieldChecks::FieldChecks(const TFieldCheckSources& from)
    : s_(from.settings),
      t_(from.texts),
      values_(from.values),
      fields_(from.fields),
      hdr_(from.header),
      memo_(from.memo),
      catalogue_(from.catalogue),
      operation_(from.operation),
      showingErrors_(from.showingErrors),
      value_(from.value) {}

const TFldEntry& FieldChecks::Field(int i) const { return fields_[static_cast<std::size_t>(i - 1)]; }

const TFldEntry* FieldChecks::FieldAt(int i) const {
    if (i < 1 || static_cast<std::size_t>(i) > fields_.size()) return nullptr;
    return &Field(i);
}

bool FieldChecks::ReportLineWanted(const TCheckResult& result) const {
    return result.Finding || result.Code > 0 || operation_ == OpShowRecord;
}

bool FieldChecks::FieldChecksOn(const TFldEntry& field) const {
    switch (field.Type) {
        case 'C':
            return s_.ChkChrEr || s_.ChkChrEr2;
        case 'D':
            return DateChecksOn(s_);
        case 'L':
            return s_.ChkLgcEr;
        case 'N':
            return NumberChecksOn(s_);
        case 'M':
        case 'G':
        case 'P':
            return s_.ChkMemoEr;
        default:
            return false;
    }
}

FieldChecks::TGateKind FieldChecks::GateKindOf(const TFldEntry& field) const {
    if (!FieldChecksOn(field)) return TGateKind::Off;
    switch (field.Type) {
        case 'C':
            return TGateKind::Char;
        case 'D':
            return TGateKind::Date;
        case 'L':
            return TGateKind::Logic;
        case 'N':
            return TGateKind::Number;
        case 'M':
        case 'G':
        case 'P':
            return TGateKind::Memo;
        default:
            return TGateKind::Off;
    }
}

// The slice as FieldValueIn cuts it.
FieldChecks::TFieldGate FieldChecks::GateOf(const TFldEntry& field) const {
    TFieldGate gate;
    gate.field = &field;
    gate.offset = field.Position > 1 ? static_cast<std::size_t>(field.Position - 1) : 0;
    gate.length = field.Length > 0 ? static_cast<std::size_t>(field.Length) : 0;
    gate.kind = GateKindOf(field);
    return gate;
}

// Inline: the record loops' clean path asks it of every value (AnyValueMayChange).
inline TValueGate FieldChecks::JudgeValueGate(TGateKind kind, const TFldEntry& field, std::string_view value,
                                              int& numberClass) const {
    numberClass = NumValid;
    switch (kind) {
        case TGateKind::Off:
            return TValueGate::Off;
        case TGateKind::Char:
            return CharValueSound(s_, value) ? TValueGate::Sound : TValueGate::Due;
        case TGateKind::Date:
            return DateValueSound(s_, value) ? TValueGate::Sound : TValueGate::Due;
        case TGateKind::Logic:
            return IsValidLogicValue(value) ? TValueGate::Sound : TValueGate::Due;
        case TGateKind::Number:
            numberClass = ClassifyNumber(value, field.Decimals);
            if (numberClass == NumValid) return TValueGate::Sound;
            // A class whose check is switched off is left alone: a switch, not a shortcut.
            return NumberCheckDue(s_, numberClass) ? TValueGate::Due : TValueGate::Off;
        case TGateKind::Memo:
            return MemoPointerSound(field, value) ? TValueGate::Sound : TValueGate::Due;
    }
    return TValueGate::Off;
}

TValueGate FieldChecks::JudgeValueGate(const TFldEntry& field, std::string_view value,
                                       int& numberClass) const {
    return JudgeValueGate(GateKindOf(field), field, value, numberClass);
}

bool FieldChecks::CheckMayChange(const TFldEntry& field, std::string_view value, int& numberClass) const {
    const TValueGate gate = JudgeValueGate(field, value, numberClass);
    return gate == TValueGate::Due || (gate == TValueGate::Sound && noShortcuts_);
}

bool FieldChecks::AnyValueMayChange(const std::vector<TFieldGate>& gates, std::string_view record) const {
    for (const TFieldGate& gate : gates) {
        int numberClass = NumValid;
        const std::string_view value = record.substr(std::min(gate.offset, record.size()), gate.length);
        const TValueGate verdict = JudgeValueGate(gate.kind, *gate.field, value, numberClass);
        if (verdict == TValueGate::Due || (verdict == TValueGate::Sound && noShortcuts_)) return true;
    }
    return false;
}

bool FieldChecks::FieldCheckDue(int i, int& numberClass) {
    numberClass = NumValid;
    const TFldEntry* field = FieldAt(i);
    if (field == nullptr) return false;
    const bool due = CheckMayChange(*field, value_, numberClass);
    assert(due || ShortcutAgreesWithCheck(i));
    return due;
}

// A value the gate lets pass must be one the check itself passes unchanged (debug builds ask it).
bool FieldChecks::ShortcutAgreesWithCheck(int i) {
    int numberClass = NumValid;
    if (JudgeValueGate(Field(i), value_, numberClass) != TValueGate::Sound) return true;
    const std::string value = value_;
    return SameOutcome(CheckField(i, numberClass, false), value);
}

TCheckResult FieldChecks::CheckField(int i, int numberClass, bool hex) {
    const TFldEntry* field = FieldAt(i);
    switch (field == nullptr ? ' ' : field->Type) {
        case 'C':
            return CheckCharField(i, hex);
        case 'D':
            return CheckDateField(i, hex);
        case 'L':
            return CheckLogicField(i, hex);
        case 'N':
            return CheckNumberField(i, numberClass, hex);
        case 'M':
        case 'G':
        case 'P':
            return CheckMemoField(i);
        default: {
            TCheckResult unchecked;
            unchecked.NewValue = value_;
            return unchecked;
        }
    }
}

}  // namespace tabrelo
