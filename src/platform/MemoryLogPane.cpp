/*
 * Keeps each line's text with the paint strokes it received, and renders nothing. Both paint calls
 * go through addStroke, which clips the range to its line and appends it unmerged. The readers
 * fold a line's strokes in the order received, each time they are asked: characterStyles and
 * styleRuns for a whole line, styleAt for one character. So a later stroke wins, and a colour-only
 * stroke keeps the bold and italic set before it.
 */
#include "platform/MemoryLogPane.h"

#include <algorithm>

namespace tabrelo {

namespace {
// Empty objects with static lifetime, so text() and strokes() can hand out a reference for a
// missing line.
const std::string NoText;
const std::vector<PaneStroke> NoStrokes;
}  // namespace

void MemoryLogPane::appendLine(const std::string& text) { lines_.push_back(Line{text, {}}); }

void MemoryLogPane::paint(std::size_t line, std::size_t column, std::size_t length, const PaneStyle& style) {
    addStroke(line, column, length, style, false);
}

void MemoryLogPane::paintColour(std::size_t line, std::size_t column, std::size_t length, PaneColour colour) {
    // The bold and italic given here never take effect, because a colour-only stroke applies only
    // its colour.
    addStroke(line, column, length, PaneStyle{colour, false, false}, true);
}

void MemoryLogPane::addStroke(std::size_t line, std::size_t column, std::size_t length,
                              const PaneStyle& style, bool colourOnly) {
    if (line >= lines_.size()) return;
    Line& target = lines_[line];
    // For the line "abcde": column 3 with length 10 stores length 2, and column 5 stores nothing.
    if (column >= target.text.size()) return;
    const std::size_t clipped = std::min(length, target.text.size() - column);
    if (clipped == 0) return;
    target.strokes.push_back(PaneStroke{column, clipped, style, colourOnly});
}

void MemoryLogPane::clear() { lines_.clear(); }

std::size_t MemoryLogPane::lineCount() const { return lines_.size(); }

std::string MemoryLogPane::lineText(std::size_t line) const { return text(line); }

void MemoryLogPane::scrollToTop() { ++scrollToTopCount_; }

void MemoryLogPane::setFontFace(const std::string& face) { fontFace_ = face; }

const std::string& MemoryLogPane::text(std::size_t line) const {
    return line < lines_.size() ? lines_[line].text : NoText;
}

const std::vector<PaneStroke>& MemoryLogPane::strokes(std::size_t line) const {
    return line < lines_.size() ? lines_[line].strokes : NoStrokes;
}

std::vector<PaneStyle> MemoryLogPane::characterStyles(const Line& line) const {
    std::vector<PaneStyle> styles(line.text.size());
    for (const PaneStroke& stroke : line.strokes) {
        // Strokes were clipped when stored, so first and last stay within the line.
        const auto first = styles.begin() + static_cast<std::ptrdiff_t>(stroke.column);
        const auto last = first + static_cast<std::ptrdiff_t>(stroke.length);
        for (auto it = first; it != last; ++it) {
            if (stroke.colourOnly) {
                it->colour = stroke.style.colour;
            } else {
                *it = stroke.style;
            }
        }
    }
    return styles;
}

std::vector<StyleRun> MemoryLogPane::styleRuns(std::size_t line) const {
    std::vector<StyleRun> runs;
    if (line >= lines_.size()) return runs;
    const std::vector<PaneStyle> styles = characterStyles(lines_[line]);
    for (std::size_t column = 0; column < styles.size(); ++column) {
        // Styles Black, Black, Red give the runs {0,2,Black} and {2,1,Red}.
        if (!runs.empty() && runs.back().style == styles[column]) {
            ++runs.back().length;
        } else {
            runs.push_back(StyleRun{column, 1, styles[column]});
        }
    }
    return runs;
}

PaneStyle MemoryLogPane::styleAt(std::size_t line, std::size_t column) const {
    if (line >= lines_.size() || column >= lines_[line].text.size()) return PaneStyle{};
    PaneStyle style;
    for (const PaneStroke& stroke : lines_[line].strokes) {
        // Passes over strokes that do not cover this column, then folds the rest as
        // characterStyles does.
        if (column < stroke.column || column - stroke.column >= stroke.length) continue;
        if (stroke.colourOnly) {
            style.colour = stroke.style.colour;
        } else {
            style = stroke.style;
        }
    }
    return style;
}

}  // namespace tabrelo
