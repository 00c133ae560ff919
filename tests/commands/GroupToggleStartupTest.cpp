// Start-up of the group toggles: a dependent filter whose master is off is shown off and stored
// "N"; everything else is stored as it was.
#include <gtest/gtest.h>

#include "commands/GroupToggleStartup.h"
#include "settings/IniFile.h"
#include "support/IniBuilder.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

constexpr const char* kKeys[] = {"indGRepair", "indExRep",   "indGOnlyEr", "indGErExS",
                                 "indGErExSN", "indGLogLst", "indGLogRep", "indGLogChk"};

// The stored keys as one text, a key per character: its value, or "-" for a missing key.
std::string StoredKeys(const std::string& iniPath) {
    std::string text;
    for (const char* key : kKeys) {
        const std::string value = IniRead(iniPath, "SETUP", key);
        text += value.empty() ? "-" : value;
    }
    return text;
}

// The eight copies as one text of Y/N in the order of kKeys.
std::string CopiesOf(const GroupToggles& g) {
    std::string text;
    for (bool on : {g.indGRepair, g.indExRep, g.indGOnlyEr, g.indGErExS, g.indGErExSN, g.indGLogLst,
                    g.indGLogRep, g.indGLogChk})
        text += on ? 'Y' : 'N';
    return text;
}

TEST(StoreForcedGroupToggles, WritesOffOnlyTheDependentsWhoseMasterIsOff) {
    struct Case {
        const char* name;
        const char* stored;  // a key per character, order of kKeys; "-" leaves the key out
        const char* after;
    } cases[] = {
        {"exclusion without repair", "NYNNNNNN", "NNNNNNNN"},
        {"exclusion with repair", "YYNNNNNN", "YYNNNNNN"},
        {"both filters without only-errors", "--NYYNNN", "--NNNNNN"},
        {"one filter with a master of another value", "NNyYNNNN", "NNyNNNNN"},
        {"filters with only-errors", "NNYYYNNN", "NNYYYNNN"},
        {"log toggles have no master", "------YY", "------YY"},
        {"everything on", "YYYYYYYY", "YYYYYYYY"},
        {"missing keys are not created", "--------", "--------"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        IniBuilder ini;
        ini.section("SETUP");
        for (std::size_t i = 0; i < 8; ++i)
            if (c.stored[i] != '-') ini.key(kKeys[i], std::string(1, c.stored[i]));
        WindowState state;
        state.IniPath = ini.writeTo(dir.file("t.ini"));
        LoadWindowState(state);

        EXPECT_TRUE(StoreForcedGroupToggles(state)) << c.name;

        EXPECT_EQ(StoredKeys(state.IniPath), c.after) << c.name;
        // The window's copies agree with what a fresh load of the file gives.
        WindowState reloaded;
        reloaded.IniPath = state.IniPath;
        LoadWindowState(reloaded);
        EXPECT_EQ(CopiesOf(state.Group), CopiesOf(reloaded.Group)) << c.name;
    }
}

}  // namespace
}  // namespace tabrelo
