// The character field check: a 0x00 byte (ChkChrEr, replaced through Table1) and bytes below 0x20
// (ChkChrEr2, replaced through Table2). When both find something, the value goes through both
// tables and the 0x00 fault keeps its code and highlight.
#include "engine/Engine.h"
#include "engine/FieldChecks.h"
#include "engine/MessageCatalogue.h"
#include "engine/ValueHelpers.h"

namespace tabrelo {

CheckResult FieldChecks::CheckCharField(int i, bool hex) {
    const std::string_view value = value_;
    CheckResult r;
    r.NewValue = value_;
    int start = 0;
    bool nulFound = false;
    if (s_.checkNulCharacters) {
        if (const int p = FirstNulPos(value); p > 0) {
            r.Finding = true;
            r.Code = s_.nulCharacterCode;
            TranslateInPlace(r.NewValue, s_.recodingTable1);
            start = p;
            nulFound = true;
        }
    }
    if (s_.checkControlCharacters) {
        if (const int q = FirstCtrlPos(nulFound ? std::string_view(r.NewValue) : value); q > 0) {
            if (!nulFound) {
                r.Finding = true;
                r.Code = s_.controlCharacterCode;
                start = q;
            }
            TranslateInPlace(r.NewValue, s_.recodingTable2);
        }
    }
    if (!ReportLineWanted(r)) return r;
    const std::string* message = r.Code > 0 ? &t_.faultyValue : (hex ? &t_.hexValue : nullptr);
    const std::string hexText = hex || r.Code > 0 ? MessageCatalogue::HexDump(value_) : std::string();
    r.ReportLine = FieldReportLine(i, message ? *message : std::string(), start > 0 ? 1 : 0, start, hexText,
                                   r.NewValue, std::to_string(r.Code));
    return r;
}

}  // namespace tabrelo
