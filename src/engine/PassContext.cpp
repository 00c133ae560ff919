/*
 * AddLine drops its line when no pane is attached; ReadFailureLine hands k, as text, to the
 * catalogue lookup.
 */
#include "engine/PassContext.h"

#include "platform/ReportSink.h"

namespace tabrelo {

void PassContext::AddLine(const std::string& line) const {
    if (outputs.ParsCmpG != nullptr) outputs.ParsCmpG->AddLine(line);
}

std::string PassContext::ReadFailureLine(std::int32_t k) const {
    return catalogue.OtherMsg("ReadErr", "Other", std::to_string(k));
}

}  // namespace tabrelo
