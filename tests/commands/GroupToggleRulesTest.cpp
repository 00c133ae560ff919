// The group page's toggles: each click stores its key, and the two master toggles keep their
// dependent filters consistent.
#include <gtest/gtest.h>

#include "commands/GroupToggleRules.h"
#include "settings/IniFile.h"
#include "support/IniBuilder.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// Key names in the SETUP section. Each state text below holds one Y/N per key in this order, and
// CopiesOf and TogglesOf list the GroupToggles fields in the same order.
constexpr const char* kKeys[] = {"indGRepair", "indExRep",   "indGOnlyEr", "indGErExS",
                                 "indGErExSN", "indGLogLst", "indGLogRep", "indGLogChk"};

// The eight toggles as one text of Y/N in the order of kKeys.
std::string CopiesOf(const GroupToggles& g) {
    std::string text;
    // The braced list must follow kKeys. For example, with only indGRepair and indGLogChk on, the
    // text is "YNNNNNNY".
    for (bool on : {g.indGRepair, g.indExRep, g.indGOnlyEr, g.indGErExS, g.indGErExSN, g.indGLogLst,
                    g.indGLogRep, g.indGLogChk})
        text += on ? 'Y' : 'N';
    return text;
}

// The states text must hold at least eight characters. Any character other than 'Y' counts as off.
GroupToggles TogglesOf(const std::string& states) {
    GroupToggles g;
    bool* copies[] = {&g.indGRepair, &g.indExRep,   &g.indGOnlyEr, &g.indGErExS,
                      &g.indGErExSN, &g.indGLogLst, &g.indGLogRep, &g.indGLogChk};
    // The pointer table lets one loop fill the fields in kKeys order. For example, "NNYNNNNN" sets
    // only indGOnlyEr.
    for (std::size_t i = 0; i < 8; ++i) *copies[i] = states[i] == 'Y';
    return g;
}

// Each case starts with the INI file and the window copies in agreement, clicks one toggle, and
// expects both to hold the same result. For example, "YYYYYNNN" with repair released clears
// indGRepair and indExRep and leaves the rest, giving "NNYYYNNN".
TEST(GroupToggleClick, StoresTheClickAndKeepsDependentTogglesConsistent) {
    struct Case {
        const char* name;
        const char* before;  // Y/N per toggle, order of kKeys
        GroupToggleId toggle;
        bool down;
        const char* after;
    } cases[] = {
        {"repair off takes the warning exclusion along", "YYYYYNNN", GroupToggleId::indGRepair, false,
         "NNYYYNNN"},
        {"repair on leaves the exclusion off", "NNNNNNNN", GroupToggleId::indGRepair, true, "YNNNNNNN"},
        {"exclusion without repair stays off", "NNYYYYYY", GroupToggleId::indExRep, true, "NNYYYYYY"},
        {"exclusion with repair", "YNNNNNNN", GroupToggleId::indExRep, true, "YYNNNNNN"},
        {"exclusion off", "YYNNNNNN", GroupToggleId::indExRep, false, "YNNNNNNN"},
        {"only-errors off takes both filters along", "YYYYYYYY", GroupToggleId::indGOnlyEr, false,
         "YYNNNYYY"},
        {"header filter without only-errors stays off", "NNNNNNNN", GroupToggleId::indGErExS, true,
         "NNNNNNNN"},
        {"warning filter without only-errors stays off", "NNNNNNNN", GroupToggleId::indGErExSN, true,
         "NNNNNNNN"},
        {"warning filter with only-errors", "NNYNNNNN", GroupToggleId::indGErExSN, true, "NNYNYNNN"},
        {"list log", "NNNNNNNN", GroupToggleId::indGLogLst, true, "NNNNNYNN"},
        {"repair log", "NNNNNNNN", GroupToggleId::indGLogRep, true, "NNNNNNYN"},
        {"check log off", "NNNNNNNY", GroupToggleId::indGLogChk, false, "NNNNNNNN"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        IniBuilder ini;
        ini.section("SETUP");
        // Each stored value is a single character, so concatenating the eight reads later gives a
        // text comparable with the case's after string.
        for (std::size_t i = 0; i < 8; ++i) ini.key(kKeys[i], std::string(1, c.before[i]));
        WindowState state;
        state.IniPath = ini.writeTo(dir.file("t.ini"));
        state.Group = TogglesOf(c.before);

        // A true result means every write to the INI file went through.
        EXPECT_TRUE(GroupToggleClick(state, c.toggle, c.down)) << c.name;

        EXPECT_EQ(CopiesOf(state.Group), c.after) << c.name;
        std::string stored;
        // A missing key reads as empty and shortens the text, so it also fails the comparison.
        for (const char* key : kKeys) stored += IniRead(state.IniPath, "SETUP", key);
        EXPECT_EQ(stored, c.after) << c.name;
    }
}

// The INI path lies in a folder that is never created, so the write fails and the call reports
// false. The in-memory copies are still updated: "YYNNNNNN" becomes all off when repair is
// released.
TEST(GroupToggleClick, RefusedWriteIsReportedAndTheCopiesStillFollowTheRules) {
    TempDir dir;
    WindowState state;
    state.IniPath = dir.file("absent/t.ini");  // a folder that does not exist
    state.Group = TogglesOf("YYNNNNNN");
    EXPECT_FALSE(GroupToggleClick(state, GroupToggleId::indGRepair, false));
    EXPECT_EQ(CopiesOf(state.Group), "NNNNNNNN");
}

}  // namespace
}  // namespace tabrelo
