#pragma once
// The folder a command-line test runs in: a copy of the settings file beside the program, whose
// backup and log folders are folders of the test's own.
#include <string>

#include "support/TempDir.h"

namespace tabrelo {

// Copies the settings file beside the program into `dir`, makes `dir`'s "backup" and "logs"
// folders and points the settings at them; the path of the copy.
std::string SettingsInTestFolder(const TempDir& dir);

}  // namespace tabrelo
