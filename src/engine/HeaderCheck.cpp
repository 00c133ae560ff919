#include "engine/TCmpDbfG.h"

namespace tabrelo {

// TODO(header): replace these stubs.
void TCmpDbfG::CheckHeader(const std::string&) {}
bool TCmpDbfG::ReadHeaderPass(const std::string&, bool) { return false; }
void TCmpDbfG::ReportStructure() {}
void TCmpDbfG::ReportHeaderBrief(const std::string&) {}
void TCmpDbfG::ReportFatalHeader(const std::string&) {}
void TCmpDbfG::NewTypeByte() {}
}  // namespace tabrelo
