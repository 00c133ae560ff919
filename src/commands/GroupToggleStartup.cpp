/*
 * Brings the settings file into line with the group toggles already loaded into the window state.
 * Each stored toggle pairs its SETUP key with its member in GroupToggles, and a toggle whose copy
 * is off while its key reads "Y" goes through GroupToggleClick as a click to off, so the same
 * master rules and writes apply as for a user's click.
 */
#include "commands/GroupToggleStartup.h"

#include "commands/GroupToggleRules.h"
#include "commands/SettingsAccess.h"

namespace tabrelo {

namespace {

struct StoredToggle {
    GroupToggleId id;
    const char* key;
    bool GroupToggles::*copy;
};

constexpr StoredToggle StoredToggles[] = {
    {GroupToggleId::indGRepair, "indGRepair", &GroupToggles::indGRepair},
    {GroupToggleId::indExRep, "indExRep", &GroupToggles::indExRep},
    {GroupToggleId::indGOnlyEr, "indGOnlyEr", &GroupToggles::indGOnlyEr},
    {GroupToggleId::indGErExS, "indGErExS", &GroupToggles::indGErExS},
    {GroupToggleId::indGErExSN, "indGErExSN", &GroupToggles::indGErExSN},
    {GroupToggleId::indGLogLst, "indGLogLst", &GroupToggles::indGLogLst},
    {GroupToggleId::indGLogRep, "indGLogRep", &GroupToggles::indGLogRep},
    {GroupToggleId::indGLogChk, "indGLogChk", &GroupToggles::indGLogChk},
};

}  // namespace

bool StoreForcedGroupToggles(WindowState& state) {
    bool written = true;
    for (const StoredToggle& toggle : StoredToggles) {
        // The copy is tested first, so toggles that show on never cost a settings read; a key with
        // any value other than "Y" is skipped.
        if (state.Group.*toggle.copy || GetValoareIni(state.IniPath, "SETUP", toggle.key) != "Y") continue;
        // The click runs before `&& written`, so one refused write does not keep the later toggles
        // from being stored.
        written = GroupToggleClick(state, toggle.id, false) && written;
    }
    return written;
}

}  // namespace tabrelo
