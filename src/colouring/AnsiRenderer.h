#pragma once
// Terminal renderings of a MemoryLogPane line.
//
//   for (std::size_t i = 0; i < pane.lineCount(); ++i)
//       std::cout << (colour ? RenderAnsi(pane, i) : RenderPlain(pane, i)) << '\n';
//
// where `colour` is AnsiByDefault(isatty(1), std::getenv("NO_COLOR")) unless the user chose a
// format. RenderForTerminal() does the NO_COLOR part for a caller that always wants colours when
// they are allowed.
//
// Colours map onto the terminal's palette so that reports stay readable on light and dark
// backgrounds alike: black is the terminal's own foreground, red and maroon are bright and normal
// red, cream (the faint hide marker) is grey. Bold and italic are kept.
#include <cstddef>
#include <string>

#include "platform/LogPane.h"
#include "platform/MemoryLogPane.h"

namespace tabrelo {

// The line's text exactly as the pane holds it.
std::string RenderPlain(const MemoryLogPane& pane, std::size_t line);

// How the bytes of a line are written for the terminal. A line reads as platform/Utf8Text.h has
// it (UTF-8 as its characters, any other byte as its Latin-1 character), as in the window.
enum class TerminalCharset {
    EightBit,  // bytes 0xA0..0xFF go out as they are, in the terminal's own 8-bit character set
    Utf8,      // each character goes out in UTF-8
};

// Utf8 for a codeset name that says UTF-8 ("UTF-8", "utf8", in any case), else EightBit.
TerminalCharset CharsetOfCodeset(const char* codeset);

// The character set of the C library's current locale (its character-type category).
TerminalCharset LocaleCharset();

// The line in ANSI colours with bold and italic; ends with a reset when any attribute was set.
// No byte of the line can drive the terminal: C0 controls, DEL and the C1 range 0x80..0x9F (CSI
// among them on an 8-bit terminal), and on a UTF-8 terminal the line and paragraph separators and
// the bidirectional overrides, are shown as "?". Scripts that need the bytes exactly use
// RenderPlain.
std::string RenderAnsi(const MemoryLogPane& pane, std::size_t line, TerminalCharset charset);
// The same for the character set of the current locale.
std::string RenderAnsi(const MemoryLogPane& pane, std::size_t line);

// The line's text without colours, but as safe for a terminal as RenderAnsi: for plain output that
// goes to a terminal rather than to a file or a pipe.
std::string RenderPlainForTerminal(const MemoryLogPane& pane, std::size_t line, TerminalCharset charset);

// Any text (a status text with a file name, say) as safe for a terminal as RenderAnsi makes a line.
std::string TextForTerminal(const std::string& text, TerminalCharset charset);

// The SGR sequence that selects a style ("\x1b[0m" for the pane's default attributes).
std::string AnsiSequence(const PaneStyle& style);

// NO_COLOR, as its convention has it: set to a non-empty value, it asks for no colours.
bool NoColorRequested(const char* noColorValue);

// Whether colours are the default: standard output is a terminal and NO_COLOR does not forbid it.
bool AnsiByDefault(bool outputIsTerminal, const char* noColorValue);

// RenderAnsi, or RenderPlainForTerminal when the environment's NO_COLOR asks for no colours.
std::string RenderForTerminal(const MemoryLogPane& pane, std::size_t line);

}  // namespace tabrelo
