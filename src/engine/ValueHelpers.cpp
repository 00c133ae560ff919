#include "engine/ValueHelpers.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/Text.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace tabrelo {

namespace {

CodeTable MakeDisplayTable() {
    CodeTable table{};
    for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    for (const int b : {0x00, 0x09, 0x0A, 0x0B, 0x0C, 0x0D}) table[static_cast<std::size_t>(b)] = '?';
    return table;
}

int DigitsValue(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

void AppendZeroFilled(std::string& out, int value, int width) {
    std::string digits = std::to_string(value < 0 ? 0 : value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

}  // namespace

const CodeTable& DisplayTable() {
    static const CodeTable table = MakeDisplayTable();
    return table;
}

std::string TranslateBytes(std::string_view value, const CodeTable& table) {
    std::string out(value);
    TranslateInPlace(out, table);
    return out;
}

void TranslateInPlace(std::string& value, const CodeTable& table) {
    for (char& c : value) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
}

int FirstNulPos(std::string_view value) {
    const std::size_t at = value.find('\0');
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int FirstCtrlPos(std::string_view value) {
    std::size_t k = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Sixteen bytes at a time: max(b, 0x20) == b holds exactly for the bytes at or above 0x20. The
    // data check and the repair ask this of every record, which mostly holds no such byte: the
    // smallest byte of all pieces (the last sixteen bytes overlapping those before) is judged
    // first, and only a value with a hit is looked into piece by piece.
    const __m128i blank = _mm_set1_epi8(0x20);
    const auto at = [&value](std::size_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data() + offset));
    };
    const auto atOrAboveBlank = [&](__m128i bytes) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, blank), bytes)));
    };
    if (value.size() >= 16) {
        const std::size_t last = value.size() - 16;
        __m128i lowest = at(last);
        for (; k + 64 <= value.size(); k += 64)
            lowest = _mm_min_epu8(_mm_min_epu8(lowest, _mm_min_epu8(at(k), at(k + 16))),
                                  _mm_min_epu8(at(k + 32), at(k + 48)));
        for (; k < last; k += 16) lowest = _mm_min_epu8(lowest, at(k));
        if (atOrAboveBlank(lowest) == 0xFFFFu) return 0;
        // Bytes before `last` first; the last piece holds the hit when they have none.
        for (k = 0; k < last; k += 16) {
            const unsigned atOrAbove = atOrAboveBlank(at(k));
            if (atOrAbove != 0xFFFFu) return static_cast<int>(k) + 1 + std::countr_one(atOrAbove);
        }
        return static_cast<int>(last) + 1 + std::countr_one(atOrAboveBlank(at(last)));
    }
#endif
    // Eight bytes at a time: a word holds a byte below 0x20 exactly when this test is non-zero.
    constexpr std::uint64_t Ones = 0x0101010101010101ULL, Highs = 0x8080808080808080ULL;
    for (; k + 8 <= value.size(); k += 8) {
        std::uint64_t word;
        std::memcpy(&word, value.data() + k, sizeof word);
        if (((word - Ones * 0x20) & ~word & Highs) != 0) break;
    }
    for (; k < value.size(); ++k) {
        if (static_cast<unsigned char>(value[k]) < 0x20) return static_cast<int>(k) + 1;
    }
    return 0;
}

bool IsAllBlank(std::string_view value) { return value.find_first_not_of(' ') == std::string_view::npos; }

bool IsAllDigits(std::string_view value) {
    return !value.empty() && std::all_of(value.begin(), value.end(), IsAsciiDigit);
}

namespace {

// Every byte blank or `mark`, and at least one `mark`.
bool IsMarkAmongBlanks(std::string_view value, char mark) {
    bool marked = false;
    for (const char c : value) {
        if (c == mark) {
            marked = true;
        } else if (c != ' ') {
            return false;
        }
    }
    return marked;
}

}  // namespace

bool IsEmptyNumberMark(std::string_view value) { return IsMarkAmongBlanks(value, '*'); }

bool IsEmptyDateMark(std::string_view value) { return IsMarkAmongBlanks(value, '0'); }

int ScanDateDigits(std::string_view value) {
    const std::size_t firstNonBlank = value.find_first_not_of(' ');
    if (firstNonBlank == std::string_view::npos) return -1;
    if (firstNonBlank > 0) return static_cast<int>(firstNonBlank) + 1;
    for (std::size_t k = 0; k < value.size(); ++k) {
        if (!IsAsciiDigit(value[k])) return static_cast<int>(k) + 1;
    }
    return 0;
}

