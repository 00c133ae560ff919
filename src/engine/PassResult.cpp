// The result value of a pass, taken from the engine's state the moment the pass ends.
#include "engine/PassResult.h"

#include "engine/TCmpDbfG.h"

namespace tabrelo {

TPassResult TCmpDbfG::PassResult() const {
    TPassResult r;
    r.header.fatal = Hdr.HdrFatal;
    static_cast<THeaderFaults&>(r.header) = HeaderFaults;
    r.header.recordCount = Hdr.RecCount;
    r.records = WalkCounts;
    r.repair = RepairOutputs;
    r.shownRecordFaulty = ShownRecordFaulty;
    return r;
}

}  // namespace tabrelo
