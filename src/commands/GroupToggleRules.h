#pragma once
// The toggles of the group page and the rules that keep them consistent: a click writes the
// toggle's SETUP key as "Y" or "N" and refreshes the window's copy. Two toggles are masters of
// others: turning "DBF repair" off also turns off keeping warning-only files out of the repair,
// and turning "Show only error" off also turns off both hiding filters; a dependent toggle clicked
// while its master is off stays off.
#include "commands/WindowState.h"

namespace tabrelo {

enum class GroupToggleId {
    indGRepair,
    indExRep,
    indGOnlyEr,
    indGErExS,
    indGErExSN,
    indGLogLst,
    indGLogRep,
    indGLogChk
};

// The toggle now shows `down` after the user's click. Afterwards `state.Group` holds what every
// toggle must show. False when the settings file refused a write (the copies are updated anyway).
bool GroupToggleClick(WindowState& state, GroupToggleId toggle, bool down);

}  // namespace tabrelo
