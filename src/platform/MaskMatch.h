#pragma once
// File-name masks of the group run: matched against the whole name without regard to letter case.
//   *        any run of characters, also none
//   ?        any one character
//   [abc]    one character of the set; "a-z" inside a set is a range; a leading "!" inverts the set
// Every other character stands for itself. As on the desktop's own file system, a mask ending in
// ".*" also takes a name without any dot ("*.*" takes every file). A mask with an unclosed "[" is rejected:
// Compile gives no mask, and the caller reports it instead of walking with a mask that means nothing.
#include <bitset>
#include <optional>
#include <string>
#include <vector>

namespace tabrelo {

class FileMask {
public:
    static std::optional<FileMask> Compile(const std::string& mask);
    bool Matches(const std::string& name) const;

private:
    enum class Kind { Literal, AnyOne, AnyRun, Set };
    struct Token {
        Kind kind = Kind::Literal;
        std::bitset<256> accepts;  // for Literal and Set: the bytes this position takes
    };
    bool TokenTakes(const Token& token, unsigned char c) const;
    bool MatchesExactly(const std::string& name) const;

    std::vector<Token> tokens_;
    bool endsWithDotStar_ = false;
};

}  // namespace tabrelo
