// The gates of the number checks and the numeric field check.
#include <algorithm>

#include "engine/FieldChecks.h"
#include "engine/MessageCatalogue.h"
#include "engine/NumberValues.h"
#include "engine/TCmpDbfG.h"
#include "engine/ValueHelpers.h"
#include "platform/Text.h"

namespace tabrelo {

bool NumberChecksOn(const TSettingsSnapshot& s) { return s.ChkNmErr || s.ChkDcErr || s.ChkNmErr2; }

bool NumberCheckDue(const TSettingsSnapshot& s, int numberClass) {
    if (!NumberChecksOn(s) || numberClass == NumValid) return false;
    if (s.InfFmtNum) return true;
    switch (numberClass) {
        case NumBlank:
            return s.ChkNmErr2;
        case NumLeftAligned:
        case NumTrailNoPoint:
        case NumPointMisplaced:
        case NumNoPoint:
            return s.ChkDcErr;
        default:
            return true;
    }
}

namespace {

bool IsLayoutClass(int k) {
    return k == NumPointNoDec || k == NumTrailPointNoDec || k == NumNoPoint || k == NumTrailNoPoint ||
           k == NumPointMisplaced;
}

// The right-aligned zero of a blank value: [  0.00] in N(6,2), [     0] in N(6,0).
std::string BlankNumberReplacement(std::string_view value, int decimals) {
    const auto width = static_cast<long long>(value.size());
    std::string zero = decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
    const long long keep = std::max(0LL, width - static_cast<long long>(zero.size()));
    std::string out(value.substr(0, static_cast<std::size_t>(keep)));
    out += zero;
    return out.size() > value.size() ? out.substr(out.size() - value.size()) : out;
}

std::string RightAlignedTrim(std::string_view value) {
    const std::string_view t = TrimSpacesView(value);
    return std::string(value.size() - t.size(), ' ') + std::string(t);
}

}  // namespace

namespace {

struct TNumberLine {
    const std::string* Message = nullptr;
    int Start = 0, Length = 0;
    std::string ShownNew;
    std::string Completion;
};

}  // namespace

TCheckResult FieldChecks::CheckNumberField(int i, int numberClass, bool hex) {
    TCheckResult r;
    const std::string_view value = value_;
    r.NewValue = value_;
    const TFldEntry* field = FieldAt(i);
    if (field == nullptr || numberClass == NumValid) return r;
    const int d = std::max(field->Decimals, 0);
    const int width = static_cast<int>(value.size());
    TNumberLine line;

    if (IsLayoutClass(numberClass) || (numberClass == NumLeftAligned && d > 0)) {
        const TFormattedNumber formatted = FormatNumber(value, d, numberClass);
        const bool misfit = formatted.Outcome >= FmtIntegerTooLong;
        if (numberClass == NumLeftAligned) {
            r.Finding = misfit;  // shown, never counted
            line.Message = &t_.O38;
            line.Completion = s_.InfFmtNum ? FillPlaceholders(t_.NN4, {{"<#1#>", formatted.Value}}) : t_.NN2;
        } else {
            const bool fault = misfit && (s_.InfFmtNum || s_.ChkDcErr);
            if (fault) {
                r.Finding = true;
                r.Code = s_.ErInNum;
            }
            line.Message = fault ? &t_.O84 : &t_.O38;
            if (s_.InfFmtNum) {
                line.Completion = FillPlaceholders(t_.NN4, {{"<#1#>", formatted.Value}});
            } else if (!s_.ChkDcErr && !hex) {
                line.Message = nullptr;  // the bare field description
            } else if (s_.ChkDcErr) {
                line.Completion = t_.NN2;
            }
        }
    } else if (numberClass == NumLeftAligned) {
        if (s_.InfFmtNum) r.NewValue = RightAlignedTrim(value);
        return r;  // a left-aligned integer is no fault and gets no line
    } else if (numberClass == NumBlank) {
        if (s_.ChkNmErr2) {
            r.Finding = true;
            r.Code = s_.ErInNum2;
        }
        // Kept empty (KeepEmptyVal), the blanks stay: a 0 would read as a number every reader
        // believes.
        if (!s_.KeepEmptyVal) r.NewValue = BlankNumberReplacement(value, d);
        line.Message = &t_.O83;
        line.Start = d > 0 ? width - d - 1 : width;
        line.Length = d > 0 ? d + 2 : 1;
        line.ShownNew = r.NewValue;
    } else if (numberClass == NumManyPoints || numberClass > 0) {
        r.Finding = true;
        r.Code = s_.ErInNum;
        // A number of "*" is how other writers mark a missing one; kept empty, it becomes blanks.
        r.NewValue = s_.KeepEmptyVal && IsEmptyNumberMark(value) ? std::string(value.size(), ' ')
                                                                 : CleanNumber(value, d, s_.InfFmtNum);
        line.Message = &t_.O83;
        line.Start = numberClass > 0 ? numberClass : static_cast<int>(value.find('.')) + 1;
        line.Length = -1;  // the new value is not highlighted
        line.ShownNew = r.NewValue;
    } else {
        return r;  // not a class of ClassifyNumber
    }

    if (!ReportLineWanted(r)) return r;
    const std::string hexText = hex || r.Code > 0 ? MessageCatalogue::HexDump(value_) : std::string();
    r.ReportLine = FieldReportLine(i, line.Message ? *line.Message : std::string(), line.Length, line.Start,
                                   hexText, line.ShownNew, std::to_string(r.Code)) +
                   line.Completion + NumberExplanation(numberClass, *field);
    return r;
}

std::string FieldChecks::NumberExplanation(int numberClass, const TFldEntry& field) const {
    if (!s_.AfSuplMsg || !showingErrors_) return {};
    switch (numberClass) {
        case NumPointNoDec:
            return t_.N66;
        case NumManyPoints:
            return t_.N55;
        case NumNoPoint:
            return t_.N44;
        case NumPointMisplaced:
            return value_.size() + 1 == static_cast<std::size_t>(field.Length)
                       ? t_.N33 + " FldLen:" + std::to_string(field.Length)
                       : t_.N33;
        case NumTrailPointNoDec:
            return t_.N26;
        case NumTrailNoPoint:
            return t_.N24;
        case NumBlank:
            return t_.N1;
        default:
            return numberClass > 0 ? FillPlaceholders(t_.NN1, {{"<#1#>", std::to_string(numberClass)}})
                                   : std::string();
    }
}

}  // namespace tabrelo
