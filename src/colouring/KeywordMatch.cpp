#include "colouring/KeywordMatch.h"

#include <algorithm>

namespace tabrelo {

namespace {

bool DelimiterAt(std::string_view text, std::size_t index) {
    return index < text.size() && IsWordDelimiter(text[index]);
}

// Multi-character words of an entry whose boundary letter is not "A" must stand between
// delimiters (the start of the line counts as one); the unmasked text decides. A word that ends
// in a blank can reach the blank appended after the line; nothing follows that, so such a match
// has no delimiter after it and is not painted.
bool BoundaryAllows(const KeywordEntry& entry, std::string_view original, std::size_t column) {
    if (entry.word.size() <= 1 || entry.boundary == "A") return true;
    if (!DelimiterAt(original, column + entry.word.size())) return false;
    return column == 0 || DelimiterAt(original, column - 1);
}

bool ScopeAllows(const std::string& scope, const CommentContext& context, std::size_t column) {
    const std::size_t position = column + 1;
    if (scope == "A") return true;
    if (scope == "R") return !context.inComment && position < context.commentColumn;
    if (scope == "C") return context.inComment && position > context.commentColumn;
    return false;
}

// An apostrophe reaches to the next apostrophe, so a quoted text is painted as a whole.
std::size_t MatchLength(const std::string& word, std::string_view text, std::size_t column) {
    if (word != "'") return word.size();
    const std::size_t next = text.find('\'', column + 1);
    return next == std::string_view::npos ? 1 : next - column + 1;
}

// Where the next search may start without missing a match. Masking a match with "^" can create a
// new match only for a word that contains "^", and then only one overlapping the masked range. A
// word made only of "^" would be found again in its own mask, so its search goes on after it.
std::size_t NextSearchFrom(const std::string& word, bool masks, std::size_t column, std::size_t length) {
    const bool onlyCarets = word.find_first_not_of('^') == std::string::npos;
    if (!masks || onlyCarets) return column + length;
    return column + 1 >= word.size() ? column + 1 - word.size() : 0;
}

}  // namespace

bool IsWordDelimiter(char c) {
    return c == ' ' || c == ',' || c == '.' || c == ';' || c == '(' || c == ')' || c == '%';
}

void FindKeywordHits(const KeywordEntry& entry, std::string_view lineWithBlank, const CommentContext& context,
                     std::vector<KeywordHit>& hits, std::string& scratch) {
    const std::string& word = entry.word;
    if (word.empty()) return;
    const std::string_view original = lineWithBlank;
    // Only a word with a "^" in it can meet its own masks; any other word is searched in the
    // unmasked text from the end of its last match, which finds the same matches without a copy.
    const bool masks = word.find('^') != std::string::npos;
    if (masks) scratch.assign(original);
    const std::string_view searched = masks ? std::string_view(scratch) : original;

    std::size_t from = 0;
    while (from <= searched.size()) {
        const std::size_t column = searched.find(word, from);
        if (column == std::string_view::npos) return;
        const std::size_t length = MatchLength(word, searched, column);
        if (masks) std::fill_n(scratch.begin() + static_cast<std::ptrdiff_t>(column), length, '^');
        if (BoundaryAllows(entry, original, column) && ScopeAllows(entry.scope, context, column)) {
            hits.push_back(KeywordHit{column, length});
        }
        from = NextSearchFrom(word, masks, column, length);
    }
}

}  // namespace tabrelo
