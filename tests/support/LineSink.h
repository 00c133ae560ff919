#pragma once
// A report sink for tests: keeps the lines exactly as handed over (markup intact) and shows them
// unchanged in an in-memory pane, so the log writers can read them back.
#include <string>
#include <vector>

#include "platform/MemoryLogPane.h"
#include "platform/ReportSink.h"

namespace tabrelo {

class LineSink : public ReportSink {
public:
    void AddLine(const std::string& line) override {
        lines.push_back(line);
        pane.appendLine(line);
    }
    void ClearPane() override {
        lines.clear();
        pane.clear();
    }
    bool HasPane() const override { return true; }
    void ScrollToTop() override {}
    const LogPane* Pane() const override { return &pane; }

    std::vector<std::string> lines;
    MemoryLogPane pane;
};

}  // namespace tabrelo
