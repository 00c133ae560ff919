#include "engine/TCmpDbfG.h"

namespace tabrelo {

// TODO(datacheck): replace these stubs.
void TCmpDbfG::ReadField(int, std::int32_t) {}
void TCmpDbfG::CheckData() {}
void TCmpDbfG::ShowRecord() {}
void TCmpDbfG::ShowRecordFields(std::int32_t) {}
}  // namespace tabrelo
