// The report line of a field check: field column, value column, message column. Values are shown
// through DisplayTable, so no NUL, tab or line break of the data ever reaches a log line.
#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/FieldChecks.h"
#include "engine/ValueHelpers.h"

namespace tabrelo {

namespace {

constexpr std::string_view ValueToken = "<#1#>";
constexpr std::string_view NewValueToken = "<#2#>";
constexpr std::string_view HexToken = "<#3#>";
constexpr std::size_t ShortValueLength = 11;
constexpr std::size_t ShownNumberTail = 10;
constexpr std::size_t ValueColumnMinWidth = 10;

std::string PaddedRight(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string PaddedLeft(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The nearest opening colour marker ("<^" + one or two characters + ">") that ends before `end`.
std::string_view OpeningMarkerBefore(std::string_view text, std::size_t end) {
    for (std::size_t p = end; p-- > 0;) {
        if (text[p] != '<' || p + 1 >= end || text[p + 1] != '^') continue;
        if (p + 3 < end && text[p + 3] == '>') return text.substr(p, 4);
        if (p + 4 < end && text[p + 4] == '>') return text.substr(p, 5);
    }
    return {};
}

// Bytes start .. start + length - 1 (1-based, clipped to the text) wrapped in a colour; when the
// text stands inside another colour (`reopen`), that colour is closed before and reopened after.
std::string Highlighted(std::string_view text, long long start, long long length, char colour,
                        std::string_view reopen) {
    const long long size = static_cast<long long>(text.size());
    const long long from = std::max(start, 1LL) - 1;
    const long long to = std::min(start - 1 + length, size);
    if (length <= 0 || from >= to) return std::string(text);
    std::string out(text.substr(0, static_cast<std::size_t>(from)));
    if (!reopen.empty()) out += "^>";
    out += "<^";
    out += colour;
    out += '>';
    out.append(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    out += "^>";
    out.append(reopen);
    out.append(text.substr(static_cast<std::size_t>(to)));
    return out;
}

// A value that stands at `at` in `tmpl`, highlighted; a placeholder at the very start of its
// template (or missing) gets no highlighting.
std::string HighlightedAt(std::string_view tmpl, std::size_t at, std::string_view text, long long start,
                          long long length, char colour) {
    if (at == std::string_view::npos || at == 0) return std::string(text);
    return Highlighted(text, start, length, colour, OpeningMarkerBefore(tmpl, at));
}

struct ShownValueParts {
    std::string Text;
    long long Dropped = 0;  // bytes of the value left off before the shown text
};

// Short values as they are; a long number whose last 10 bytes hold all of it shows those; any
// other long value is shown trimmed.
ShownValueParts ShownValue(std::string_view value, char type) {
    ShownValueParts shown;
    if (value.size() < ShortValueLength) {
        shown.Text = std::string(value);
    } else if (type == 'N' && IsAllBlank(value.substr(0, value.size() - ShownNumberTail))) {
        shown.Dropped = static_cast<long long>(value.size() - ShownNumberTail);
        shown.Text = std::string(value.substr(value.size() - ShownNumberTail));
    } else {
        const std::string translated = TranslateBytes(value, DisplayTable());
        const std::size_t lead = std::min(translated.find_first_not_of(' '), translated.size());
        shown.Dropped = static_cast<long long>(lead);
        shown.Text = std::string(TrimSpacesView(translated));
    }
    shown.Text = PaddedRight(std::move(shown.Text), ValueColumnMinWidth);
    return shown;
}

std::string LengthText(const FieldEntry& field) {
    std::string text = std::to_string(field.Length);
    if (field.Type == 'N' && field.Decimals > 0) text.append(1, '.').append(std::to_string(field.Decimals));
    return PaddedLeft(text, 5);
}

}  // namespace

std::string FieldChecks::FieldReportLine(int i, const std::string& message, int highlightLength,
                                         int highlightStart, const std::string& hexText,
                                         const std::string& newValue, const std::string& codeText) const {
    static const FieldEntry noField;
    const FieldEntry* found = FieldAt(i);
    const FieldEntry& field = found != nullptr ? *found : noField;
    const long long length = highlightLength < 0 ? -static_cast<long long>(highlightLength) : highlightLength;

    // Field column.
    const std::string name = values_(PaddedRight(TranslateBytes(field.Name, DisplayTable()), 11));
    std::string line = FillPlaceholders(t_.fieldHead, {{"<#1#>", PaddedLeft(std::to_string(i), 3)},
                                                       {"<#2#>", name},
                                                       {"<#3#>", std::string(1, field.Type)},
                                                       {"<#4#>", LengthText(field)}});

    // Value column. Positions count in the value; the shown text may start later in it.
    const ShownValueParts shown = ShownValue(value_, field.Type);
    const std::size_t valueAt = t_.shownValue.find(ValueToken);
    std::string column;
    if (length >= 1 && (valueAt == std::string::npos || valueAt == 0)) {
        column = values_(shown.Text);
    } else {
        // Highlighted in the table's bytes, then converted: the marks stay around the same characters.
        const std::string value =
            values_(length >= 1 ? HighlightedAt(t_.shownValue, valueAt, shown.Text,
                                                highlightStart - shown.Dropped, length, t_.shownValueColour1)
                                : shown.Text);
        column = FillPlaceholders(t_.shownValue, {{ValueToken, value}});
    }
    TranslateInPlace(column, DisplayTable());
    line += column;

    // Message column.
    if (message.empty()) return line;
    const std::string shownNew = TranslateBytes(newValue, DisplayTable());
    const std::string newText =
        values_(highlightLength > 0 ? HighlightedAt(message, message.find(NewValueToken), shownNew,
                                                    highlightStart, length, t_.shownValueColour1)
                                    : shownNew);
    const std::string hex = HighlightedAt(message, message.find(HexToken), hexText, 2LL * highlightStart - 1,
                                          2 * length, t_.shownValueColour2);
    const std::string alignment = hexText.size() < 15 ? std::string(16 - hexText.size(), ' ') : std::string();
    line += FillPlaceholders(
        message, {{NewValueToken, newText}, {"<#1#>", codeText}, {"<#X#>", alignment}, {HexToken, hex}});
    return line;
}

std::string FieldChecks::RecordHeadLine(std::int32_t recordNumber, bool deleted) const {
    return FillPlaceholders(t_.recordHead, {{"<#1#>", std::to_string(recordNumber)}}) +
           (deleted ? t_.deletedMark : std::string(68, '-'));
}

}  // namespace tabrelo
