/*
 * Renders report pane lines for a terminal, either plain or with an ANSI SGR sequence before each
 * style run, and decides whether colour is used at all. Every path writes text through
 * TerminalWriter, which replaces characters that could drive the terminal with "?"; on a UTF-8
 * terminal a line with bytes above 0x7F is decoded into characters first. The terminal charset
 * comes from the output charset name, and colour is off when NO_COLOR holds a non-empty value.
 */
#include "colouring/AnsiRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/SystemNames.h"
#include "platform/Utf8Text.h"

namespace tabrelo {

namespace {

const char* ForegroundCode(PaneColour colour) {
    switch (colour) {
        case PaneColour::Black:
            // Black stands for the terminal's default foreground (39).
            return "39";
        case PaneColour::Red:
            return "91";
        case PaneColour::Blue:
            return "94";
        case PaneColour::Maroon:
            return "31";
        case PaneColour::Green:
            return "32";
        case PaneColour::Lime:
            return "92";
        case PaneColour::Olive:
            return "33";
        case PaneColour::Cream:
            return "90";
        case PaneColour::Navy:
            return "34";
        case PaneColour::Purple:
            return "35";
        case PaneColour::Teal:
            return "36";
        case PaneColour::Gray:
            return "90";
        case PaneColour::Silver:
            return "37";
        case PaneColour::Fuchsia:
            return "95";
        case PaneColour::Yellow:
            return "93";
        case PaneColour::Aqua:
            return "96";
        case PaneColour::White:
            return "97";
    }
    // Reached only with a value outside the listed enumerators; it falls back to the default
    // foreground.
    return "39";
}

// C0 controls, DEL, and the C1 controls of the Latin-1 range.
bool IsTerminalControl(unsigned char byte) { return byte < 0x20 || (byte >= 0x7F && byte < 0xA0); }

void AppendForTerminal(std::string& out, unsigned char byte, TerminalCharset charset) {
    if (IsTerminalControl(byte)) {
        out.push_back('?');
    } else if (byte < 0x80 || charset == TerminalCharset::EightBit) {
        out.push_back(static_cast<char>(byte));
    } else {
        // A byte taken as a Latin-1 character is written in its two-byte UTF-8 form: 0xE9 gives
        // 0xC3 0xA9.
        out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
        out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
}

// Characters a terminal would take as a command or as a reordering of the text around them.
bool DrivesTerminal(char32_t c) {
    // Besides the C0 and C1 controls this covers the line and paragraph separators and the
    // bidirectional embedding, override and isolate characters.
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The characters of a line with the byte each starts at.
struct ShownCharacter {
    char32_t code;
    std::size_t at;
};

std::vector<ShownCharacter> ShownCharacters(const std::string& text) {
    std::vector<ShownCharacter> shown;
    ForEachShownCharacter(text, [&shown](char32_t c, std::size_t at, std::size_t) {
        shown.push_back({c, at});
    });
    return shown;
}

// Writes a line run by run: on a UTF-8 terminal character by character (a character belongs to
// the run its first byte is in), on an 8-bit terminal byte by byte.
class TerminalWriter {
public:
    TerminalWriter(const std::string& text, TerminalCharset charset)
        : text_(text), charset_(charset), characters_(charset == TerminalCharset::Utf8 && HasHighByte(text)) {
        if (characters_) shown_ = ShownCharacters(text);
    }

    void Append(std::string& out, std::size_t column, std::size_t length) {
        const std::size_t end = std::min(column + length, text_.size());
        if (!characters_) {
            for (std::size_t i = column; i < end; ++i)
                AppendForTerminal(out, static_cast<unsigned char>(text_[i]), charset_);
            return;
        }
        while (next_ < shown_.size() && shown_[next_].at < column) ++next_;
        // A character whose first byte lies inside the run is written whole, even if its later
        // bytes lie past the run's end.
        for (; next_ < shown_.size() && shown_[next_].at < end; ++next_) {
            const char32_t c = shown_[next_].code;
            if (DrivesTerminal(c))
                out.push_back('?');
            else
                AppendUtf8(out, c);
        }
    }

private:
    const std::string& text_;
    TerminalCharset charset_;
    bool characters_;
    std::vector<ShownCharacter> shown_;
    std::size_t next_ = 0;
};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string RenderPlain(const MemoryLogPane& pane, std::size_t line) { return pane.text(line); }

std::string RenderPlainForTerminal(const MemoryLogPane& pane, std::size_t line, TerminalCharset charset) {
    return TextForTerminal(pane.text(line), charset);
}

std::string TextForTerminal(const std::string& text, TerminalCharset charset) {
    std::string out;
    out.reserve(text.size());
    TerminalWriter(text, charset).Append(out, 0, text.size());
    return out;
}

std::string AnsiSequence(const PaneStyle& style) {
    // The default style is a bare reset; any other style starts with 0 so that the attributes of
    // the previous run are cleared first.
    if (style == PaneStyle{}) return "\x1b[0m";
    std::string sequence = "\x1b[0";
    if (style.bold) sequence += ";1";
    if (style.italic) sequence += ";3";
    if (style.colour != PaneColour::Black) {
        sequence += ';';
        sequence += ForegroundCode(style.colour);
    }
    return sequence + "m";
}

TerminalCharset CharsetOfCodeset(const char* codeset) {
    // A missing codeset name is taken as an 8-bit terminal.
    if (codeset == nullptr) return TerminalCharset::EightBit;
    std::string name;
    for (const char* c = codeset; *c != '\0'; ++c) {
        // Dashes are dropped and letters lowered, so "UTF-8", "Utf-8" and "utf8" all match "utf8".
        if (*c != '-') name.push_back(AsciiLower(*c));
    }
    return name == "utf8" ? TerminalCharset::Utf8 : TerminalCharset::EightBit;
}

TerminalCharset LocaleCharset() { return CharsetOfCodeset(OutputCharset().c_str()); }

std::string RenderAnsi(const MemoryLogPane& pane, std::size_t line) {
    return RenderAnsi(pane, line, LocaleCharset());
}

std::string RenderAnsi(const MemoryLogPane& pane, std::size_t line, TerminalCharset charset) {
    const std::string& text = pane.text(line);
    std::string out;
    out.reserve(text.size() + 16);
    bool styled = false;
    TerminalWriter writer(text, charset);
    for (const StyleRun& run : pane.styleRuns(line)) {
        const bool plain = run.style == PaneStyle{};
        // A plain run after plain text needs no sequence, while a plain run after a styled one
        // gets a reset: for the runs plain, red, plain only the second and third emit sequences.
        if (!plain || styled) out += AnsiSequence(run.style);
        styled = !plain;
        writer.Append(out, run.column, run.length);
    }
    // A line ending in a styled run is reset so that its colour does not spill into what follows.
    if (styled) out += AnsiSequence(PaneStyle{});
    return out;
}

// An empty NO_COLOR counts as not set.
bool NoColorRequested(const char* noColorValue) { return noColorValue != nullptr && noColorValue[0] != '\0'; }

bool AnsiByDefault(bool outputIsTerminal, const char* noColorValue) {
    return outputIsTerminal && !NoColorRequested(noColorValue);
}

std::string RenderForTerminal(const MemoryLogPane& pane, std::size_t line) {
    // With NO_COLOR set the line is written without colour but still has its terminal controls
    // replaced.
    return NoColorRequested(std::getenv("NO_COLOR")) ? RenderPlainForTerminal(pane, line, LocaleCharset())
                                                     : RenderAnsi(pane, line);
}

}  // namespace tabrelo
