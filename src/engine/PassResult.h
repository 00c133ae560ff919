#pragma once
// What one pass of the engine hands back: the header verdict, what the record walk counted and
// what the repair wrote. The commands and the group run read these values, never the engine's
// fields.
#include <cstdint>
#include <string>

namespace tabrelo {

// What the header check found faulty (the counts HdrErrCount, HdrWarnCount, NameErrCount,
// TypeErrCount and the issue code HdrIssueCode).
struct HeaderFaultCounts {
    int errors = 0, warnings = 0;
    int nameErrors = 0, typeErrors = 0;  // field names and field types found faulty
    std::string issueCode;               // "01".."10", empty when none
};

// The header check's verdict on the table.
struct HeaderVerdict : HeaderFaultCounts {
    bool fatal = false;            // the header is unusable: no record was read
    std::int32_t recordCount = 0;  // as the header check settled it
};

// What a record walk (data check or repair) counted.
struct WalkRecordCounts {
    long long faults = 0;            // values and deletion flags found faulty (ErrTotal)
    long long faultyRecords = 0;     // records with at least one fault (RecsWithErr)
    long long overAcceptedCode = 0;  // records whose worst fault is above the accepted code (RecsOverMax)
    long long deletedLeftOut = 0;    // deleted records passed over (DelRecsCount)
    long long notDone = 0;           // records of the table the walk did not reach (RecsNotDone)
    long long missing = 0;           // data check: records the header counts that the file does not hold
    bool readFailed = false;         // data check, record display: a record of the range could not be read
};

// What the repair wrote, or why it wrote nothing.
struct RepairWriteResult {
    long long written = 0, rejected = 0;  // records in the repaired and the rejected-records file
    bool failed = false;                  // a copy, read or write failed: no output was left
    bool tableLeftAsItWas = false;        // in place: the repaired file could not take the table's place
    std::string outputName;               // the file named in the backup folder (no folder)
    std::string rejectPath;               // the rejected-records file; empty when none was written
    std::string keptCopyPath;             // with tableLeftAsItWas: the repaired file, kept beside the backup
    std::string notDoneReason;            // a catalogue text; empty when the repair did its job
};

struct PassResult {
    HeaderVerdict header;
    WalkRecordCounts records;
    RepairWriteResult repair;
    bool shownRecordFaulty = false;  // the record display showed a fault in its record
};

}  // namespace tabrelo
