#pragma once
// An in-memory LogPane: the pane of tabrelo-cli and of the tests.
//
// Each line keeps its text and the paint operations applied to it, in order; styleRuns() folds
// them into the line's final attributes (later paints win), which is what a renderer shows.
// Every operation costs the same whatever the number of lines already held.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/LogPane.h"

namespace tabrelo {

// One paint operation as the pane received it, already clipped to its line.
struct PaneStroke {
    std::size_t column = 0;
    std::size_t length = 0;
    PaneStyle style;          // colour always; bold/italic only when !colourOnly
    bool colourOnly = false;  // paintColour(): bold and italic are left as they were
    bool operator==(const PaneStroke&) const = default;
};

// A maximal run of characters with the same final attributes.
struct StyleRun {
    std::size_t column = 0;
    std::size_t length = 0;
    PaneStyle style;
    bool operator==(const StyleRun&) const = default;
};

class MemoryLogPane final : public LogPane {
public:
    void appendLine(const std::string& text) override;
    void paint(std::size_t line, std::size_t column, std::size_t length, const PaneStyle& style) override;
    void paintColour(std::size_t line, std::size_t column, std::size_t length, PaneColour colour) override;
    void clear() override;
    std::size_t lineCount() const override;
    std::string lineText(std::size_t line) const override;
    void scrollToTop() override;
    void setFontFace(const std::string& face) override;

    // The text of a line without a copy; empty for a line that does not exist.
    const std::string& text(std::size_t line) const;
    // Paint operations of a line in the order received; empty for a line that does not exist.
    const std::vector<PaneStroke>& strokes(std::size_t line) const;
    // The final attributes of every character of the line, as consecutive runs covering the whole
    // line (unpainted characters carry the default PaneStyle); empty for an empty or missing line.
    std::vector<StyleRun> styleRuns(std::size_t line) const;
    // Final attributes of one character (default PaneStyle outside the line).
    PaneStyle styleAt(std::size_t line, std::size_t column) const;

    const std::string& fontFace() const { return fontFace_; }
    std::size_t scrollToTopCount() const { return scrollToTopCount_; }

private:
    struct Line {
        std::string text;
        std::vector<PaneStroke> strokes;
    };
    void addStroke(std::size_t line, std::size_t column, std::size_t length, const PaneStyle& style,
                   bool colourOnly);
    std::vector<PaneStyle> characterStyles(const Line& line) const;

    std::vector<Line> lines_;
    std::string fontFace_;
    std::size_t scrollToTopCount_ = 0;
};

}  // namespace tabrelo
