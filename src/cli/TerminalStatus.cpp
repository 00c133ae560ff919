/*
 * Draws one status line on a terminal stream: the group panels, the single-file panels and a text
 * progress bar are joined, made safe for the terminal, cut to its width and written after a
 * carriage return and an erase-line sequence. Every panel or bar change asks for a redraw, which
 * is skipped when the last one was under 100 ms ago; Clear and the destructor erase the line.
 */
#include "cli/TerminalStatus.h"

#include "cli/Console.h"
#include "colouring/AnsiRenderer.h"

namespace tabrelo {

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr int BarWidth = 20;

// At most `width` characters of a text the terminal gets in UTF-8 (never half a character).
void CutToWidth(std::string& text, std::size_t width, TerminalCharset charset) {
    // On an 8-bit terminal each byte is one character, so a plain byte cut is enough.
    if (charset != TerminalCharset::Utf8) {
        if (text.size() > width) text.resize(width);
        return;
    }
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Continuation bytes (10xxxxxx) are not counted, so the cut lands on the first byte of a
        // character: with width 2, "aéb" (bytes a, C3, A9, b) is cut at byte 3, keeping "aé".
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        if (characters++ == width) {
            text.resize(at);
            return;
        }
    }
}

// One column short of the width, so that the line never wraps.
std::size_t TerminalWidth(std::FILE* out) {
    const std::size_t columns = TerminalColumns(out);
    // A reported width of 1 would leave no column at all, so 79 is used then.
    return columns > 1 ? columns - 1 : 79;
}

}  // namespace

TerminalStatusLine::TerminalStatusLine(std::FILE* out, bool enabled) : out_(out), enabled_(enabled) {}

TerminalStatusLine::~TerminalStatusLine() { Clear(); }

void TerminalStatusLine::Clear() {
    if (!enabled_ || !shown_) return;
    std::fputs("\r\x1b[K", out_);
    std::fflush(out_);
    shown_ = false;
}

void TerminalStatusLine::Panels::setPanelText(int index, const std::string& text) {
    // Indexes outside the ten-entry array are ignored.
    if (index < 0 || index >= static_cast<int>(texts_.size())) return;
    texts_[static_cast<std::size_t>(index)] = text;
    owner_.Redraw(false);
}

std::string TerminalStatusLine::Panels::panelText(int index) const {
    if (index < 0 || index >= static_cast<int>(texts_.size())) return {};
    return texts_[static_cast<std::size_t>(index)];
}

std::string TerminalStatusLine::Panels::Joined(int from, int to) const {
    std::string line;
    for (int i = from; i <= to; ++i) {
        const std::string& text = texts_[static_cast<std::size_t>(i)];
        if (text.empty()) continue;
        if (!line.empty()) line += "  ";
        line += text;
    }
    return line;
}

void TerminalStatusLine::Bar::setTotal(std::int64_t total) {
    total_ = total;
    owner_.Redraw(false);
}

void TerminalStatusLine::Bar::setPosition(std::int64_t position) {
    position_ = position;
    owner_.Redraw(false);
}

std::string TerminalStatusLine::Bar::Drawn() const {
    if (total_ <= 0) return {};
    // The position is clamped to 0..total; with total 200 and position 50 that gives 5 of 20 cells
    // filled and "25%".
    const std::int64_t position = position_ < 0 ? 0 : (position_ > total_ ? total_ : position_);
    const auto filled = static_cast<int>(position * BarWidth / total_);
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(BarWidth - filled), '.') + "] " +
           std::to_string(position * 100 / total_) + "%";
}

void TerminalStatusLine::Redraw(bool force) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    // A forced draw, or the first one since the line was cleared, always goes through; otherwise a
    // change arriving within 100 ms of the last draw is only shown by a later redraw.
    if (!force && shown_ && now - lastDraw_ < RedrawInterval) return;
    lastDraw_ = now;
    // The group panels from Total through Current come first, then the single-file panels up to
    // State after " | ", then the bar.
    std::string line = group_.Joined(StatusPanel::Total, StatusPanel::Current);
    const std::string single = single_.Joined(StatusPanel::Total, StatusPanel::State);
    if (!single.empty()) line += (line.empty() ? "" : " | ") + single;
    const std::string bar = progress_.Drawn();
    if (!bar.empty()) line += (line.empty() ? "" : " ") + bar;
    // Panel texts carry file names; no control character may reach the terminal.
    const TerminalCharset charset = LocaleCharset();
    line = TextForTerminal(line, charset);
    CutToWidth(line, TerminalWidth(out_), charset);
    // The carriage return and erase-to-end sequence make the new text replace the old line in
    // place.
    std::fputs(("\r\x1b[K" + line).c_str(), out_);
    std::fflush(out_);
    shown_ = true;
}

}  // namespace tabrelo
