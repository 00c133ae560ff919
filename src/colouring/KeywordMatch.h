#pragma once
// Finding the places a keyword entry paints in one line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "colouring/ColourFile.h"

namespace tabrelo {

// Where the line stands with respect to comments.
struct CommentContext {
    bool inComment = false;           // block comment (opened, or a closing line)
    std::size_t commentColumn = 400;  // 1-based: 1 in a block comment, the line-comment marker, or 400
};

struct KeywordHit {
    std::size_t column = 0;  // 0-based
    std::size_t length = 0;  // may reach the blank appended after the line
};

// True for the seven characters that delimit a whole word: blank , . ; ( ) %
bool IsWordDelimiter(char c);

// Appends to `hits` every match of `entry` that passes the boundary and scope rules, in the order
// found. `lineWithBlank` is the line's text with one blank appended. Each match is masked with "^"
// before the next search; `scratch` is a reusable buffer for that masked copy.
void FindKeywordHits(const KeywordEntry& entry, std::string_view lineWithBlank, const CommentContext& context,
                     std::vector<KeywordHit>& hits, std::string& scratch);

}  // namespace tabrelo
