// Layout repair and cleaning of numeric values. Numbers are handled as decimal digit strings, never
// as binary floating point: a field may hold more digits than a double keeps, and a value such as
// 2.675 must round the way it is written.
#include <algorithm>

#include "engine/NumberValues.h"
#include "engine/ValueHelpers.h"
#include "platform/Text.h"

namespace tabrelo {

namespace {

struct DecimalText {
    bool Negative = false;
    bool AnyDigit = false;  // a "-" without digits reads as plain zero
    std::string Integer;    // without leading zeros, maybe empty
    std::string Fraction;   // as written
};

DecimalText ReadDecimal(std::string_view number) {
    DecimalText d;
    std::size_t k = 0;
    if (k < number.size() && number[k] == '-') {
        d.Negative = true;
        ++k;
    }
    while (k < number.size() && IsAsciiDigit(number[k])) d.Integer += number[k++];
    if (k < number.size() && number[k] == '.') {
        ++k;
        while (k < number.size() && IsAsciiDigit(number[k])) d.Fraction += number[k++];
    }
    d.AnyDigit = !d.Integer.empty() || !d.Fraction.empty();
    d.Integer.erase(0, std::min(d.Integer.find_first_not_of('0'), d.Integer.size()));
    return d;
}

// Adds one unit in the last place of a digit string.
void IncrementDigits(std::string& digits) {
    for (auto k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return;
        }
        digits[k] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Integer and fraction digits rounded half away from zero to `decimals` fraction digits.
std::string RoundedDigits(const DecimalText& d, std::size_t decimals) {
    std::string digits = d.Integer.empty() ? std::string("0") : d.Integer;
    digits += d.Fraction.substr(0, std::min(decimals, d.Fraction.size()));
    if (d.Fraction.size() < decimals) digits.append(decimals - d.Fraction.size(), '0');
    if (d.Fraction.size() > decimals && d.Fraction[decimals] >= '5') IncrementDigits(digits);
    if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
    return digits;
}

std::string RightAligned(std::string text, int width) {
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    if (text.size() > w) return text.substr(text.size() - w);
    text.insert(0, w - text.size(), ' ');
    return text;
}

}  // namespace

std::string PrintFixed(std::string_view number, int width, int decimals) {
    const DecimalText d = ReadDecimal(number);
    std::string digits = RoundedDigits(d, static_cast<std::size_t>(std::max(decimals, 0)));
    // A negative number keeps its sign even when it rounds to zero, as "%*.*f" prints it: a stored
    // "-0.00" is written back unchanged.
    if (d.Negative && d.AnyDigit) digits.insert(0, 1, '-');
    return RightAligned(std::move(digits), width);
}

std::string StripLeadZeros(std::string_view text) {
    const std::size_t signLength = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t k = signLength;
    while (k < text.size() && text[k] == '0') ++k;
    std::string out(text.substr(0, signLength));
    out.append(text.substr(k));
    return out;
}

std::string StripTrailZeros(std::string_view text) {
    const std::size_t last = text.find_last_not_of('0');
    return std::string(last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1));
}

namespace {

std::string FormatWithPoint(std::string t, int width, int decimals, FormattedNumber& out) {
    const auto pointPos = static_cast<int>(t.find('.')) + 1;  // 1-based
    if (decimals == static_cast<int>(t.size()) - pointPos) return t;
    t = StripTrailZeros(t);
    const int fractionDigits = static_cast<int>(t.size()) - pointPos;
    if (fractionDigits == decimals) return t;
    if (width - decimals < pointPos) {
        out.Outcome = FmtIntegerTooLong;
        return t;
    }
    if (decimals < fractionDigits) {
        out.Outcome = FmtTooManyDecimals;
        return t;
    }
    return t.append(static_cast<std::size_t>(decimals - fractionDigits), '0');
}

std::string FormatWithoutPoint(const std::string& t, int width, int decimals, FormattedNumber& out) {
    if (static_cast<int>(t.size()) > width - decimals - 1) {
        out.Outcome = FmtIntegerTooLong;
        return t;
    }
    std::string r = t.empty() && decimals < width - 1 ? std::string("0") : t;
    return r.append(1, '.').append(static_cast<std::size_t>(decimals), '0');
}

std::string WholeNumberOf(std::string t, FormattedNumber& out) {
    t = StripTrailZeros(t);
    if (!t.empty() && t.back() == '.') {
        t.pop_back();
        return t;
    }
    out.Outcome = FmtFractionWithoutDecimals;
    return t;
}

}  // namespace

FormattedNumber FormatNumber(std::string_view value, int decimals, int numberClass) {
    const int width = static_cast<int>(value.size());
    const int d = std::max(decimals, 0);
    FormattedNumber out;
    const std::string t = StripLeadZeros(TrimSpacesView(value));
    std::string r;
    if (d > 0 && t.find('.') != std::string::npos) {
        r = FormatWithPoint(t, width, d, out);
    } else if (d > 0) {
        r = FormatWithoutPoint(t, width, d, out);
    } else if (numberClass == NumTrailPointNoDec || numberClass == NumPointNoDec) {
        r = WholeNumberOf(t, out);
    } else {
        r = t.empty() ? std::string("0") : t;
    }
    const std::string_view trimmed = TrimSpacesView(r);
    if (trimmed.empty() || trimmed == "." || trimmed == "-") r.assign(1, '0');
    out.Value = PrintFixed(r, width, d);
    return out;
}

namespace {

// The point CleanNumber keeps (0-based), npos when none: with decimals, the one at position
// length - D when there is one there, else the first.
std::size_t AllowedPoint(std::string_view t, int decimals) {
    if (decimals <= 0) return std::string_view::npos;
    const auto d = static_cast<std::size_t>(decimals);
    if (d < t.size() && t[t.size() - d - 1] == '.') return t.size() - d - 1;
    return t.find('.');
}

}  // namespace

std::string CleanNumber(std::string_view value, int decimals, bool formatToDecimals) {
    std::string_view t = TrimSpacesView(value);
    const bool negative = !t.empty() && t[0] == '-';
    if (negative) t.remove_prefix(1);
    t = TrimSpacesView(t);
    t = t.substr(0, std::min(t.find(' '), t.size()));

    const std::size_t point = AllowedPoint(t, decimals);
    std::string digits(t);
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k != point && !IsAsciiDigit(digits[k])) digits[k] = '0';
    }
    std::string integer = StripLeadZeros(point == std::string::npos ? digits : digits.substr(0, point));
    if (integer.empty()) integer.assign(1, '0');
    std::string number(negative ? 1 : 0, '-');
    number.append(integer);
    if (point != std::string::npos) {
        number.append(1, '.').append(StripTrailZeros(std::string_view(digits).substr(point + 1)));
    }

    const int width = static_cast<int>(value.size());
    if (formatToDecimals) return PrintFixed(number, width, std::max(decimals, 0));
    if (static_cast<int>(number.size()) < width)
        number.insert(0, static_cast<std::size_t>(width) - number.size(), ' ');
    return number;
}

}  // namespace tabrelo
