#include "platform/MaskMatch.h"

#include <cstddef>
#include <utility>

namespace tabrelo {

namespace {

// Letter case is folded for the ASCII letters only: a byte above 0x7F means different letters in
// different code pages, and the same name must match the same way whatever the locale.
unsigned char FoldCase(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

void AcceptBothCases(std::bitset<256>& set, unsigned char c) {
    set.set(c);
    set.set(FoldCase(c));
    if (c >= 'A' && c <= 'Z') set.set(static_cast<unsigned char>(c + 32));
}

// Reads the set that starts after "[" at `pos`; on success `pos` is just past its "]".
// A range written high to low ("[z-a]") takes the same characters as "[a-z]".
bool ParseSet(const std::string& mask, std::size_t& pos, std::bitset<256>& out) {
    bool inverted = false;
    if (pos < mask.size() && mask[pos] == '!') {
        inverted = true;
        ++pos;
    }
    std::bitset<256> set;
    while (pos < mask.size() && mask[pos] != ']') {
        auto low = static_cast<unsigned char>(mask[pos]);
        if (pos + 2 < mask.size() && mask[pos + 1] == '-' && mask[pos + 2] != ']') {
            auto high = static_cast<unsigned char>(mask[pos + 2]);
            if (low > high) std::swap(low, high);
            for (unsigned c = low; c <= high; ++c) AcceptBothCases(set, static_cast<unsigned char>(c));
            pos += 3;
        } else {
            AcceptBothCases(set, low);
            ++pos;
        }
    }
    if (pos >= mask.size()) return false;  // no closing bracket
    ++pos;
    out = inverted ? ~set : set;
    return true;
}

}  // namespace

std::optional<FileMask> FileMask::Compile(const std::string& mask) {
    FileMask result;
    std::size_t pos = 0;
    while (pos < mask.size()) {
        const char c = mask[pos];
        Token token;
        if (c == '*') {
            token.kind = Kind::AnyRun;
            ++pos;
            // A run of stars means no more than one star.
            if (!result.tokens_.empty() && result.tokens_.back().kind == Kind::AnyRun) continue;
        } else if (c == '?') {
            token.kind = Kind::AnyOne;
            ++pos;
        } else if (c == '[') {
            token.kind = Kind::Set;
            ++pos;
            if (!ParseSet(mask, pos, token.accepts)) return std::nullopt;
        } else {
            token.kind = Kind::Literal;
            AcceptBothCases(token.accepts, static_cast<unsigned char>(c));
            ++pos;
        }
        result.tokens_.push_back(token);
    }
    result.endsWithDotStar_ = mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0;
    return result;
}

bool FileMask::TokenTakes(const Token& token, unsigned char c) const {
    return token.kind == Kind::AnyOne || token.accepts.test(c);
}

// Every token but "*" takes exactly one character, so the classic single-backtrack scan is enough:
// on a mismatch, let the most recent "*" take one more character. Time is O(mask × name) at worst.
bool FileMask::Matches(const std::string& name) const {
    if (MatchesExactly(name)) return true;
    return endsWithDotStar_ && name.find('.') == std::string::npos && MatchesExactly(name + ".");
}

bool FileMask::MatchesExactly(const std::string& name) const {
    std::size_t t = 0, n = 0;
    std::size_t starToken = tokens_.size(), starName = 0;
    while (n < name.size()) {
        const auto c = static_cast<unsigned char>(name[n]);
        if (t < tokens_.size() && tokens_[t].kind == Kind::AnyRun) {
            starToken = t++;
            starName = n;
        } else if (t < tokens_.size() && TokenTakes(tokens_[t], c)) {
            ++t;
            ++n;
        } else if (starToken < tokens_.size()) {
            t = starToken + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (t < tokens_.size() && tokens_[t].kind == Kind::AnyRun) ++t;
    return t == tokens_.size();
}

}  // namespace tabrelo
