#pragma once
// Steps of the record loop that every data pass takes alike: the progress display, a check's result
// shown and counted, and the head line of a record whose deletion flag is faulty.
#include <cstdint>

#include "engine/Engine.h"
#include "engine/RecordReader.h"
#include "engine/ValueHelpers.h"

namespace tabrelo {

// A record the walk may check and write as the reader gives it: whole, or the table's last record
// completed where the file cuts it short.
inline bool RecordWalkable(RecordReader::RecordReadStatus status) {
    return status == RecordReader::RecordReadStatus::Whole ||
           status == RecordReader::RecordReadStatus::Completed;
}

// Status panels and progress bar at the start of the walk: "Total:" and the header's record count,
// "Start:" and the start time, the state panel cleared, the bar at 0 of `progressTotal`.
void ShowWalkStart(Engine& e, std::int64_t progressTotal);

// Once WalkCounts.faults has passed NrToShowErr: line "47", findings no longer shown, and `faultsShown`
// keeps the number of faults shown so far.
void StopShowingPastLimit(Engine& e, long long& faultsShown);

// Progress position, elapsed time, record number k, and the window's pending messages, where a
// stop request is seen.
void ShowRecordProgressNow(Engine& e, long long begun, std::int32_t k);

// Whether record number `begun` of a walk shows progress: every `step` records (1, 10 or 100, which
// are divided as constants: this is asked of every record).
inline bool ProgressDue(long long begun, int step) {
    switch (step) {
        case 1:
            return true;
        case 10:
            return begun % 10 == 0;
        case 100:
            return begun % 100 == 0;
        default:
            return step >= 1 && begun % step == 0;
    }
}

// Every `step` records begun (`begun` counts the current one): ShowRecordProgressNow.
inline void ShowRecordProgress(Engine& e, long long begun, int step, std::int32_t k) {
    if (ProgressDue(begun, step)) ShowRecordProgressNow(e, begun, k);
}

// While findings are shown, a finding prints the record's head line (once per record) and its
// report line (and tells OnFinding); a code above 0 counts in the record's findings (faults and
// worst code) and in WalkCounts.faults.
// The result is that of field i of record k.
void CountCheckResult(Engine& e, const CheckResult& result, std::int32_t k, int i);

// A faulty deletion flag is the record's head line ("7" and "27"), counted in WalkCounts.faults only while
// findings are shown and only before any other line of the record.
void ReportFaultyDeletionFlag(Engine& e, std::int32_t k, const DeletionFlag& flag, char firstByte);

}  // namespace tabrelo
