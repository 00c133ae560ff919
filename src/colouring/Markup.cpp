#include "colouring/Markup.h"

namespace tabrelo {

namespace {

constexpr std::string_view kOpen = "<^";
constexpr std::string_view kClose = "^>";

// Deleting characters can only create a new code that straddles the deletion point, so after an
// extraction at `opening` no code can start more than two characters before it. Searching from
// there finds exactly the first code of the whole text without rescanning the part already done.
std::size_t RescanFrom(std::size_t opening) { return opening >= 2 ? opening - 2 : 0; }

}  // namespace

void ReplaceLineBreakingCharacters(std::string& text) {
    for (char& c : text) {
        if (c == '\0' || c == '\t' || c == '\n' || c == '\v' || c == '\r') c = '?';
    }
}

void ExtractMarkup(std::string& text, std::size_t lineStart, std::vector<MarkupSpan>& spans) {
    std::size_t scanFrom = 0;  // no opening code and no closing mark stands before this index
    std::size_t recorded = 0;
    while (true) {
        const std::size_t opening = text.find(kOpen, scanFrom);
        if (opening == std::string::npos) return;
        const std::size_t closing = text.find(kClose, scanFrom);
        if (closing == std::string::npos) return;
        const std::size_t codeEnd = text.find('>', opening);
        if (codeEnd == std::string::npos || codeEnd >= closing) return;

        MarkupSpan span;
        span.start = lineStart + opening;
        span.colour = text[opening + 2];
        span.second = opening + 3 <= codeEnd ? text[opening + 3] : '\0';
        text.erase(opening, codeEnd - opening + 1);
        // The closing mark is looked for again in the shortened text: removing the opening code
        // may have joined a "^" and a ">" into an earlier one.
        const std::size_t mark = text.find(kClose, RescanFrom(opening));
        if (mark == std::string::npos) return;  // cannot happen: the old mark is still there
        text.erase(mark, kClose.size());
        // A mark joined just before the span would give a negative length; such a span paints nothing.
        span.length = mark > opening ? mark - opening : 0;
        if (recorded < kMaxSpansPerLine) {
            spans.push_back(span);
            ++recorded;
        }
        scanFrom = RescanFrom(opening);
    }
}

}  // namespace tabrelo
