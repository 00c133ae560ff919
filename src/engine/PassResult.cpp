// The result value of a pass, taken from the engine's state the moment the pass ends.
#include "engine/PassResult.h"

#include "engine/TCmpDbfG.h"

namespace tabrelo {

TPassResult TCmpDbfG::PassResult() const {
    TPassResult r;
    r.header.fatal = Hdr.HdrFatal;
    r.header.errors = HdrErrCount;
    r.header.warnings = HdrWarnCount;
    r.header.nameErrors = NameErrCount;
    r.header.typeErrors = TypeErrCount;
    r.header.issueCode = HdrIssueCode;
    r.header.recordCount = Hdr.RecCount;
    r.records.faults = ErrTotal;
    r.records.faultyRecords = RecsWithErr;
    r.records.overAcceptedCode = RecsOverMax;
    r.records.deletedLeftOut = DelRecsCount;
    r.records.notDone = RecsNotDone;
    r.repair.written = RepRecsWritten;
    r.repair.rejected = RepRecsRejected;
    r.repair.failed = RepairFailed;
    r.repair.tableLeftAsItWas = TableLeftAsItWas;
    r.repair.outputName = TargetShortName;
    r.repair.rejectPath = RejectName;
    r.repair.notDoneReason = RepairNotDoneReason;
    r.shownRecordFaulty = ShownRecordFaulty;
    return r;
}

}  // namespace tabrelo
