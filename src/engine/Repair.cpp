#include "engine/TCmpDbfG.h"

namespace tabrelo {

// TODO(repair): replace this stub.
void TCmpDbfG::RepairData() {}
}  // namespace tabrelo
