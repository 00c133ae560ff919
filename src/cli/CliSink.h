#pragma once
// The report sink tabrelo-cli hands to the commands: it forwards every line to the colouring
// component and keeps each line as handed over (NUL, TAB, LF, VT and CR shown as "?", colour codes
// intact) for the markup format. An optional echo prints each line the moment it is complete.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/ReportSink.h"

namespace tabrelo {

class CliSink final : public ReportSink {
public:
    explicit CliSink(ReportSink& inner) : inner_(inner) {}

    void AddLine(const std::string& line) override;
    void ClearPane() override;
    bool HasPane() const override { return inner_.HasPane(); }
    void ScrollToTop() override { inner_.ScrollToTop(); }
    const LogPane* Pane() const override { return inner_.Pane(); }

    const std::vector<std::string>& MarkupLines() const { return markup_; }
    // Called after each line with its number in the pane.
    std::function<void(std::size_t)> Echo;

private:
    ReportSink& inner_;
    std::vector<std::string> markup_;
};

// The line as the colouring component writes it: one pane line whatever it holds.
std::string LineAsWritten(const std::string& line);

}  // namespace tabrelo
