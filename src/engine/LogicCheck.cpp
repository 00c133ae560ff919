// The logical field check. Valid values are never converted between the T/F and Y/N forms;
// TransfLogFld only chooses the form of a replacement.
#include "engine/MessageCatalogue.h"
#include "engine/TCmpDbfG.h"
#include "engine/ValueHelpers.h"

namespace tabrelo {

TCheckResult TCmpDbfG::CheckLogicField(int i, bool hex) {
    const std::string_view value = reader_.CurValue();
    TCheckResult r;
    r.NewValue = reader_.CurValue();
    if (S.ChkLgcEr && !IsValidLogicValue(value)) {
        r.Finding = true;
        r.Code = S.ErInLgc;
        // A field longer than one byte keeps its length: the replacement, then blanks.
        r.NewValue.assign(value.size(), ' ');
        r.NewValue[0] = LogicReplacement(S.DefLogicFld, S.TransfLogFld);
    }
    if (!ReportLineWanted(r)) return r;
    const std::string* message = r.Finding ? &T.O33 : (hex ? &T.O38 : nullptr);
    const std::string hexText =
        hex || r.Code > 0 ? MessageCatalogue::HexDump(reader_.CurValue()) : std::string();
    r.ReportLine = FieldReportLine(i, message ? *message : std::string(), r.Finding ? 1 : 0,
                                   r.Finding ? 1 : 0, hexText, r.NewValue, std::to_string(r.Code));
    return r;
}

}  // namespace tabrelo
