#pragma once
// What a colouring component needs of a rich-text log pane. Positions are 0-based character
// offsets into the pane's text, where each line break counts as two characters (the bookkeeping
// the colouring component keeps); implementations map a position back to (line, column).
#include <cstddef>
#include <string>

namespace tabrelo {

enum class PaneColour { Black, Red, Blue, Maroon, Green, Lime, Olive, Cream, Navy, Purple, Teal, Gray, Silver, Fuchsia, Yellow, Aqua, White };

struct PaneStyle {
    PaneColour colour = PaneColour::Black;
    bool bold = false;
    bool italic = false;
    bool operator==(const PaneStyle&) const = default;
};

class LogPane {
public:
    virtual ~LogPane() = default;
    // Appends one line of plain text (no line break inside).
    virtual void appendLine(const std::string& text) = 0;
    // Paints `length` characters of line `line` (0-based) from column `column` (0-based).
    virtual void paint(std::size_t line, std::size_t column, std::size_t length, const PaneStyle& style) = 0;
    virtual void clear() = 0;
    virtual std::size_t lineCount() const = 0;
    virtual std::string lineText(std::size_t line) const = 0;
    virtual void scrollToTop() = 0;
    virtual void setFontFace(const std::string& face) = 0;
};

}  // namespace tabrelo
