// The logical field check. Valid values are never converted between the T/F and Y/N forms;
// TransfLogFld only chooses the form of a replacement. A lower-case letter is reported like any
// other faulty byte, but it says true or false as its upper-case letter does, and every reader of
// the format reads it so: it becomes that letter. The default replacement is for values that say
// nothing.
#include "engine/Engine.h"
#include "engine/FieldChecks.h"
#include "engine/MessageCatalogue.h"
#include "engine/ValueHelpers.h"

namespace tabrelo {

CheckResult FieldChecks::CheckLogicField(int i, bool hex) {
    const std::string_view value = value_;
    CheckResult r;
    r.NewValue = value_;
    if (s_.checkLogicals && !IsValidLogicValue(value)) {
        r.Finding = true;
        r.Code = s_.logicalErrorCode;
        r.NewValue = LogicLettersUpperCase(value);
        if (!IsValidLogicValue(r.NewValue)) {
            // A byte that means nothing: the value is unreadable as a whole. A field longer than
            // one byte keeps its length: the replacement, then blanks.
            r.NewValue.assign(value.size(), ' ');
            r.NewValue[0] = LogicReplacement(s_.logicalReplacement, s_.logicalForm);
        }
    }
    if (!ReportLineWanted(r)) return r;
    const std::string* message = r.Finding ? &t_.faultyValue : (hex ? &t_.hexValue : nullptr);
    const std::string hexText = hex || r.Code > 0 ? MessageCatalogue::HexDump(value_) : std::string();
    r.ReportLine = FieldReportLine(i, message ? *message : std::string(), r.Finding ? 1 : 0,
                                   r.Finding ? 1 : 0, hexText, r.NewValue, std::to_string(r.Code));
    return r;
}

}  // namespace tabrelo
