// Which field check a record loop runs, and the gates in front of it: a value that passes is
// judged on its bytes in place and costs no allocation. One rule decides whether a check may
// change a value; the data check, the repair and their record-level shortcuts all ask it.
#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "engine/FieldChecks.h"
#include "engine/NumberValues.h"
#include "engine/ValueHelpers.h"

namespace tabrelo {

namespace {

bool DateChecksOn(const PassSettings& s) {
    return s.checkEmptyDates || s.checkDateErrors || s.checkDatesBelowLimit || s.checkDatesAboveLimit;
}

// Both character checks look for a byte below 0x20 (0x00 among them).
bool CharValueSound(const PassSettings& s, std::string_view value) {
    return !(s.checkNulCharacters && FirstNulPos(value) > 0) &&
           !(s.checkControlCharacters && FirstCtrlPos(value) > 0);
}

// A valid calendar date inside the enabled limits, which every date check passes as it is.
bool DateValueSound(const PassSettings& s, std::string_view value) {
    if (value.size() != 8 || !IsValidYmdText(value)) return false;
    if (!s.checkDatesBelowLimit && !s.checkDatesAboveLimit) return true;
    const Date date = YmdToDate(value);
    return (!s.checkDatesBelowLimit || !(date < s.lowerDateLimit)) &&
           (!s.checkDatesAboveLimit || !(date > s.upperDateLimit));
}

bool SameOutcome(const CheckResult& r, std::string_view value) {
    return !r.Finding && r.Code <= 0 && r.NewValue == value;
}

}  // namespace

FieldChecks::FieldChecks(const FieldCheckSources& from)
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

const FieldEntry& FieldChecks::Field(int i) const { return fields_[static_cast<std::size_t>(i - 1)]; }

const FieldEntry* FieldChecks::FieldAt(int i) const {
    if (i < 1 || static_cast<std::size_t>(i) > fields_.size()) return nullptr;
    return &Field(i);
}

bool FieldChecks::ReportLineWanted(const CheckResult& result) const {
    return result.Finding || result.Code > 0 || operation_ == OpShowRecord;
}

bool FieldChecks::FieldChecksOn(const FieldEntry& field) const {
    switch (field.Type) {
        case 'C':
            return s_.checkNulCharacters || s_.checkControlCharacters;
        case 'D':
            return DateChecksOn(s_);
        case 'L':
            return s_.checkLogicals;
        case 'N':
            return NumberChecksOn(s_);
        case 'M':
        case 'G':
        case 'P':
            return s_.checkMemoPointers;
        default:
            return false;
    }
}

FieldChecks::GateKind FieldChecks::GateKindOf(const FieldEntry& field) const {
    if (!FieldChecksOn(field)) return GateKind::Off;
    switch (field.Type) {
        case 'C':
            return GateKind::Char;
        case 'D':
            return GateKind::Date;
        case 'L':
            return GateKind::Logic;
        case 'N':
            return GateKind::Number;
        case 'M':
        case 'G':
        case 'P':
            return GateKind::Memo;
        default:
            return GateKind::Off;
    }
}

// The slice as FieldValueIn cuts it.
FieldChecks::FieldGate FieldChecks::GateOf(const FieldEntry& field) const {
    FieldGate gate;
    gate.field = &field;
    gate.offset = field.Position > 1 ? static_cast<std::size_t>(field.Position - 1) : 0;
    gate.length = field.Length > 0 ? static_cast<std::size_t>(field.Length) : 0;
    gate.kind = GateKindOf(field);
    return gate;
}

// Inline: the record loops' clean path asks it of every value (AnyValueMayChange).
inline ValueGate FieldChecks::JudgeValueGate(GateKind kind, const FieldEntry& field, std::string_view value,
                                             int& numberClass) const {
    numberClass = NumValid;
    switch (kind) {
        case GateKind::Off:
            return ValueGate::Off;
        case GateKind::Char:
            return CharValueSound(s_, value) ? ValueGate::Sound : ValueGate::Due;
        case GateKind::Date:
            return DateValueSound(s_, value) ? ValueGate::Sound : ValueGate::Due;
        case GateKind::Logic:
            return IsValidLogicValue(value) ? ValueGate::Sound : ValueGate::Due;
        case GateKind::Number:
            numberClass = ClassifyNumber(value, field.Decimals);
            if (numberClass == NumValid) return ValueGate::Sound;
            // A class whose check is switched off is left alone: a switch, not a shortcut.
            return NumberCheckDue(s_, numberClass) ? ValueGate::Due : ValueGate::Off;
        case GateKind::Memo:
            return MemoPointerSound(field, value) ? ValueGate::Sound : ValueGate::Due;
    }
    return ValueGate::Off;
}

ValueGate FieldChecks::JudgeValueGate(const FieldEntry& field, std::string_view value,
                                      int& numberClass) const {
    return JudgeValueGate(GateKindOf(field), field, value, numberClass);
}

bool FieldChecks::CheckMayChange(const FieldEntry& field, std::string_view value, int& numberClass) const {
    const ValueGate gate = JudgeValueGate(field, value, numberClass);
    return gate == ValueGate::Due || (gate == ValueGate::Sound && noShortcuts_);
}

bool FieldChecks::AnyValueMayChange(const std::vector<FieldGate>& gates, std::string_view record) const {
    for (const FieldGate& gate : gates) {
        int numberClass = NumValid;
        const std::string_view value = record.substr(std::min(gate.offset, record.size()), gate.length);
        const ValueGate verdict = JudgeValueGate(gate.kind, *gate.field, value, numberClass);
        if (verdict == ValueGate::Due || (verdict == ValueGate::Sound && noShortcuts_)) return true;
    }
    return false;
}

bool FieldChecks::FieldCheckDue(int i, int& numberClass) {
    numberClass = NumValid;
    const FieldEntry* field = FieldAt(i);
    if (field == nullptr) return false;
    const bool due = CheckMayChange(*field, value_, numberClass);
    assert(due || ShortcutAgreesWithCheck(i));
    return due;
}

// A value the gate lets pass must be one the check itself passes unchanged (debug builds ask it).
bool FieldChecks::ShortcutAgreesWithCheck(int i) {
    int numberClass = NumValid;
    if (JudgeValueGate(Field(i), value_, numberClass) != ValueGate::Sound) return true;
    const std::string value = value_;
    return SameOutcome(CheckField(i, numberClass, false), value);
}

CheckResult FieldChecks::CheckField(int i, int numberClass, bool hex) {
    const FieldEntry* field = FieldAt(i);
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
            CheckResult unchecked;
            unchecked.NewValue = value_;
            return unchecked;
        }
    }
}

}  // namespace tabrelo
