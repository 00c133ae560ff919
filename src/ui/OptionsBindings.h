#pragma once
// The options page's controls bound to their settings keys: one row per control, with the rule
// that keeps its text or choice valid. The toggles' table lives in the command layer
// (OptionToggleRules), since their rules need no widget.
#include <span>
#include <string>

#include "commands/WindowState.h"

namespace tabrelo {

enum class BoxRule {
    Raw,                // written as typed
    ErrorCode,          // written as typed; 1 to 999 once the box is left
    ErrorCodeOrZero,    // as ErrorCode, but an emptied box writes and shows "0" at once
    NumberWithDefault,  // an emptied box writes and shows "0" at once; clamped to 2147483647
    RecordsToSkip,      // written as typed; an empty box becomes "0" once left
    RecordsToLoad,      // empty, "All" or digits; anything else is written and shown as "All"
    EmptyDate,          // empty, "Null" or YYYYMMDD, checked and written once the box is left
    Mask,               // written as typed; the open dialog's filter and the group run's mask
};

enum class BoxKind { Code, Number, Text };

struct BoxBinding {
    const char* control;
    const char* key;  // SETUP
    BoxRule rule;
};

// Every choice box stores the 0-based position of its entry.
struct ChoiceBinding {
    const char* control;
    const char* key;                       // SETUP
    std::span<const char* const> entries;  // empty: the entries come from [Ctrl DBF Fi CB]
};

struct DateBinding {
    const char* control;
    const char* key;       // SETUP, "dd.mm.yyyy"
    const char* fallback;  // shown when the stored date is not a date
};

struct FolderBinding {
    const char* control;
    const char* key;  // Path
    const char* dialogTitle;
    std::string WindowState::*copy;
};

struct HintBinding {
    const char* control;
    const char* hint;
    bool onCaption;  // the control's caption shows the same hint
};

std::span<const BoxBinding> OptionBoxes();
std::span<const ChoiceBinding> OptionChoices();
std::span<const DateBinding> OptionDates();
std::span<const FolderBinding> OptionFolders();
std::span<const HintBinding> OptionHints();

BoxKind KindOf(BoxRule rule);

}  // namespace tabrelo
