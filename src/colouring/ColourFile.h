#pragma once
// The colour file: class lines that set text attributes, and keyword lines, one entry per line.
//
//   []|[BI]|N            default text attributes: field 2 style (B bold, I italic), field 3 colour
//   [1]|[I]|G            reserved classes [1], [2], [3]: kept, but no rendering step reads them
//   Error|R|A|B|W        keyword: word | colour letter | scope A/R/C | style | boundary letter
//   <@!@>|A|A|N|A        "<@!@>" in the word stands for "|"
//
// Fields are separated by "|"; when a line has fewer fields than asked for, the missing field is
// its last one. A blank line is a keyword entry with an empty word, which never matches.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LogPane.h"

namespace tabrelo {

struct KeywordEntry {
    std::string word;
    std::string colour;    // colour letter as written (not upper-cased)
    std::string scope;     // "A" anywhere, "R" outside comments, "C" inside block comments
    std::string style;     // "Y" bold italic, "B" bold, "I" italic, "N" neither
    std::string boundary;  // "A" anywhere; anything else whole words only
    bool operator==(const KeywordEntry&) const = default;
};

struct ColourClasses {
    PaneStyle text{PaneColour::Black, false, true};  // class "[]"
    std::array<PaneStyle, 3> reserved{{
        {PaneColour::Green, false, true},
        {PaneColour::Green, false, true},
        {PaneColour::Cream, false, true},
    }};
    bool operator==(const ColourClasses&) const = default;
};

// Field `n` (1-based) of a "|"-separated line by the rule above.
std::string_view ColourFileField(std::string_view line, std::size_t n);

// Applies one line: a class line updates `classes`, any other line appends a keyword entry.
void ApplyColourFileLine(std::string_view line, ColourClasses& classes, std::vector<KeywordEntry>& keywords);

// Splits file contents into lines (CR LF, LF or a lone CR ends a line) and applies each in order.
void ApplyColourFileText(std::string_view contents, ColourClasses& classes,
                         std::vector<KeywordEntry>& keywords);

struct ColourFileRead {
    bool ok = false;
    std::string contents;
    std::string error;  // why the file could not be read, when !ok
};

// A colour file larger than this is refused as unreadable: no sane colour file comes near it, and
// a file of absurd size must not exhaust memory.
inline constexpr std::size_t MaxColourFileBytes = 16u * 1024u * 1024u;

ColourFileRead ReadColourFile(const std::string& path);

}  // namespace tabrelo
