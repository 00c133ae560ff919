// Which field check a record loop runs, and the gates in front of it: a value that passes is
// judged on its bytes in place and costs no allocation.
#include "engine/NumberValues.h"
#include "engine/TCmpDbfG.h"
#include "engine/ValueHelpers.h"

namespace tabrelo {

namespace {

bool DateChecksOn(const TSettingsSnapshot& s) {
    return s.ChkDtNull || s.ChkDtErr || s.ChkDtLess || s.ChkDtMore;
}

bool CharCheckDue(const TSettingsSnapshot& s, std::string_view value) {
    return (s.ChkChrEr && FirstNulPos(value) > 0) || (s.ChkChrEr2 && FirstCtrlPos(value) > 0);
}

}  // namespace

const TFldEntry* TCmpDbfG::FieldAt(int i) const {
    if (i < 1 || static_cast<std::size_t>(i) > Fields.size()) return nullptr;
    return &Field(i);
}

bool TCmpDbfG::ReportLineWanted(const TCheckResult& result) const {
    return result.Finding || result.Code > 0 || TipOperS == OpShowRecord;
}

bool TCmpDbfG::FieldCheckDue(int i, int& numberClass) const {
    numberClass = NumValid;
    const TFldEntry* field = FieldAt(i);
    return field != nullptr && FieldCheckDue(*field, CurValue, numberClass);
}

bool TCmpDbfG::FieldCheckDue(const TFldEntry& field, std::string_view value, int& numberClass) const {
    numberClass = NumValid;
    switch (field.Type) {
        case 'C':
            return CharCheckDue(S, value);
        case 'D':
            return DateChecksOn(S);
        case 'L':
            return S.ChkLgcEr && !IsValidLogicValue(value);
        case 'N':
            if (!NumberChecksOn(S)) return false;
            numberClass = ClassifyNumber(value, field.Decimals);
            return NumberCheckDue(S, numberClass);
        case 'M':
        case 'G':
        case 'P':
            return S.ChkMemoEr && !MemoPointerSound(field, value);
        default:
            return false;
    }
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
            unchecked.NewValue = CurValue;
            return unchecked;
        }
    }
}

}  // namespace tabrelo
