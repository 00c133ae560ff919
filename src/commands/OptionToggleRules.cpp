/*
 * Holds the options page's toggle table and turns a click into ordered steps, without touching a
 * widget or the settings file. Each toggle's rule comes from its row, and parent links are found
 * by scanning the table, so a new dependent needs only a row naming its parent. The start-up pass
 * only ever yields steps that turn toggles off.
 */
#include "commands/OptionToggleRules.h"

#include <algorithm>
#include <array>

namespace tabrelo {

namespace {

using enum ToggleRule;

// Several controls are stored under a different key ("ExclRDel" under "ExclDelRec"); the helpers
// below match on control, not key, and row order fixes the order of the steps they return.
constexpr OptionToggle Toggles[] = {
    {"IndCreCopy", "IndCreCopy", Flag, ""},
    {"AfisParMemo", "AfisParMemo", Flag, ""},
    {"InclRDel", "InclRDel", Deleted, ""},
    {"ExclRDel", "ExclDelRec", Deleted, ""},
    {"RecRDel", "RestDelRec", Deleted, ""},
    {"SetLastUpd", "SetLastUpd", Flag, ""},
    {"SetLastUpdW", "SetLastUpdW", Flag, ""},
    {"InfFmtNum", "InfFmtNum", Flag, ""},
    {"KeepEmptyVal", "KeepEmptyVal", Flag, ""},
    {"IndDelinSp", "IndDelinSp", Flag, ""},
    {"CorLnHdr", "LngIsCorInHdr", Flag, ""},
    {"CrNewFld", "CreateNewFld", Flag, ""},
    {"AfSuplMsg", "AfSuplMsg", Flag, ""},
    {"ShowInCodePg", "ShowInCodePg", Flag, ""},
    {"ExclIndex", "ExclIndex", Flag, ""},
    {"ExclBit1", "ExclBit1", Exclusive, ""},
    {"ExclBit2", "ExclBit2", Exclusive, ""},
    {"ExclBit3", "ExclBit3", Exclusive, ""},
    {"ExclBit4", "ExclBit4", Flag, ""},
    {"InToCrLogS", "IndToCrLogS", Flag, ""},
    {"InToCrLogD", "IndToCrLogD", Flag, ""},
    {"InToCrLogR", "IndToCrLogR", Flag, ""},
    {"InToCrLogV", "IndToCrLogV", Flag, ""},
    {"ChkDtErr", "ChkDtErr", Parent, ""},
    {"ChkDtNull", "ChkDtNull", Dependent, "ChkDtErr"},
    {"ChkDtLess", "ChkDtLess", Dependent, "ChkDtErr"},
    {"ChkDtMore", "ChkDtMore", Dependent, "ChkDtErr"},
    {"ChkNmErr", "ChkNmErr", Parent, ""},
    {"ChkDcErr", "ChkDcErr", Dependent, "ChkNmErr"},
    {"ChkNmErr2", "ChkNmErr2", Dependent, "ChkNmErr"},
    {"ChkChrEr", "ChkChrEr", Flag, ""},
    {"ChkChrEr2", "ChkChrEr2", Flag, ""},
    {"ChkLgcEr", "ChkLgcEr", Flag, ""},
    {"ChkFrstEr", "ChkFrstEr", Flag, ""},
    {"ChkMemoEr", "ChkMemoEr", Flag, ""},
    {"ChkMemoFile", "ChkMemoFile", Flag, ""},
};

// These must name the same controls as the Deleted and Exclusive rows; DeletedGroup's first entry
// is the choice taken when none is on.
constexpr std::array<const char*, 3> DeletedGroup = {"InclRDel", "ExclRDel", "RecRDel"};
constexpr std::array<const char*, 3> ExclusiveGroup = {"ExclBit1", "ExclBit2", "ExclBit3"};

bool IsDown(const ToggleStates& states, const std::string& control) {
    const auto found = states.find(control);
    return found != states.end() && found->second;
}

std::vector<std::string> MembersOf(ToggleRule rule) {
    std::vector<std::string> members;
    for (const OptionToggle& toggle : Toggles)
        if (toggle.rule == rule) members.emplace_back(toggle.control);
    return members;
}

std::vector<std::string> DependentsOf(const std::string& parent) {
    std::vector<std::string> dependents;
    for (const OptionToggle& toggle : Toggles)
        if (toggle.rule == Dependent && parent == toggle.parent) dependents.emplace_back(toggle.control);
    return dependents;
}

void TurnOff(std::vector<ToggleStep>& steps, const std::vector<std::string>& controls,
             const std::string& except = "") {
    for (const std::string& control : controls)
        if (control != except) steps.push_back({control, false});
}

// The group releases the others when one goes down; afterwards exactly one must be on, and with
// none on the first choice is taken.
std::vector<ToggleStep> DeletedClick(ToggleStates states, const std::string& control, bool down) {
    // The clicked toggle's own step comes first and all three members follow, so the later step is
    // the one that lasts. For example, releasing RecRDel when it alone was down gives RecRDel up,
    // then InclRDel down, ExclRDel up, RecRDel up.
    std::vector<ToggleStep> steps{{control, down}};
    // `states` is taken by value, so marking the click here leaves the caller's map as it was.
    states[control] = down;
    if (down)
        for (const char* other : DeletedGroup)
            if (control != other) states[other] = false;
    const bool anyDown = std::any_of(DeletedGroup.begin(), DeletedGroup.end(),
                                     [&](const char* member) { return IsDown(states, member); });
    for (const char* member : DeletedGroup)
        steps.push_back({member, anyDown ? IsDown(states, member) : member == DeletedGroup[0]});
    return steps;
}

}  // namespace

std::span<const OptionToggle> OptionToggles() { return Toggles; }

const OptionToggle* FindOptionToggle(const std::string& control) {
    for (const OptionToggle& toggle : Toggles)
        if (control == toggle.control) return &toggle;
    return nullptr;
}

std::vector<ToggleStep> OptionToggleClick(const ToggleStates& states, const std::string& control, bool down) {
    const OptionToggle* toggle = FindOptionToggle(control);
    if (toggle == nullptr) return {};
    std::vector<ToggleStep> steps;
    switch (toggle->rule) {
        case Flag:
            return {{control, down}};
        case Parent:
            steps.push_back({control, down});
            // Dependents go off only when the parent goes off; turning the parent on leaves them
            // as they were.
            if (!down) TurnOff(steps, DependentsOf(control));
            return steps;
        case Dependent:
            // A dependent clicked on while its parent is off gets a single step back to off,
            // undoing the click on the page.
            return {{control, down && IsDown(states, toggle->parent)}};
        case Exclusive:
            steps.push_back({control, down});
            // MembersOf also returns the clicked control, hence the exception; ExclBit4 is a Flag
            // row and is never released here.
            if (down) TurnOff(steps, MembersOf(Exclusive), control);
            return steps;
        case Deleted:
            return DeletedClick(states, control, down);
    }
    // Every enum value returns inside the switch, so this is reached only for a value outside it,
    // and then gives no steps.
    return steps;
}

std::vector<ToggleStep> OptionTogglesAtStartup(const ToggleStates& states) {
    std::vector<ToggleStep> steps;
    for (const OptionToggle& toggle : Toggles)
        if (toggle.rule == Parent && !IsDown(states, toggle.control))
            TurnOff(steps, DependentsOf(toggle.control));
    // With more than one header option on, the first one on wins: with 1 down, 2 and 3 go off;
    // with 1 up and 2 and 3 down, only 3 goes off.
    if (IsDown(states, ExclusiveGroup[0]))
        TurnOff(steps, {ExclusiveGroup[1], ExclusiveGroup[2]});
    else if (IsDown(states, ExclusiveGroup[1]) && IsDown(states, ExclusiveGroup[2]))
        TurnOff(steps, {ExclusiveGroup[2]});
    return steps;
}

}  // namespace tabrelo
