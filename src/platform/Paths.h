#pragma once
// Helpers for path texts.
#include <string>

namespace tabrelo {

// The folder with one trailing native separator; an empty folder becomes the file-system root.
std::string WithTrailingSeparator(const std::string& folder);

}  // namespace tabrelo
