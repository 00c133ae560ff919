#include "engine/TCmpDbfG.h"

namespace tabrelo {

// TODO(datacheck): replace these stubs.
void TCmpDbfG::CheckData() {}
std::string TCmpDbfG::ReadFailureLine(std::int32_t) const { return {}; }
void TCmpDbfG::ShowRecord() {}
void TCmpDbfG::ShowRecordFields(std::int32_t) {}
}  // namespace tabrelo
