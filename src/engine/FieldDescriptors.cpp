/*
 * Checks the 11 name bytes of a field descriptor, builds the colour-marked hex dump of a faulty
 * name, and supplies a field's blank-record value and its structure listing line. CheckFieldName
 * upper-cases the bytes and feeds them to NameScan, which keeps acceptable characters and puts a
 * letter or an underscore in place of faulty ones. ClassifyNameFault and MarkedNameDump then work
 * only from the end mark and first fault recorded in the result. The LetterSequence is shared
 * across names, so the order of the calls decides which letter each replaced first byte receives.
 */
#include "engine/FieldDescriptors.h"

#include <algorithm>

#include "engine/Engine.h"
#include "platform/Text.h"

namespace tabrelo {

char LetterSequence::Take() {
    const char letter = next_;
    // After 'Z' the sequence wraps back to 'A', so the 27th letter taken is 'A' again.
    next_ = (next_ == 'Z') ? 'A' : static_cast<char>(next_ + 1);
    return letter;
}

namespace {

std::uint8_t UpperCased(std::uint8_t b) {
    return (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 32) : b;
}

bool IsLetter(std::uint8_t c) { return c >= 'A' && c <= 'Z'; }

// j is the 1-based byte number; bytes arrive upper-cased, so lower-case letters pass too.
bool AcceptedAt(int j, std::uint8_t c) {
    if (j == 1) return IsLetter(c);
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

std::string RedMark(const std::string& text) { return "^><^R>" + text + "^><^N>"; }

// A substring that never throws: out-of-range parts are simply empty.
struct NameScan {
    NameCheckResult r;
    // Once the first 0x00 is seen, no later byte joins the name.
    bool ended = false;
    LetterSequence& letters;

    void NoteFault(int j) {
        r.fault = true;
        if (r.firstFault == 0) r.firstFault = j;
    }

    void AppendReplacement(int j) {
        const std::string replacement = (j == 1) ? std::string(1, letters.Take()) : std::string("_");
        r.name += replacement;
        r.shownName += RedMark(replacement);
    }

    // b is indexed 1-based. Here byte 1 is 0x00: when byte 2 is also 0x00 the name counts as empty
    // with end mark 1, otherwise as a leading-zero name that goes on scanning from byte 2.
    void LeadingZero(const std::uint8_t* b) {
        const std::string letter(1, letters.Take());
        r.name += letter;
        r.shownName += RedMark(letter);
        r.fault = true;
        ++r.nameFaults;
        if (b[2] == 0) {
            r.kind = NameKind::Empty;
            ended = true;
            r.endMark = 1;
        } else {
            r.kind = NameKind::LeadingZero;
        }
    }

    // The first 0x00 sets the end mark; for "ID" followed by 0x00 that gives endMark 3.
    void Byte(int j, std::uint8_t c) {
        if (c == 0 && !ended) {
            ended = true;
            r.endMark = j;
        } else if (!ended) {
            if (AcceptedAt(j, c)) {
                r.name += static_cast<char>(c);
                r.shownName += static_cast<char>(c);
            } else {
                NoteFault(j);
                ++r.nameFaults;
                AppendReplacement(j);
            }
        } else if (c != 0) {
            NoteFault(j);  // bytes after the end are marked but not counted or kept
        }
    }
};

}  // namespace

NameCheckResult CheckFieldName(const std::uint8_t* bytes, LetterSequence& letters) {
    // b[0] stays unused so that b[j] is byte j.
    std::uint8_t b[NameBytes + 1] = {};
    for (int j = 1; j <= NameBytes; ++j) b[j] = UpperCased(bytes[j - 1]);
    NameScan scan{{}, false, letters};
    int first = 1;
    if (b[1] == 0) {
        scan.LeadingZero(b);
        first = 2;
    }
    // Only bytes 1 to 10 can end the name; with no 0x00 among them, endMark keeps its default of
    // 11.
    for (int j = first; j <= 10; ++j) scan.Byte(j, b[j]);
    if (b[11] != 0) scan.NoteFault(11);  // byte 11 must always be 0x00
    return scan.r;
}

NameFault ClassifyNameFault(const NameCheckResult& check) {
    if (check.kind == NameKind::Empty) return NameFault::EmptyName;
    if (check.kind == NameKind::LeadingZero) return NameFault::LeadingZero;
    // Example: "A$B" then 0x00 gives firstFault 2 and endMark 4, which classifies as InsideName.
    return check.firstFault < check.endMark ? NameFault::InsideName : NameFault::AfterEnd;
}

std::string MarkedNameDump(const NameCheckResult& check, const std::string& hexDigits) {
    // Each byte takes two hex digits: endMark 4 puts 6 digits, bytes 1 to 3, in the left part.
    const std::size_t split = 2 * static_cast<std::size_t>(std::max(check.endMark - 1, 0));
    std::string left = Slice(hexDigits, 0, split);
    std::string right = Slice(hexDigits, split);
    switch (ClassifyNameFault(check)) {
        case NameFault::InsideName: {
            const std::size_t at = 2 * static_cast<std::size_t>(std::max(check.firstFault - 1, 0));
            left = Slice(left, 0, at) + "^><^R>" + Slice(left, at, 2) + "^><^A>" + Slice(left, at + 2);
            break;
        }
        case NameFault::AfterEnd: {
            // Positions are counted within the right part, which starts at the end byte. With name
            // "ABC" and the first fault at byte 6, g is 3 and at is 4, the digits of byte 6.
            const int g = check.firstFault - static_cast<int>(check.name.size());
            const std::size_t at = 2 * static_cast<std::size_t>(std::max(g - 1, 0));
            right = Slice(right, 0, at) + "^><^R>" + Slice(right, at, 2) + "^><^ni>" + Slice(right, at + 2);
            break;
        }
        case NameFault::EmptyName:
            // Empty name: endMark is 1, so the left part is empty and the first byte's digits are
            // taken from the right part.
            left = "<^R>" + Slice(right, 0, 2) + "^>";
            right = Slice(right, 2);
            break;
        case NameFault::LeadingZero:
            left = "<^R>" + Slice(left, 0, 2) + "^><^A>" + Slice(left, 2);
            break;
    }
    return left + "^><^ni>" + right;
}

// defaultLogical 0 gives true, 1 false and 2 '?'; logicalStyle 1 switches T/F to Y/N.
char DefaultLogicalChar(int defaultLogical, int logicalStyle) {
    switch (defaultLogical) {
        case 0:
            return logicalStyle == 1 ? 'Y' : 'T';
        case 1:
            return logicalStyle == 1 ? 'N' : 'F';
        case 2:
            return '?';
        default:
            return ' ';
    }
}

namespace {

// Empty or all-space text, or "null" in any letter case, counts as no initial date.
bool IsBlankOrNull(const std::string& text) {
    if (text.find_first_not_of(' ') == std::string::npos) return true;
    if (text.size() != 4) return false;
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(UpperCased(static_cast<std::uint8_t>(c)));
    return upper == "NULL";
}

// resize cuts the value on the right or pads it with spaces.
std::string FittedTo(std::string value, std::size_t length) {
    value.resize(length, ' ');
    return value;
}

}  // namespace

std::string BlankValue(char type, std::int32_t length, std::int32_t decimals, const BlankSettings& s) {
    const std::size_t width = static_cast<std::size_t>(std::max(length, 0));
    switch (type) {
        case 'N': {
            // Decimals 2 gives "0.00"; in a field of length 5 this becomes " 0.00".
            const std::string zero =
                decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
            // Too narrow a field keeps the leading digits, so the value still reads as zero.
            return FittedTo(PadLeft(zero, width), width);
        }
        case 'D':
            return FittedTo(IsBlankOrNull(s.initialDate) ? std::string(8, ' ') : s.initialDate, width);
        case 'L':
            return FittedTo(std::string(1, DefaultLogicalChar(s.defaultLogical, s.logicalStyle)), width);
        default:
            return std::string(width, ' ');
    }
}

namespace {

// The gap shrinks as the offset gains digits: offsets 1 to 9999 plus their gap take five columns.
int GapAfterPosition(std::int32_t position) {
    if (position >= 1000) return 1;
    if (position >= 100) return 2;
    if (position >= 10) return 3;
    return 4;
}

std::string SizeText(const FieldEntry& f) {
    std::string size = std::to_string(f.Length);
    if (f.Type == 'N' && f.Decimals > 0) size += "." + std::to_string(f.Decimals);
    return size;
}

}  // namespace

std::string FieldListingLine(int k, const FieldEntry& f) {
    // The gap is counted from Name, not ShownName, so colour marks don't shift columns; "ID" gets
    // 9 spaces.
    const std::size_t nameGap = f.Name.size() < 10 ? 11 - f.Name.size() : 1;
    std::string line = "<^A>" + PadLeft(std::to_string(k), 3) + ". ^><^N>" + f.ShownName;
    line.append(nameGap, ' ');
    line += "^><^R>";
    line += f.Type;
    line += "^><^A>" + PadLeft(SizeText(f), 5) + "^> <^n>Offset: " + std::to_string(f.Position) + "^>";
    line.append(static_cast<std::size_t>(GapAfterPosition(f.Position)), ' ');
    return line + f.Note;
}

}  // namespace tabrelo
