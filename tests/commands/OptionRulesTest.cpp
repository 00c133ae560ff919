// The options page's rules without a window: box texts rewritten to valid ones, and the toggles
// that depend on or exclude each other.
#include <gtest/gtest.h>

#include "commands/OptionTexts.h"
#include "commands/OptionToggleRules.h"

namespace tabrelo {
namespace {

// Pairs the text typed into a box with the text the rule turns it into.
struct TextCase {
    const char* typed;
    const char* result;
};

// Blanks and non-digits are dropped ("4a2" gives "42") and leading zeros go. The value is then
// held to 1..999, and empty or zero becomes "1". Only the first six digits count, so "0000012" is
// read as "000001" and gives "1".
TEST(OptionTexts, ErrorCodeIsAlwaysOneTo999) {
    const TextCase cases[] = {{"0", "1"},
                              {"00", "1"},
                              {"", "1"},
                              {"   ", "1"},
                              {"1234", "999"},
                              {"007", "7"},
                              {" 42 ", "42"},
                              {"4a2", "42"},
                              {"abc", "1"},
                              {"999", "999"},
                              {"1000", "999"},
                              // only the first six digits count: 000001 of 0000012
                              {"0000012", "1"},
                              {"9999999999999", "999"}};
    for (const auto& c : cases) EXPECT_EQ(TstErCode(c.typed), c.result) << '"' << c.typed << '"';
}

// Empty or blank text takes the given default. G_INI also treats "0" as empty ("0" gives "5"),
// while NVL keeps it. Values above 2147483647 become that number. Values within range keep their
// leading zeros, as "0000000009" shows.
TEST(OptionTexts, NumbersWithDefaultAreClampedToTheLargest32BitNumber) {
    const struct {
        const char* text;
        const char* nvl;
        const char* gIni;
    } cases[] = {
        {"", "0", "5"},
        {"  ", "0", "5"},
        {"0", "0", "5"},
        {" 17 ", "17", "17"},
        {"2147483647", "2147483647", "2147483647"},
        {"2147483648", "2147483647", "2147483647"},
        {"12345678901", "2147483647", "2147483647"},
        {"1999999999", "1999999999", "1999999999"},
        {"0000000009", "0000000009", "0000000009"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NVL(c.text, "0"), c.nvl) << '"' << c.text << '"';
        EXPECT_EQ(G_INI(c.text, "5"), c.gIni) << '"' << c.text << '"';
    }
}

// A trimmed null in any letter case is kept as typed, and blank text becomes "". Any other text
// must start with eight digits forming a valid yyyymmdd Gregorian date, or it becomes "Null". 1900
// is divisible by 100 but not by 400, so 29 February 1900 is refused.
TEST(OptionTexts, EmptyDateKeepsNullEmptyOrACalendarDate) {
    const TextCase cases[] = {
        {"20100231", "Null"},                                  // 31 February
        {"20100228", "20100228"},   {"20000229", "20000229"},  // Gregorian leap year
        {"19000229", "Null"},                                  // not a leap year
        {"2010-02-28", "Null"},     {"null", "null"},         {" NULL ", "NULL"}, {"", ""}, {"   ", ""},
        {"2010022", "Null"},         // too short for a whole date
        {"00000101", "Null"},        // year 0
        {"20101301", "Null"},        // month 13
        {"20100100", "Null"},        // day 0
        {"201002289", "201002289"},  // characters after the eighth are not looked at
    };
    for (const auto& c : cases) EXPECT_EQ(EmptyDateOnExit(c.typed), c.result) << '"' << c.typed << '"';
}

// The result is a 1-based position: '-' sits fifth in "2010-02" and the blank first in " 2010".
// All digits gives 0, and all-blank text gives -1.
TEST(OptionTexts, DateFormatCheckNamesTheFirstCharacterThatIsNoDigit) {
    EXPECT_EQ(ChkFormatDT("20100228"), 0);
    EXPECT_EQ(ChkFormatDT("2010-02"), 5);
    EXPECT_EQ(ChkFormatDT(" 2010"), 1);
    EXPECT_EQ(ChkFormatDT("    "), -1);
}

// "all" in any letter case and plain digits are kept trimmed, and empty stays empty. Anything
// else, including a sign as in "-5", becomes "All".
TEST(OptionTexts, RecordsToLoadAreAllEmptyOrDigits) {
    const TextCase cases[] = {{"abc", "All"},   {"all", "all"}, {" ALL ", "ALL"}, {"500", "500"},
                              {" 500 ", "500"}, {"", ""},       {"5x", "All"},    {"-5", "All"}};
    for (const auto& c : cases) EXPECT_EQ(RecordsToLoadValue(c.typed), c.result) << '"' << c.typed << '"';
}

// Toggle states as text: the named toggles are down, every other one is up.
ToggleStates Down(std::initializer_list<const char*> controls) {
    ToggleStates states;
    // Every known control is listed as up first, so the maps compared below hold the same keys and
    // differ only in state.
    for (const OptionToggle& toggle : OptionToggles()) states[toggle.control] = false;
    for (const char* control : controls) states[control] = true;
    return states;
}

ToggleStates Apply(ToggleStates states, const std::vector<ToggleStep>& steps) {
    // Steps apply in order, so a later step for the same control overrides an earlier one, as the
    // last write to the INI file would.
    for (const ToggleStep& step : steps) states[step.control] = step.down;
    return states;
}

// Date and number checks each have dependents that go off with them and cannot go on without them.
// ExclBit1..3 exclude each other while ExclBit4 stands alone. InclRDel, ExclRDel and RecRDel keep
// exactly one on: releasing the one that is on falls back to InclRDel.
TEST(OptionToggleClick, KeepsDependentExclusiveAndDeletedGroupsConsistent) {
    const struct {
        const char* name;
        ToggleStates before;
        const char* clicked;
        bool down;  // the clicked toggle's state right after the click
        ToggleStates after;
    } cases[] = {
        {"date check off takes its three dependents along",
         Down({"ChkDtErr", "ChkDtNull", "ChkDtLess", "ChkDtMore", "ChkNmErr"}), "ChkDtErr", false,
         Down({"ChkNmErr"})},
        {"date check on again leaves the dependents off", Down({}), "ChkDtErr", true, Down({"ChkDtErr"})},
        {"a dependent without its parent stays off", Down({"ChkNmErr"}), "ChkDtLess", true,
         Down({"ChkNmErr"})},
        {"a dependent with its parent", Down({"ChkNmErr"}), "ChkDcErr", true, Down({"ChkNmErr", "ChkDcErr"})},
        {"number check off", Down({"ChkNmErr", "ChkDcErr", "ChkNmErr2"}), "ChkNmErr", false, Down({})},
        {"second header option on, then the first", Down({"ExclBit2"}), "ExclBit1", true, Down({"ExclBit1"})},
        {"header option off leaves the others", Down({"ExclBit3"}), "ExclBit3", false, Down({})},
        {"fourth header option is independent", Down({"ExclBit1"}), "ExclBit4", true,
         Down({"ExclBit1", "ExclBit4"})},
        {"clicking the deleted choice that is on turns the first on", Down({"InclRDel"}), "InclRDel", false,
         Down({"InclRDel"})},
        {"releasing the third deleted choice", Down({"RecRDel"}), "RecRDel", false, Down({"InclRDel"})},
        {"another deleted choice releases the first", Down({"InclRDel"}), "ExclRDel", true,
         Down({"ExclRDel"})},
        {"a plain flag", Down({}), "AfSuplMsg", true, Down({"AfSuplMsg"})},
    };
    for (const auto& c : cases) {
        const std::vector<ToggleStep> steps = OptionToggleClick(c.before, c.clicked, c.down);
        // Every click writes at least the clicked key, so an empty step list means the control was
        // not recognised.
        ASSERT_FALSE(steps.empty()) << c.name;
        EXPECT_EQ(steps.front().control, c.clicked) << c.name;  // the clicked key is stored first
        EXPECT_EQ(Apply(c.before, steps), c.after) << c.name;
    }
}

// Every key a rule touches is written, also when it only confirms the state ("N" over "N").
TEST(OptionToggleClick, WritesEveryDeletedChoiceAfterTheClickedOne) {
    // The clicked key comes first, then all three deleted choices in group order. This includes
    // ExclRDel, which was already off, and RecRDel a second time.
    const std::vector<ToggleStep> steps = OptionToggleClick(Down({"InclRDel"}), "RecRDel", true);
    const std::vector<ToggleStep> expected = {
        {"RecRDel", true}, {"InclRDel", false}, {"ExclRDel", false}, {"RecRDel", true}};
    EXPECT_EQ(steps, expected);
    // An unknown control yields no steps, so nothing is written.
    EXPECT_TRUE(OptionToggleClick(Down({}), "NoSuchToggle", true).empty());
}

// Writes counts steps, not changed keys. An unchecked date check writes all three dependents even
// if only ChkDtNull was on. Among ExclBit1..3 the first one on wins and every later one is written
// off, so ExclBit1 on gives 2 writes and ExclBit2 on gives 1. The deleted group is not touched at
// start-up.
TEST(OptionTogglesAtStartup, ForcesDependentAndExclusiveGroupsOnce) {
    const struct {
        const char* name;
        ToggleStates loaded;
        ToggleStates after;
        std::size_t writes;
    } cases[] = {
        {"dependents of an unchecked date check", Down({"ChkDtNull", "ChkNmErr"}), Down({"ChkNmErr"}), 3},
        {"dependents of an unchecked number check", Down({"ChkDtErr", "ChkDcErr"}), Down({"ChkDtErr"}), 2},
        {"first and third header options", Down({"ChkDtErr", "ChkNmErr", "ExclBit1", "ExclBit3"}),
         Down({"ChkDtErr", "ChkNmErr", "ExclBit1"}), 2},
        {"second and third header options", Down({"ChkDtErr", "ChkNmErr", "ExclBit2", "ExclBit3"}),
         Down({"ChkDtErr", "ChkNmErr", "ExclBit2"}), 1},
        {"only the third header option", Down({"ChkDtErr", "ChkNmErr", "ExclBit3"}),
         Down({"ChkDtErr", "ChkNmErr", "ExclBit3"}), 0},
        {"deleted choices are left as stored", Down({"ChkDtErr", "ChkNmErr", "InclRDel", "RecRDel"}),
         Down({"ChkDtErr", "ChkNmErr", "InclRDel", "RecRDel"}), 0},
    };
    for (const auto& c : cases) {
        const std::vector<ToggleStep> steps = OptionTogglesAtStartup(c.loaded);
        EXPECT_EQ(Apply(c.loaded, steps), c.after) << c.name;
        EXPECT_EQ(steps.size(), c.writes) << c.name;
    }
}

}  // namespace
}  // namespace tabrelo
