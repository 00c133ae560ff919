#include "colouring/AnsiRenderer.h"

#include <cstdlib>

#include "platform/SystemNames.h"

namespace tabrelo {

namespace {

const char* ForegroundCode(PaneColour colour) {
    switch (colour) {
        case PaneColour::Black:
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
        out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
        out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
}

void AppendSafe(std::string& out, const std::string& text, std::size_t column, std::size_t length,
                TerminalCharset charset) {
    for (std::size_t i = column; i < column + length; ++i) {
        AppendForTerminal(out, static_cast<unsigned char>(text[i]), charset);
    }
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string RenderPlain(const MemoryLogPane& pane, std::size_t line) { return pane.text(line); }

std::string RenderPlainForTerminal(const MemoryLogPane& pane, std::size_t line, TerminalCharset charset) {
    const std::string& text = pane.text(line);
    std::string out;
    out.reserve(text.size());
    AppendSafe(out, text, 0, text.size(), charset);
    return out;
}

std::string AnsiSequence(const PaneStyle& style) {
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
    if (codeset == nullptr) return TerminalCharset::EightBit;
    std::string name;
    for (const char* c = codeset; *c != '\0'; ++c) {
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
    for (const StyleRun& run : pane.styleRuns(line)) {
        const bool plain = run.style == PaneStyle{};
        if (!plain || styled) out += AnsiSequence(run.style);
        styled = !plain;
        AppendSafe(out, text, run.column, run.length, charset);
    }
    if (styled) out += AnsiSequence(PaneStyle{});
    return out;
}

bool NoColorRequested(const char* noColorValue) { return noColorValue != nullptr && noColorValue[0] != '\0'; }

bool AnsiByDefault(bool outputIsTerminal, const char* noColorValue) {
    return outputIsTerminal && !NoColorRequested(noColorValue);
}

std::string RenderForTerminal(const MemoryLogPane& pane, std::size_t line) {
    return NoColorRequested(std::getenv("NO_COLOR")) ? RenderPlainForTerminal(pane, line, LocaleCharset())
                                                     : RenderAnsi(pane, line);
}

}  // namespace tabrelo
