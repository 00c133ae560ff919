// The result value of a pass, taken from the engine's state the moment the pass ends.
#include "engine/PassResult.h"

#include "engine/Engine.h"

namespace tabrelo {

PassResult Engine::LastPassResult() const {
    PassResult r;
    r.header.fatal = table_.header.HdrFatal;
    static_cast<HeaderFaultCounts&>(r.header) = context_.headerFaults;
    r.header.recordCount = table_.header.RecCount;
    r.records = context_.walkCounts;
    r.repair = context_.repairOutputs;
    r.shownRecordFaulty = context_.shownRecordFaulty;
    return r;
}

}  // namespace tabrelo
