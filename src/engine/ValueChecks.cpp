#include "engine/TCmpDbfG.h"

namespace tabrelo {

// TODO(values): replace these stubs.
TCheckResult TCmpDbfG::CheckDateField(int, bool) { return {}; }
TCheckResult TCmpDbfG::CheckCharField(int, bool) { return {}; }
TCheckResult TCmpDbfG::CheckLogicField(int, bool) { return {}; }
TCheckResult TCmpDbfG::CheckNumberField(int, int, bool) { return {}; }
std::string TCmpDbfG::FieldReportLine(int, const std::string&, int, int, const std::string&, const std::string&, const std::string&) const { return {}; }
std::string TCmpDbfG::RecordHeadLine(std::int32_t) const { return {}; }
}  // namespace tabrelo
