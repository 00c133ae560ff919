/*
 * Maps colour letters to pane colours and upper-cases ASCII text; callers upper-case a letter
 * before the lookup where its case should not matter.
 */
#include "colouring/ColourLetters.h"

#include <array>
#include <utility>

namespace tabrelo {

PaneColour ColourFromLetter(std::string_view letter) {
    static constexpr std::array<std::pair<std::string_view, PaneColour>, 8> Letters{{
        {"R", PaneColour::Red},
        {"A", PaneColour::Blue},
        {"N", PaneColour::Black},
        {"M", PaneColour::Maroon},
        {"G", PaneColour::Green},
        {"L", PaneColour::Lime},
        {"O", PaneColour::Olive},
        {"C", PaneColour::Cream},
    }};
    // The whole text must equal a letter: "r" or "RR" fall through to black.
    for (const auto& [name, colour] : Letters) {
        if (letter == name) return colour;
    }
    return PaneColour::Black;
}

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    // Bytes 0x80 and above lie outside 'a'..'z' whether char is signed or not, so they stay.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace tabrelo
