#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColouringTestSupport.h"
#include "colouring/AnsiRenderer.h"

namespace tabrelo {
namespace {

// Expected only after a painted run: the unpainted "plain" and "" cases end with no reset at all.
const std::string kReset = "\x1b[0m";

// The text of a rendered line without its colour sequences.
std::string WithoutSgr(std::string text) {
    // Each sequence is erased from its "\x1b[" through the next 'm'. The next search starts at the
    // same index, because the erase pulls the following text into it. For example, "a" + kReset +
    // "b" becomes "ab".
    for (auto at = text.find("\x1b["); at != std::string::npos; at = text.find("\x1b[", at))
        text.erase(at, text.find('m', at) - at + 1);
    return text;
}

// The colour file "[]|[]|N" makes unpainted text render bare, so only runs painted by a span, a
// comment or the hide marker get a sequence. In the last case, ESC and BEL inside the red span
// each reach the terminal as "?".
TEST(RenderAnsi, ShowsEachRunWithItsAttributes) {
    struct Case {
        std::string line;
        std::string expected;
    };
    // An upper-case "R" code paints bold red, so this is the sequence such spans must open with.
    const std::string red = AnsiSequence(Bold(PaneColour::Red));
    const std::vector<Case> cases{
        {"plain", "plain"},
        {"", ""},
        {"<^R>Error^> in file", red + "Error" + kReset + " in file"},
        {"a <^A>b^>", "a " + AnsiSequence(Bold(PaneColour::Blue)) + "b" + kReset},
        {"x -- y", "x " + AnsiSequence(kComment) + "-- y" + kReset},
        {"<^ri>r^><^N>n^>",
         AnsiSequence(Italic(PaneColour::Red)) + "r" + AnsiSequence(Bold(PaneColour::Black)) + "n" + kReset},
        {"a <#-#>", "a " + AnsiSequence(Plain(PaneColour::Cream)) + "<#-#>" + kReset},
        {std::string("<^R>\x1b[2J\x07^>ok"), red + "?[2J?" + kReset + "ok"},
    };
    // A new fixture per case keeps the state the colourer carries between lines, such as
    // block-comment depth, from leaking into the next case.
    for (const Case& c : cases) {
        AttachedPars fixture("[]|[]|N");
        fixture.pars.AddLine(c.line);
        EXPECT_EQ(RenderAnsi(fixture.pane, 0, TerminalCharset::EightBit), c.expected) << c.line;
        EXPECT_EQ(RenderPlain(fixture.pane, 0), fixture.pane.text(0)) << c.line;
    }
}

// Bytes of a table reach the terminal only as characters: C0 and C1 controls and DEL become "?",
// and on a UTF-8 terminal the Latin-1 text the window shows is written in UTF-8.
TEST(RenderAnsi, TableBytesNeverDriveTheTerminal) {
    using enum TerminalCharset;
    struct Case {
        std::string line;
        TerminalCharset charset;
        std::string expected;
    };
    // C0 bytes, DEL and the C1 range 0x80 to 0x9f become "?" in both charsets. Printable Latin-1
    // bytes pass through on eight-bit terminals. On UTF-8 terminals each becomes two bytes: 0xe9
    // becomes c3 a9, and 0xa0 becomes c2 a0.
    const std::vector<Case> cases{
        {"\x01\x08\x0e\x1b\x1f\x7f", EightBit, "??????"},
        {"\x01\x08\x0e\x1b\x1f\x7f", Utf8, "??????"},
        {"\x80\x9b[2J\x9f", EightBit, "??[2J?"},
        {"\x80\x9b[2J\x9f", Utf8, "??[2J?"},
        {"\xa0\xe9\xff", EightBit, "\xa0\xe9\xff"},
        {"\xa0\xbf\xc0\xe9\xff", Utf8, "\xc2\xa0\xc2\xbf\xc3\x80\xc3\xa9\xc3\xbf"},
        // Well-formed UTF-8 for a C1 control is that control: one "?". A stray lead byte stays
        // Latin-1 and cannot join the byte after it into a control.
        {"\xc2\x9b", Utf8, "?"},
        {"\xc2 \x9b", Utf8, "\xc3\x82 ?"},
        {"\xe2\x80\xae\xe2\x80\xa8", Utf8, "??"},
        {"M\xc3\xbcller \xd1\x84", Utf8, "M\xc3\xbcller \xd1\x84"},
        {"\xc2\x9b", EightBit, "\xc2?"},
        {"caf\xe9 <^R>\xc9t\xe9^>", Utf8,
         "caf\xc3\xa9 " + AnsiSequence(Bold(PaneColour::Red)) + "\xc3\x89t\xc3\xa9" + kReset},
    };
    for (const Case& c : cases) {
        AttachedPars fixture("[]|[]|N");
        fixture.pars.AddLine(c.line);
        EXPECT_EQ(RenderAnsi(fixture.pane, 0, c.charset), c.expected) << c.line;
        EXPECT_EQ(RenderPlain(fixture.pane, 0), fixture.pane.text(0)) << c.line;
        // Plain output on a terminal is as safe, without the colours.
        EXPECT_EQ(RenderPlainForTerminal(fixture.pane, 0, c.charset), WithoutSgr(c.expected)) << c.line;
    }
}

// Every byte value, in both character sets: what the terminal receives holds no control character
// of C0, DEL or C1, whether read as 8-bit text or decoded as UTF-8.
TEST(RenderAnsi, NoByteValueBecomesAControlCharacter) {
    // Bytes 1 to 255 go straight into the pane, bypassing the colourer. The line therefore has no
    // runs and no markup removal, and every byte reaches the renderer as it is.
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    MemoryLogPane pane;
    pane.appendLine(all);

    const std::string eightBit = RenderAnsi(pane, 0, TerminalCharset::EightBit);
    // With no runs there is no colour sequence, and each replaced control is one "?", so eight-bit
    // output keeps one byte per input byte.
    ASSERT_EQ(eightBit.size(), all.size());
    for (unsigned char c : eightBit) EXPECT_FALSE(c < 0x20 || (c >= 0x7f && c < 0xa0)) << int(c);

    const std::string utf8 = RenderAnsi(pane, 0, TerminalCharset::Utf8);
    std::size_t characters = 0;
    // The decoder accepts only ASCII or a two-byte sequence led by 0xc2 or 0xc3, so every
    // character must stay within Latin-1. For example, c3 a9 gives (0x03 << 6) | 0x29 = 0xe9.
    for (std::size_t i = 0; i < utf8.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        unsigned codePoint = lead;
        if (lead >= 0x80) {
            ASSERT_TRUE(lead == 0xc2 || lead == 0xc3) << i;
            ASSERT_LT(i + 1, utf8.size());
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            ASSERT_EQ(next & 0xc0, 0x80) << i;
            codePoint = ((lead & 0x1fu) << 6) | (next & 0x3fu);
            ++i;
        }
        ++i;
        EXPECT_FALSE(codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0)) << codePoint;
        // Latin-1: every printable byte keeps its character.
        const auto byte = static_cast<unsigned char>(all[characters]);
        if (byte >= 0x20 && (byte < 0x7f || byte >= 0xa0)) {
            EXPECT_EQ(codePoint, byte);
        }
    }
    EXPECT_EQ(characters, all.size());
}

// Any casing of "UTF-8" or "utf8" selects Utf8. Everything else, including "UTF-16", an empty name
// and a null pointer, falls back to EightBit.
TEST(TerminalCharset, FollowsTheCodesetName) {
    struct Case {
        const char* codeset;
        TerminalCharset expected;
    };
    const std::vector<Case> cases{
        {"UTF-8", TerminalCharset::Utf8},
        {"utf8", TerminalCharset::Utf8},
        {"Utf-8", TerminalCharset::Utf8},
        {"ISO-8859-1", TerminalCharset::EightBit},
        {"ANSI_X3.4-1968", TerminalCharset::EightBit},
        {"UTF-16", TerminalCharset::EightBit},
        {"", TerminalCharset::EightBit},
        {nullptr, TerminalCharset::EightBit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharsetOfCodeset(c.codeset), c.expected) << (c.codeset ? c.codeset : "(null)");
}

// Every sequence opens with SGR 0, so a run never inherits bold, italic or colour from the run
// before it.
TEST(AnsiSequence, DistinguishesEveryAttribute) {
    const std::vector<PaneStyle> styles{kUnpainted,
                                        Bold(PaneColour::Black),
                                        Italic(PaneColour::Black),
                                        Plain(PaneColour::Red),
                                        Plain(PaneColour::Maroon),
                                        Plain(PaneColour::Green),
                                        Plain(PaneColour::Lime),
                                        Plain(PaneColour::Blue),
                                        Plain(PaneColour::Olive),
                                        Plain(PaneColour::Cream),
                                        BoldItalic(PaneColour::Red)};
    for (std::size_t i = 0; i < styles.size(); ++i) {
        EXPECT_TRUE(AnsiSequence(styles[i]).starts_with("\x1b[0")) << i;
        for (std::size_t j = i + 1; j < styles.size(); ++j) {
            EXPECT_NE(AnsiSequence(styles[i]), AnsiSequence(styles[j])) << i << " " << j;
        }
    }
}

// Colour is on only for a terminal with NO_COLOR unset or empty. Any non-empty value, such as "1",
// turns it off.
TEST(AnsiByDefault, TerminalWithoutNoColor) {
    struct Case {
        bool terminal;
        const char* noColor;
        bool expected;
    };
    const std::vector<Case> cases{
        {true, nullptr, true},   {true, "", true},   {true, "1", false},
        {false, nullptr, false}, {false, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiByDefault(c.terminal, c.noColor), c.expected)
            << c.terminal << " " << (c.noColor ? c.noColor : "(unset)");
    }
}

}  // namespace
}  // namespace tabrelo
