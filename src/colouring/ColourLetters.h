#pragma once
// Colour letters of the markup, the colour file and the keyword table.
#include <string>
#include <string_view>

#include "platform/LogPane.h"

namespace tabrelo {

// "R" red, "A" blue, "N" black, "M" maroon, "G" green, "L" lime, "O" olive, "C" cream; the whole
// text is compared exactly (case matters), and any other text is black.
PaneColour ColourFromLetter(std::string_view letter);

// Upper-cases the ASCII letters a..z only; every other byte stays, so 8-bit text is never changed.
std::string AsciiUpper(std::string_view text);

}  // namespace tabrelo
