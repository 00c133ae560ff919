// The line writer searches from floors instead of rescanning whole lines, and keyword words
// without "^" skip the masked copy. These tests hold both shortcuts against the plain step-by-step
// procedure on many small random lines over the alphabet that makes codes and masks interact.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "colouring/KeywordMatch.h"
#include "colouring/Markup.h"

namespace tabrelo {
namespace {

// Step by step, as written: first "<^", first "^>" anywhere, first ">" from the opening; delete
// the code, then the first "^>" of the shortened text.
std::vector<MarkupSpan> ExtractStepByStep(std::string& text) {
    std::vector<MarkupSpan> spans;
    while (true) {
        const std::size_t opening = text.find("<^");
        const std::size_t closing = text.find("^>");
        if (opening == std::string::npos || closing == std::string::npos) break;
        const std::size_t codeEnd = text.find('>', opening);
        if (codeEnd >= closing) break;
        MarkupSpan span{opening, 0, text[opening + 2], text[opening + 3]};
        text.erase(opening, codeEnd - opening + 1);
        const std::size_t mark = text.find("^>");
        text.erase(mark, 2);
        span.length = mark > opening ? mark - opening : 0;
        spans.push_back(span);
    }
    return spans;
}

// Leftmost search from the start of the masked copy each time; a word of carets goes on after its
// mask, the only way it can end. (Boundary and scope filter the hits afterwards; the random
// entries below paint anywhere, so every hit counts.)
std::vector<KeywordHit> HitsStepByStep(const std::string& word, const std::string& lineWithBlank) {
    std::vector<KeywordHit> all;
    std::string working = lineWithBlank;
    const bool onlyCarets = word.find_first_not_of('^') == std::string::npos;
    std::size_t from = 0;
    while (true) {
        const std::size_t p = working.find(word, onlyCarets ? from : 0);
        if (p == std::string::npos) break;
        std::size_t length = word.size();
        if (word == "'") {
            const std::size_t q = working.find('\'', p + 1);
            if (q != std::string::npos) length = q - p + 1;
        }
        std::fill_n(working.begin() + static_cast<std::ptrdiff_t>(p), length, '^');
        all.push_back(KeywordHit{p, length});
        from = p + length;
    }
    return all;
}

std::string RandomText(std::mt19937& random, const std::string& alphabet, std::size_t maxLength) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(length(random), ' ');
    for (char& c : text) c = alphabet[pick(random)];
    return text;
}

TEST(Differential, ExtractionMatchesTheStepByStepProcedure) {
    std::mt19937 random(20240601);
    for (int round = 0; round < 20000; ++round) {
        const std::string input = RandomText(random, "<^>Ria", 24);
        std::string fast = input;
        std::vector<MarkupSpan> fastSpans;
        ExtractMarkup(fast, 0, fastSpans);
        std::string slow = input;
        const std::vector<MarkupSpan> slowSpans = ExtractStepByStep(slow);

        ASSERT_EQ(fast, slow) << input;
        ASSERT_EQ(fastSpans.size(), slowSpans.size()) << input;
        for (std::size_t i = 0; i < fastSpans.size(); ++i) {
            ASSERT_EQ(fastSpans[i].start, slowSpans[i].start) << input;
            ASSERT_EQ(fastSpans[i].length, slowSpans[i].length) << input;
            ASSERT_EQ(fastSpans[i].colour, slowSpans[i].colour) << input;
            ASSERT_EQ(fastSpans[i].second, slowSpans[i].second) << input;
        }
    }
}

TEST(Differential, KeywordSearchMatchesTheStepByStepProcedure) {
    std::mt19937 random(7);
    const CommentContext anywhere;
    std::string scratch;
    for (int round = 0; round < 20000; ++round) {
        KeywordEntry entry;
        entry.word = RandomText(random, "a^'", 3);
        entry.scope = "A";
        entry.boundary = "A";
        if (entry.word.empty()) continue;
        const std::string line = RandomText(random, "a^' ", 16) + " ";

        std::vector<KeywordHit> fast;
        FindKeywordHits(entry, line, anywhere, fast, scratch);
        const std::vector<KeywordHit> slow = HitsStepByStep(entry.word, line);
        ASSERT_EQ(fast.size(), slow.size()) << entry.word << " in [" << line << "]";
        for (std::size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i].column, slow[i].column) << entry.word << " in [" << line << "]";
            ASSERT_EQ(fast[i].length, slow[i].length) << entry.word << " in [" << line << "]";
        }
    }
}

}  // namespace
}  // namespace tabrelo
