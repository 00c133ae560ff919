#pragma once
// Inline colour markup of report lines: "<^" + colour letter (+ second letter) + ">" opens a span,
// "^>" closes it. Extraction removes the codes and records where each span stood.
#include <cstddef>
#include <string>
#include <vector>

namespace tabrelo {

struct MarkupSpan {
    std::size_t start = 0;   // pane position: line start + 0-based column at extraction time
    std::size_t length = 0;  // characters between the opening code and its closing mark
    char colour = 0;         // third character of the opening code, as written
    char second = 0;         // fourth character of the opening code (">" for a four-character code)
};

// A line paints at most this many spans; the codes of further spans are still removed, so the
// text stays whole, but only the first spans are kept.
inline constexpr std::size_t MaxSpansPerLine = 1800;

// NUL, TAB, LF, VT and CR become "?", so one line of text always makes exactly one pane line.
void ReplaceLineBreakingCharacters(std::string& text);

// Removes the markup codes from `text`, repeating until no opening code stands before a closing
// mark, and appends the spans in the order of their extraction (at most MaxSpansPerLine).
// Each span keeps the position of the moment of its extraction; codes that never pair up (no
// closing mark, or a closing mark before the first opening code) stay in the text.
void ExtractMarkup(std::string& text, std::size_t lineStart, std::vector<MarkupSpan>& spans);

}  // namespace tabrelo
