// Which field check a record loop runs, and the gates in front of it: a value that passes is
// judged on its bytes in place and costs no allocation. One rule decides whether a check may
// change a value; the data check, the repair and their record-level shortcuts all ask it.
#include <algorithm>
#include <cassert>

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

const TFldEntry* TCmpDbfG::FieldAt(int i) const {
    if (i < 1 || static_cast<std::size_t>(i) > Fields.size()) return nullptr;
    return &Field(i);
}

bool TCmpDbfG::ReportLineWanted(const TCheckResult& result) const {
    return result.Finding || result.Code > 0 || TipOperS == OpShowRecord;
}

bool TCmpDbfG::FieldChecksOn(const TFldEntry& field) const {
    switch (field.Type) {
        case 'C':
            return S.ChkChrEr || S.ChkChrEr2;
        case 'D':
            return DateChecksOn(S);
        case 'L':
            return S.ChkLgcEr;
        case 'N':
            return NumberChecksOn(S);
        case 'M':
        case 'G':
        case 'P':
            return S.ChkMemoEr;
        default:
            return false;
    }
}

TCmpDbfG::TGateKind TCmpDbfG::GateKindOf(const TFldEntry& field) const {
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
TCmpDbfG::TFieldGate TCmpDbfG::GateOf(const TFldEntry& field) const {
    TFieldGate gate;
    gate.field = &field;
    gate.offset = field.Position > 1 ? static_cast<std::size_t>(field.Position - 1) : 0;
    gate.length = field.Length > 0 ? static_cast<std::size_t>(field.Length) : 0;
    gate.kind = GateKindOf(field);
    return gate;
}

// Inline: the record loops' clean path asks it of every value (AnyValueMayChange).
inline TValueGate TCmpDbfG::JudgeValueGate(TGateKind kind, const TFldEntry& field, std::string_view value,
                                           int& numberClass) const {
    numberClass = NumValid;
    switch (kind) {
        case TGateKind::Off:
            return TValueGate::Off;
        case TGateKind::Char:
            return CharValueSound(S, value) ? TValueGate::Sound : TValueGate::Due;
        case TGateKind::Date:
            return DateValueSound(S, value) ? TValueGate::Sound : TValueGate::Due;
        case TGateKind::Logic:
            return IsValidLogicValue(value) ? TValueGate::Sound : TValueGate::Due;
        case TGateKind::Number:
            numberClass = ClassifyNumber(value, field.Decimals);
            if (numberClass == NumValid) return TValueGate::Sound;
            // A class whose check is switched off is left alone: a switch, not a shortcut.
            return NumberCheckDue(S, numberClass) ? TValueGate::Due : TValueGate::Off;
        case TGateKind::Memo:
            return MemoPointerSound(field, value) ? TValueGate::Sound : TValueGate::Due;
    }
    return TValueGate::Off;
}

TValueGate TCmpDbfG::JudgeValueGate(const TFldEntry& field, std::string_view value, int& numberClass) const {
    return JudgeValueGate(GateKindOf(field), field, value, numberClass);
}

bool TCmpDbfG::CheckMayChange(const TFldEntry& field, std::string_view value, int& numberClass) const {
    const TValueGate gate = JudgeValueGate(field, value, numberClass);
    return gate == TValueGate::Due || (gate == TValueGate::Sound && NoShortcuts);
}

bool TCmpDbfG::AnyValueMayChange(const std::vector<TFieldGate>& gates, std::string_view record) const {
    for (const TFieldGate& gate : gates) {
        int numberClass = NumValid;
        const std::string_view value = record.substr(std::min(gate.offset, record.size()), gate.length);
        const TValueGate verdict = JudgeValueGate(gate.kind, *gate.field, value, numberClass);
        if (verdict == TValueGate::Due || (verdict == TValueGate::Sound && NoShortcuts)) return true;
    }
    return false;
}

bool TCmpDbfG::FieldCheckDue(int i, int& numberClass) {
    numberClass = NumValid;
    const TFldEntry* field = FieldAt(i);
    if (field == nullptr) return false;
    const bool due = CheckMayChange(*field, reader_.CurValue(), numberClass);
    assert(due || ShortcutAgreesWithCheck(i));
    return due;
}

// A value the gate lets pass must be one the check itself passes unchanged (debug builds ask it).
bool TCmpDbfG::ShortcutAgreesWithCheck(int i) {
    int numberClass = NumValid;
    if (JudgeValueGate(Field(i), reader_.CurValue(), numberClass) != TValueGate::Sound) return true;
    const std::string value = reader_.CurValue();
    return SameOutcome(CheckField(i, numberClass, false), value);
}

TCheckResult TCmpDbfG::CheckField(int i, int numberClass, bool hex) {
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
            unchecked.NewValue = reader_.CurValue();
            return unchecked;
        }
    }
}

}  // namespace tabrelo
