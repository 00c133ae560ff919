/*
 * Stores each line with line-breaking bytes made "?" for markup output, forwards the unchanged
 * line to the inner sink, then calls Echo with its index.
 */
#include "cli/CliSink.h"

namespace tabrelo {

std::string LineAsWritten(const std::string& line) {
    std::string out = line;
    for (char& c : out)
        if (c == '\0' || c == '\t' || c == '\n' || c == '\v' || c == '\r') c = '?';
    return out;
}

void CliSink::AddLine(const std::string& line) {
    markup_.push_back(LineAsWritten(line));
    inner_.AddLine(line);
    if (Echo) Echo(markup_.size() - 1);
}

void CliSink::ClearPane() {
    markup_.clear();
    inner_.ClearPane();
}

}  // namespace tabrelo