bool IsValidYmd(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

Date YmdToDate(std::string_view ymd) {
    if (ymd.size() >= 8) {
        // The same sums as below, written out: the clean path of the passes asks this of every
        // date when a date limit is on.
        const auto digit = [ymd](std::size_t k) { return ymd[k] - '0'; };
        return Date{((digit(0) * 10 + digit(1)) * 10 + digit(2)) * 10 + digit(3), digit(4) * 10 + digit(5),
                    digit(6) * 10 + digit(7)};
    }
    const auto part = [&](std::size_t offset, std::size_t n) {
        return offset < ymd.size() ? DigitsValue(ymd.substr(offset, n)) : 0;
    };
    return Date{part(0, 4), part(4, 2), part(6, 2)};
}

std::string DateToYmd(const Date& date) {
    std::string out;
    out.reserve(8);
    AppendZeroFilled(out, date.year, 4);
    AppendZeroFilled(out, date.month, 2);
    AppendZeroFilled(out, date.day, 2);
    return out;
}

// One pass over the eight digits: the data check asks this of every date of a table.
bool IsValidYmdText(std::string_view ymd) {
    if (ymd.size() < 8) return false;
    // All eight bytes digits, judged as one word: with no byte at 0x80 or above, a byte minus '0'
    // borrows (or plus 0x7F - '9' reaches 0x80) only where it is no digit, and the lowest such
    // byte is judged exactly, as nothing below it borrows or carries.
    constexpr std::uint64_t Ones = 0x0101010101010101ULL, Highs = 0x8080808080808080ULL;
    std::uint64_t word;
    std::memcpy(&word, ymd.data(), sizeof word);
    if ((word & Highs) != 0 || (((word - Ones * '0') | (word + Ones * (0x7F - '9'))) & Highs) != 0)
        return false;
    const auto digit = [ymd](std::size_t k) { return ymd[k] - '0'; };
    const int year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    const int month = digit(4) * 10 + digit(5);
    const int day = digit(6) * 10 + digit(7);
    // Days 1 to 28 are in every month of every year.
    if (day >= 1 && day <= 28 && month >= 1 && month <= 12) return year >= 1;
    return IsValidYmd(year, month, day);
}

bool IsValidLogicByte(char c) { return c == ' ' || c == '?' || c == 'F' || c == 'N' || c == 'T' || c == 'Y'; }

// A plain loop: a logical value is one byte, which the unrolled std::all_of made cost 25 instructions.
bool IsValidLogicValue(std::string_view value) {
    for (const char c : value) {
        if (!IsValidLogicByte(c)) return false;
    }
    return true;
}

std::string LogicLettersUpperCase(std::string_view value) {
    std::string upper(value);
    for (char& c : upper) {
        if (c == 'y' || c == 'n' || c == 't' || c == 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

char LogicReplacement(int defLogicFld, int transfLogFld) {
    const bool yesNoForm = transfLogFld == 1;
    switch (defLogicFld) {
        case 0:
            return yesNoForm ? 'Y' : 'T';
        case 1:
            return yesNoForm ? 'N' : 'F';
        case 2:
            return '?';
        default:
            return ' ';
    }
}

DeletionFlag JudgeDeletionFlag(char firstByte, const PassSettings& s) {
    DeletionFlag flag;
    flag.Faulty = s.checkDeletionFlags && firstByte != ' ' && firstByte != '*';
    flag.Repaired = flag.Faulty ? (s.faultyDeletionFlagLive ? ' ' : '*') : firstByte;
    flag.Effective = flag.Repaired == '*' && s.recoverDeletedRecords ? ' ' : flag.Repaired;
    return flag;
}

std::string_view FieldSlice(std::string_view record, std::int32_t position, std::int32_t length) {
    if (position < 1 || length <= 0) return {};
    const auto offset = static_cast<std::size_t>(position - 1);
    if (offset >= record.size()) return {};
    return record.substr(offset, static_cast<std::size_t>(length));
}

std::string FillPlaceholders(std::string_view text, std::initializer_list<PlaceholderValue> values) {
    struct Hit {
        std::size_t at;
        const PlaceholderValue* p;
    };
    std::vector<Hit> hits;
    hits.reserve(values.size());
    for (const PlaceholderValue& p : values) {
        const std::size_t at = p.Token.empty() ? std::string_view::npos : text.find(p.Token);
        if (at != std::string_view::npos) hits.push_back({at, &p});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
    std::string out;
    std::size_t done = 0;
    for (const Hit& h : hits) {
        if (h.at < done) continue;  // overlapping tokens: the earlier one wins
        out.append(text.substr(done, h.at - done));
        out.append(h.p->Value);
        done = h.at + h.p->Token.size();
    }
    out.append(text.substr(done));
    return out;
}

}  // namespace tabrelo
