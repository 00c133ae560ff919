#pragma once
// Start-up of the group page's toggles: the window state reads a dependent filter as off while its
// master is off (LoadWindowState), and the settings file is brought to agree with it.
#include "commands/WindowState.h"

namespace tabrelo {

// Every group toggle that `state.Group` holds off while its SETUP key still reads "Y" (a dependent
// whose master is off) is written "N" through its click rule; keys that already read off are left
// as they are, so a missing key is not created. False when the settings file refused a write.
bool StoreForcedGroupToggles(WindowState& state);

}  // namespace tabrelo
