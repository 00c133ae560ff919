// The gates of the number checks and the numeric field check.
#include <algorithm>

#include "engine/Engine.h"
#include "engine/FieldChecks.h"
#include "engine/MessageCatalogue.h"
#include "engine/NumberValues.h"
#include "engine/ValueHelpers.h"
#include "platform/Text.h"

namespace tabrelo {

// Any one of the three number switches turns the number checks on.
bool NumberChecksOn(const PassSettings& s) {
    return s.checkNumberErrors || s.checkDecimalPlaces || s.checkEmptyNumbers;
}

// Valid values and switched-off checks need nothing. With alignNumbers on, every other class is
// due, since alignment may rewrite the value. Otherwise blanks wait on checkEmptyNumbers, the
// layout classes wait on checkDecimalPlaces, and the rest (many points, a bad character) are
// always due.
bool NumberCheckDue(const PassSettings& s, int numberClass) {
    if (!NumberChecksOn(s) || numberClass == NumValid) return false;
    if (s.alignNumbers) return true;
    switch (numberClass) {
        case NumBlank:
            return s.checkEmptyNumbers;
        case NumLeftAligned:
        case NumTrailNoPoint:
        case NumPointMisplaced:
        case NumNoPoint:
            return s.checkDecimalPlaces;
        default:
            return true;
    }
}

namespace {

// These are the classes FormatNumber can lay out again into the field's decimals; CheckNumberField
// adds NumLeftAligned to them only when the field has decimals.
bool IsLayoutClass(int k) {
    return k == NumPointNoDec || k == NumTrailPointNoDec || k == NumNoPoint || k == NumTrailNoPoint ||
           k == NumPointMisplaced;
}

// The right-aligned zero of a blank value: [  0.00] in N(6,2), [     0] in N(6,0).
std::string BlankNumberReplacement(std::string_view value, int decimals) {
    const auto width = static_cast<long long>(value.size());
    std::string zero = decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
    // keep is how many leading characters of the value stay before the zero; it is clamped at 0
    // when the zero is wider than the value.
    const long long keep = std::max(0LL, width - static_cast<long long>(zero.size()));
    std::string out(value.substr(0, static_cast<std::size_t>(keep)));
    out += zero;
    // A value narrower than the zero keeps only the zero's rightmost characters: a 2-byte value
    // with 2 decimals builds "0.00" and returns "00".
    return out.size() > value.size() ? out.substr(out.size() - value.size()) : out;
}

std::string RightAlignedTrim(std::string_view value) {
    const std::string_view t = TrimSpacesView(value);
    // Spaces trimmed from either end all go to the front, so the width stays the same and the text
    // ends at the right edge.
    return std::string(value.size() - t.size(), ' ') + std::string(t);
}

}  // namespace

namespace {

// Each branch of CheckNumberField leaves these parts for the shared report-line assembly; a null
// Message gives an empty message text.
struct NumberReportLine {
    const std::string* Message = nullptr;
    int Start = 0, Length = 0;
    std::string ShownNew;
    std::string Completion;
};

}  // namespace

CheckResult FieldChecks::CheckNumberField(int i, int numberClass, bool hex) {
    CheckResult r;
    const std::string_view value = value_;
    r.NewValue = value_;
    const FieldEntry* field = FieldAt(i);
    if (field == nullptr || numberClass == NumValid) return r;
    // Negative decimals count as 0, which keeps the blank zero and the highlight arithmetic below
    // in range.
    const int d = std::max(field->Decimals, 0);
    const int width = static_cast<int>(value.size());
    NumberReportLine line;

    // A left-aligned value with decimals must be reformatted to gain its decimal layout; a
    // left-aligned integer only needs shifting right and takes the branch further down.
    if (IsLayoutClass(numberClass) || (numberClass == NumLeftAligned && d > 0)) {
        const FormattedNumber formatted = FormatNumber(value, d, numberClass);
        // Outcomes from FmtIntegerTooLong onward mean the number cannot be written in the field's
        // layout.
        const bool misfit = formatted.Outcome >= FmtIntegerTooLong;
        if (numberClass == NumLeftAligned) {
            r.Finding = misfit;  // shown, never counted
            line.Message = &t_.hexValue;
            line.Completion = s_.alignNumbers
                                  ? FillPlaceholders(t_.numberFormatted, {{"<#1#>", formatted.Value}})
                                  : t_.numberLeftAsIs;
        } else {
            // A misfit counts as a fault only when a switch that acts on the layout is on;
            // otherwise the line only informs.
            const bool fault = misfit && (s_.alignNumbers || s_.checkDecimalPlaces);
            if (fault) {
                r.Finding = true;
                r.Code = s_.numberErrorCode;
            }
            line.Message = fault ? &t_.decimalsDoNotFit : &t_.hexValue;
            if (s_.alignNumbers) {
                line.Completion = FillPlaceholders(t_.numberFormatted, {{"<#1#>", formatted.Value}});
            } else if (!s_.checkDecimalPlaces && !hex) {
                line.Message = nullptr;  // the bare field description
            } else if (s_.checkDecimalPlaces) {
                line.Completion = t_.numberLeftAsIs;
            }
        }
    } else if (numberClass == NumLeftAligned) {
        if (s_.alignNumbers) r.NewValue = RightAlignedTrim(value);
        return r;  // a left-aligned integer is no fault and gets no line
    } else if (numberClass == NumBlank) {
        if (s_.checkEmptyNumbers) {
            r.Finding = true;
            r.Code = s_.emptyNumberCode;
        }
        // Kept empty (KeepEmptyVal), the blanks stay: a 0 would read as a number every reader
        // believes.
        if (!s_.keepEmptyValues) r.NewValue = BlankNumberReplacement(value, d);
        line.Message = &t_.replacedValue;
        // Start (1-based) and Length mark the zero: width 6 with 2 decimals gives Start 3 and
        // Length 4, over "0.00"; with no decimals only the last character is marked.
        line.Start = d > 0 ? width - d - 1 : width;
        line.Length = d > 0 ? d + 2 : 1;
        line.ShownNew = r.NewValue;
    } else if (numberClass == NumManyPoints || numberClass > 0) {
        r.Finding = true;
        r.Code = s_.numberErrorCode;
        // A number of "*" is how other writers mark a missing one; kept empty, it becomes blanks.
        r.NewValue = s_.keepEmptyValues && IsEmptyNumberMark(value) ? std::string(value.size(), ' ')
                                                                    : CleanNumber(value, d, s_.alignNumbers);
        line.Message = &t_.replacedValue;
        // For many points, the start is the 1-based position of the first point: 2 in "1.2.3".
        line.Start = numberClass > 0 ? numberClass : static_cast<int>(value.find('.')) + 1;
        line.Length = -1;  // the new value is not highlighted
        line.ShownNew = r.NewValue;
    } else {
        return r;  // not a class of ClassifyNumber
    }

    if (!ReportLineWanted(r)) return r;
    // The hex dump is added when it is asked for or when a fault carries a code.
    const std::string hexText = hex || r.Code > 0 ? MessageCatalogue::HexDump(value_) : std::string();
    r.ReportLine = FieldReportLine(i, line.Message ? *line.Message : std::string(), line.Length, line.Start,
                                   hexText, line.ShownNew, std::to_string(r.Code)) +
                   line.Completion + NumberExplanation(numberClass, *field);
    return r;
}

std::string FieldChecks::NumberExplanation(int numberClass, const FieldEntry& field) const {
    // Explanations follow only with the setting on and while findings are still being shown.
    if (!s_.showExplanations || !showingErrors_) return {};
    switch (numberClass) {
        case NumPointNoDec:
            return t_.numberPointNoDecimals;
        case NumManyPoints:
            return t_.numberManyPoints;
        case NumNoPoint:
            return t_.numberNoPoint;
        case NumPointMisplaced:
            // When the value is one byte shorter than the field, the field length is appended to
            // the text, such as FldLen:8 for a 7-byte value.
            return value_.size() + 1 == static_cast<std::size_t>(field.Length)
                       ? t_.numberPointMisplaced + " FldLen:" + std::to_string(field.Length)
                       : t_.numberPointMisplaced;
        case NumTrailPointNoDec:
            return t_.numberLeftPointNoDecimals;
        case NumTrailNoPoint:
            return t_.numberLeftNoPoint;
        case NumBlank:
            return t_.numberBlank;
        default:
            return numberClass > 0
                       ? FillPlaceholders(t_.numberBadCharacter, {{"<#1#>", std::to_string(numberClass)}})
                       : std::string();
    }
}

}  // namespace tabrelo
