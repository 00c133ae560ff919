/*
 * Applies a click on a group toggle. Each toggle is bound to a SETUP key, a member of GroupToggles
 * and a master. A dependent can be switched on only while its master is on, and switching a master
 * off also clears its dependents. Each change is stored as "Y" or "N", and the result is true only
 * when every write succeeded.
 */
#include "commands/GroupToggleRules.h"

#include "commands/SettingsAccess.h"
#include "settings/IniFile.h"

namespace tabrelo {

namespace {

struct ToggleBinding {
    GroupToggleId id;
    const char* key;
    bool GroupToggles::*copy;
    GroupToggleId master;  // the toggle itself when it has none
};

// indExRep hangs on indGRepair, and indGErExS and indGErExSN hang on indGOnlyEr; every other
// toggle is its own master.
constexpr ToggleBinding Toggles[] = {
    {GroupToggleId::indGRepair, "indGRepair", &GroupToggles::indGRepair, GroupToggleId::indGRepair},
    {GroupToggleId::indExRep, "indExRep", &GroupToggles::indExRep, GroupToggleId::indGRepair},
    {GroupToggleId::indGOnlyEr, "indGOnlyEr", &GroupToggles::indGOnlyEr, GroupToggleId::indGOnlyEr},
    {GroupToggleId::indGErExS, "indGErExS", &GroupToggles::indGErExS, GroupToggleId::indGOnlyEr},
    {GroupToggleId::indGErExSN, "indGErExSN", &GroupToggles::indGErExSN, GroupToggleId::indGOnlyEr},
    {GroupToggleId::indGLogLst, "indGLogLst", &GroupToggles::indGLogLst, GroupToggleId::indGLogLst},
    {GroupToggleId::indGLogRep, "indGLogRep", &GroupToggles::indGLogRep, GroupToggleId::indGLogRep},
    {GroupToggleId::indGLogChk, "indGLogChk", &GroupToggles::indGLogChk, GroupToggleId::indGLogChk},
};

const ToggleBinding& BindingOf(GroupToggleId id) {
    for (const auto& binding : Toggles)
        if (binding.id == id) return binding;
    // An id not in the table falls back to the first entry.
    return Toggles[0];
}

// Sets the copy and writes the key; false when the write was refused.
bool Store(WindowState& state, const ToggleBinding& binding, bool on) {
    // The in-memory copy changes even when the following write is refused.
    state.Group.*binding.copy = on;
    try {
        PutValoareIni(state.IniPath, "SETUP", binding.key, on ? "Y" : "N");
        return true;
    } catch (const IniWriteError&) {
        return false;
    }
}

}  // namespace

bool GroupToggleClick(WindowState& state, GroupToggleId toggle, bool down) {
    const ToggleBinding& clicked = BindingOf(toggle);
    const bool isDependent = clicked.master != clicked.id;
    // For example, pressing indExRep while indGRepair is off stores it as off.
    if (isDependent && !(state.Group.*BindingOf(clicked.master).copy)) down = false;
    bool written = Store(state, clicked, down);
    // Switching on, or switching a dependent, touches nothing else.
    if (down || isDependent) return written;
    for (const auto& dependent : Toggles)
        if (dependent.master == toggle && dependent.id != toggle)
            written = Store(state, dependent, false) && written;
    return written;
}

}  // namespace tabrelo
