#pragma once
// Status texts and a progress bar for tabrelo-cli: one line on standard error, redrawn in place,
// and only when standard error is a terminal (a log or a pipe never sees them). Redraws are
// limited to ten a second so that a pass over millions of records is not slowed by its display.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/ProgressBar.h"
#include "platform/StatusBar.h"

namespace tabrelo {

class TerminalStatusLine {
public:
    TerminalStatusLine(std::FILE* out, bool enabled);
    ~TerminalStatusLine();
    TerminalStatusLine(const TerminalStatusLine&) = delete;
    TerminalStatusLine& operator=(const TerminalStatusLine&) = delete;

    StatusBar& SingleFileBar() { return single_; }
    StatusBar& GroupBar() { return group_; }
    ProgressBar& Progress() { return progress_; }
    // Removes the line, so that what follows starts on a clean line.
    void Clear();

private:
    class Panels final : public StatusBar {
    public:
        explicit Panels(TerminalStatusLine& owner) : owner_(owner) {}
        void setPanelText(int index, const std::string& text) override;
        std::string panelText(int index) const override;
        std::string Joined(int from, int to) const;

    private:
        TerminalStatusLine& owner_;
        std::array<std::string, 10> texts_;
    };
    class Bar final : public ProgressBar {
    public:
        explicit Bar(TerminalStatusLine& owner) : owner_(owner) {}
        void setTotal(std::int64_t total) override;
        void setPosition(std::int64_t position) override;
        void setColour(ProgressColour) override {}
        std::string Drawn() const;

    private:
        TerminalStatusLine& owner_;
        std::int64_t total_ = 0, position_ = 0;
    };

    void Redraw(bool force);

    std::FILE* out_;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
    Panels single_{*this};
    Panels group_{*this};
    Bar progress_{*this};
};

}  // namespace tabrelo
