#include "colouring/AnsiRenderer.h"

#include <cstdlib>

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

bool IsTerminalControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

void AppendSafe(std::string& out, const std::string& text, std::size_t column, std::size_t length) {
    for (std::size_t i = column; i < column + length; ++i) {
        out.push_back(IsTerminalControl(text[i]) ? '?' : text[i]);
    }
}

}  // namespace

std::string RenderPlain(const MemoryLogPane& pane, std::size_t line) { return pane.text(line); }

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

std::string RenderAnsi(const MemoryLogPane& pane, std::size_t line) {
    const std::string& text = pane.text(line);
    std::string out;
    out.reserve(text.size() + 16);
    bool styled = false;
    for (const StyleRun& run : pane.styleRuns(line)) {
        const bool plain = run.style == PaneStyle{};
        if (!plain || styled) out += AnsiSequence(run.style);
        styled = !plain;
        AppendSafe(out, text, run.column, run.length);
    }
    if (styled) out += AnsiSequence(PaneStyle{});
    return out;
}

bool NoColorRequested(const char* noColorValue) { return noColorValue != nullptr && noColorValue[0] != '\0'; }

bool AnsiByDefault(bool outputIsTerminal, const char* noColorValue) {
    return outputIsTerminal && !NoColorRequested(noColorValue);
}

std::string RenderForTerminal(const MemoryLogPane& pane, std::size_t line) {
    return NoColorRequested(std::getenv("NO_COLOR")) ? RenderPlain(pane, line) : RenderAnsi(pane, line);
}

}  // namespace tabrelo
