#pragma once
// The pure parts of the field-descriptor check: the name test with its fault marks, the blank
// value of a field, the listing line of the structure report.
//
//   Descriptor (32 bytes): 0-10 name, NUL terminated and padded | 11 type letter |
//                          16 length | 17 decimals (type C: high byte of the length)
#include <cstdint>
#include <string>

namespace tabrelo {

struct FieldEntry;

inline constexpr int NameBytes = 11;

// The generated letter: A..Z, then A again; one sequence per header pass.
class LetterSequence {
public:
    explicit LetterSequence(char next = 'A') : next_(next) {}
    char Take();
    char Peek() const { return next_; }

private:
    char next_;
};

enum class NameKind { Ordinary, Empty, LeadingZero };

struct NameCheckResult {
    std::string name;       // as the repair writes it, faulty characters replaced
    std::string shownName;  // the same with colour marks around the replacements
    bool fault = false;
    int firstFault = 0;       // 1-based byte of the first fault; 0 when none
    int endMark = NameBytes;  // 1-based byte of the terminating 0x00; 11 when there is none
    NameKind kind = NameKind::Ordinary;
    int nameFaults = 0;  // faults of the character test, for HeaderFaults.nameErrors
};

// bytes: the 11 name bytes of a descriptor.
NameCheckResult CheckFieldName(const std::uint8_t* bytes, LetterSequence& letters);

// What a faulty name is: a fault inside the name (an error), bytes after its end or no terminator
// (a warning), an empty name, or a name that begins with 0x00.
enum class NameFault { InsideName, AfterEnd, EmptyName, LeadingZero };
NameFault ClassifyNameFault(const NameCheckResult& check);

// The 11 name bytes as 22 hexadecimal digits, the part before the end mark and the part from it
// joined by "^><^ni>", with the faulty byte's digits marked in red.
std::string MarkedNameDump(const NameCheckResult& check, const std::string& hexDigits);

struct BlankSettings {
    std::string initialDate;  // "FrmDatIncl"
    int defaultLogical = 0;   // "DefLogicFld"
    int logicalStyle = 0;     // "TransfLogFld"
};

char DefaultLogicalChar(int defaultLogical, int logicalStyle);

// The value of a field in a blank record, always exactly `length` characters: a blank value that
// does not fit its field is cut on the right or padded with spaces, so that the blank record
// lines up with the field positions whatever the descriptors say.
std::string BlankValue(char type, std::int32_t length, std::int32_t decimals, const BlankSettings& s);

// One line of the field listing for entry k (1-based).
std::string FieldListingLine(int k, const FieldEntry& field);

}  // namespace tabrelo
