#pragma once
// The installed settings file (data/Tabrelo.ini) as the program was built with it: every option's
// installed value and every report text. The window runs on it when the settings file in use
// cannot be read or holds no settings, rather than on everything switched off.
#include <string>

namespace tabrelo {

const std::string& InstalledDefaultSettings();

}  // namespace tabrelo
