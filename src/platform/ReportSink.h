#pragma once
// What the engine and the commands see of a colouring component.
#include <string>

namespace tabrelo {

class LogPane;

class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void AddLine(const std::string& line) = 0;
    virtual void ClearPane() = 0;
    virtual bool HasPane() const = 0;
    virtual void ScrollToTop() = 0;
    // The pane whose lines the log writers read back; null when none is attached.
    virtual const LogPane* Pane() const = 0;
};

}  // namespace tabrelo
