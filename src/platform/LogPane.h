#pragma once
// What a colouring component needs of a rich-text log pane, and what the log writers read back.
//
// The pane is addressed by (line, column), both 0-based, so that a QTextEdit / QPlainTextEdit can
// implement it with one text block per line and per-character formats. The colouring component
// keeps its own position bookkeeping (each line break counted as two characters) and maps every
// position onto the line being written before it paints, so a pane never needs to know how a
// particular control counts line breaks. A painted range is clipped to its line: characters past
// the end of the line are never painted, and a range on a line that does not exist is ignored.
#include <cstddef>
#include <string>

namespace tabrelo {

enum class PaneColour {
    Black,
    Red,
    Blue,
    Maroon,
    Green,
    Lime,
    Olive,
    Cream,
    Navy,
    Purple,
    Teal,
    Gray,
    Silver,
    Fuchsia,
    Yellow,
    Aqua,
    White
};

struct PaneStyle {
    PaneColour colour = PaneColour::Black;
    bool bold = false;
    bool italic = false;
    bool operator==(const PaneStyle&) const = default;
};

class LogPane {
public:
    virtual ~LogPane() = default;
    // Appends one line of plain text (no line break inside). New text carries the pane's default
    // attributes (black, upright) until it is painted.
    virtual void appendLine(const std::string& text) = 0;
    // Sets colour and style of `length` characters of line `line` from column `column`.
    virtual void paint(std::size_t line, std::size_t column, std::size_t length, const PaneStyle& style) = 0;
    // Sets only the colour of the range; bold and italic stay as they are.
    virtual void paintColour(std::size_t line, std::size_t column, std::size_t length, PaneColour colour) = 0;
    // Removes every line.
    virtual void clear() = 0;
    virtual std::size_t lineCount() const = 0;
    // The plain text of a line; empty for a line that does not exist.
    virtual std::string lineText(std::size_t line) const = 0;
    // Caret to the first character, scrolled into view.
    virtual void scrollToTop() = 0;
    // Font face only; size and character set stay.
    virtual void setFontFace(const std::string& face) = 0;
};

}  // namespace tabrelo
