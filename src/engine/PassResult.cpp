// The result value of a pass, taken from the engine's state the moment the pass ends.
#include "engine/PassResult.h"

#include "engine/Engine.h"

namespace tabrelo {

PassResult Engine::LastPassResult() const {
    PassResult r;
    r.header.fatal = Hdr.HdrFatal;
    static_cast<HeaderFaultCounts&>(r.header) = HeaderFaults;
    r.header.recordCount = Hdr.RecCount;
    r.records = WalkCounts;
    r.repair = RepairOutputs;
    r.shownRecordFaulty = ShownRecordFaulty;
    return r;
}

}  // namespace tabrelo
