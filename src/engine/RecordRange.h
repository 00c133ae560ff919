#pragma once
// Which records a data pass walks: the skip and load counts of the settings, cut to the records the
// header announces and to the records the file really holds.
#include <cstdint>
#include <string>

namespace tabrelo {

struct RecordSpan {
    std::int32_t First = 1;
    std::int32_t Last = 0;           // below First when there is nothing to walk
    std::int64_t ProgressTotal = 0;  // size of the requested range (before the cut by the file size)
    std::int64_t RecsNotDone = 0;    // header count minus the size of the requested range
    std::string LoadText;            // "All" or the load count as entered (trimmed)
    int ProgressStep = 1;            // 1, 10 or 100 records between progress updates
};

// headerCount: the header's (capped) record count; recordsInFile: the records the data area holds
// (whole ones, and the last one when the file cuts it short);
// chkCQntRec: 0 trusts the header, 1 and 2 the file size (only when everything is to be loaded).
RecordSpan ComputeRecordRange(std::int32_t headerCount, std::int32_t recordsInFile, int skip,
                              const std::string& loadSetting, int chkCQntRec);

}  // namespace tabrelo
