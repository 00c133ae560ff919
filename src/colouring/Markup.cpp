#include "colouring/Markup.h"

#include <algorithm>

namespace tabrelo {

namespace {

constexpr std::string_view Open = "<^";
constexpr std::string_view Close = "^>";

// Deleting characters can only create a new code or mark that straddles the deletion point, so
// after a deletion at `index` nothing new starts before index - 1. The searches below start from
// such floors: they find exactly the first code of the whole text without rescanning it.
std::size_t FloorBefore(std::size_t index) { return index >= 1 ? index - 1 : 0; }

}  // namespace

void ReplaceLineBreakingCharacters(std::string& text) {
    for (char& c : text) {
        if (c == '\0' || c == '\t' || c == '\n' || c == '\v' || c == '\r') c = '?';
    }
}

void ExtractMarkup(std::string& text, std::size_t lineStart, std::vector<MarkupSpan>& spans) {
    std::size_t openFrom = 0;   // no opening code starts before this index
    std::size_t closeFrom = 0;  // no closing mark starts before this index
    std::size_t recorded = 0;
    while (true) {
        const std::size_t opening = text.find(Open, openFrom);
        if (opening == std::string::npos) return;
        const std::size_t closing = text.find(Close, closeFrom);
        if (closing == std::string::npos) return;
        const std::size_t codeEnd = text.find('>', opening);
        if (codeEnd == std::string::npos || codeEnd >= closing) return;

        MarkupSpan span;
        span.start = lineStart + opening;
        span.colour = text[opening + 2];
        span.second = opening + 3 <= codeEnd ? text[opening + 3] : '\0';
        const std::size_t codeLength = codeEnd - opening + 1;
        text.erase(opening, codeLength);
        // The first closing mark of the shortened text: the old one, unless removing the code
        // joined a "^" and a ">" into one just before the span.
        const bool joined =
            opening >= 1 && text[opening - 1] == '^' && opening < text.size() && text[opening] == '>';
        const std::size_t mark = joined ? opening - 1 : closing - codeLength;
        text.erase(mark, Close.size());
        // A mark joined before the span would give a negative length; such a span paints nothing.
        span.length = mark > opening ? mark - opening : 0;
        if (recorded < MaxSpansPerLine) {
            spans.push_back(span);
            ++recorded;
        }
        openFrom = FloorBefore(std::min(opening, mark));
        closeFrom = FloorBefore(mark);
    }
}

}  // namespace tabrelo
