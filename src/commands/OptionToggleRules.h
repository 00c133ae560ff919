#pragma once
// The toggles of the options page and the rules that bind some of them to each other, without any
// widget:
//   flag        the click stores the toggle's state;
//   parent      turning it off also turns its dependent checks off;
//   dependent   stays off while its parent is off;
//   exclusive   of the three header options at most one is on;
//   deleted     of the three deleted-record choices exactly one is on; clicking the one that is on
//               turns "copy to repaired file" on.
// A rule answers with steps; each step gives one toggle its state and stores that state under the
// toggle's key ("Y"/"N"). The window runs them in order and stops at a write the file refuses.
#include <map>
#include <span>
#include <string>
#include <vector>

namespace tabrelo {

enum class ToggleRule { Flag, Parent, Dependent, Exclusive, Deleted };

struct OptionToggle {
    const char* control;  // the toggle's name on the page
    const char* key;      // its SETUP key
    ToggleRule rule;
    const char* parent;  // the parent check of a dependent one, else empty
};

std::span<const OptionToggle> OptionToggles();
// The entry of a toggle; null when there is none of that name.
const OptionToggle* FindOptionToggle(const std::string& control);

struct ToggleStep {
    std::string control;
    bool down = false;
    bool operator==(const ToggleStep&) const = default;
};

// Which toggles are down (pressed, on), by control name; a missing name is up.
using ToggleStates = std::map<std::string, bool>;

// The steps of a click on `control`, which shows `down` after the click; `states` holds every
// toggle's state before the click. No steps for an unknown control.
std::vector<ToggleStep> OptionToggleClick(const ToggleStates& states, const std::string& control, bool down);

// The corrections made once the toggles are loaded at start-up: the dependent checks of a parent
// that is off are turned off, and the header options keep the first of them that is on. The
// deleted-record choices are left as stored (every command's settings snapshot repairs them).
std::vector<ToggleStep> OptionTogglesAtStartup(const ToggleStates& states);

}  // namespace tabrelo
