#include "engine/RecordShift.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tabrelo {

namespace {

constexpr std::int64_t ScanBlockSize = 65536;
// A shift claimed for one record only would rest on a single byte.
constexpr std::int64_t FewestShiftedRecords = 2;

bool IsFlag(unsigned char c) { return c == ' ' || c == '*'; }

// The data area in slots: slot j is the header's record j + 1 (at header length + j * L), and the
// candidate's record start lies `gap` bytes into it.
struct ShiftSlots {
    std::int64_t gap = 0;            // 1 ... L - 1
    std::int64_t headerRecords = 0;  // whole records from the header length
    std::int64_t lastCandidate = 0;  // the last slot whose candidate record ends where the data ends
};

// What the flags say: the candidate's run of flags that reaches the end of the data, and how
// often the header's placement misses a flag inside that run.
struct FlagRun {
    std::int64_t start = 0;       // first slot of the run
    std::int64_t firstMiss = -1;  // first slot of the run without a flag at the header's place
    std::int64_t misses = 0;      // such slots from firstMiss on
    bool leadingFlag = false;     // the candidate start one record before slot 0 holds a flag
};

bool ScanFlags(const ShiftSearch& t, const ShiftSlots& slots, ByteStream& input, FlagRun& run) {
    const std::int64_t length = t.RecordLength;
    const std::int64_t perBlock = std::max<std::int64_t>(1, ScanBlockSize / length);
    std::vector<unsigned char> block(static_cast<std::size_t>(perBlock * length));
    for (std::int64_t first = 0; first < slots.headerRecords; first += perBlock) {
        const std::int64_t count = std::min(perBlock, slots.headerRecords - first);
        const auto bytes = static_cast<std::size_t>(count * length);
        if (input.readAt(t.HeaderLength + first * length, block.data(), bytes) !=
            static_cast<std::int64_t>(bytes))
            return false;
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t j = first + i;
            const unsigned char* slot = block.data() + i * length;
            if (j <= slots.lastCandidate && !IsFlag(slot[slots.gap])) {
                run = FlagRun{j + 1, -1, 0, false};
            } else if (!IsFlag(slot[0])) {
                if (run.firstMiss < 0) run.firstMiss = j;
                ++run.misses;
            }
        }
    }
    const std::int64_t leading = t.HeaderLength + slots.gap - length;
    unsigned char flag = 0;
    run.leadingFlag =
        run.start == 0 && leading >= t.EarliestStart && input.readAt(leading, &flag, 1) == 1 && IsFlag(flag);
    return true;
}

// The shift of one alignment is either `gap` bytes forward (bytes inserted, a header length too
// short) or L - gap bytes back (bytes lost, a header length too long), which number the records
// one apart: the header's record count tells them apart, else the smaller shift is taken.
bool TakesLoss(const ShiftSearch& t, const ShiftSlots& slots, bool lossPossible) {
    if (!lossPossible) return false;
    if (t.HeaderCount == slots.lastCandidate + 2) return true;
    if (t.HeaderCount == slots.lastCandidate + 1) return false;
    return t.RecordLength - slots.gap < slots.gap;
}

RecordShifts Shift(std::int64_t fromRecord, std::int64_t bytes, std::int64_t count) {
    if (count - fromRecord + 1 < FewestShiftedRecords || count > INT32_MAX) return {};
    return {static_cast<std::int32_t>(fromRecord), static_cast<std::int32_t>(bytes),
            static_cast<std::int32_t>(count)};
}

RecordShifts Judge(const ShiftSearch& t, const ShiftSlots& slots, const FlagRun& run) {
    // The header's placement must miss a flag at most record starts the shift would explain.
    if (run.firstMiss < 0 || run.misses * 2 <= slots.headerRecords - run.firstMiss) return {};
    if (run.start == 0) {
        if (run.misses * 2 <= slots.headerRecords) return {};
        const bool loss = TakesLoss(t, slots, run.leadingFlag);
        if (!loss && t.HeaderLength + slots.gap < t.EarliestStart) return {};
        return loss ? Shift(1, slots.gap - t.RecordLength, slots.lastCandidate + 2)
                    : Shift(1, slots.gap, slots.lastCandidate + 1);
    }
    // Slots before the first miss keep the header's placement: there the header's flags are right.
    const std::int64_t from = run.firstMiss + 1;
    const bool loss = TakesLoss(t, slots, run.firstMiss - 1 >= run.start);
    return loss ? Shift(from, slots.gap - t.RecordLength, slots.lastCandidate + 2)
                : Shift(from, slots.gap, slots.lastCandidate + 1);
}

}  // namespace

RecordShifts FindRecordShift(const ShiftSearch& t, ByteStream& input) {
    const std::int64_t length = t.RecordLength;
    const std::int64_t dataEnd = t.FileSize - (t.EndsWithMarker ? 1 : 0);
    if (length < 2 || t.HeaderLength < 1 || dataEnd - t.HeaderLength < FewestShiftedRecords * length)
        return {};
    ShiftSlots slots;
    slots.gap = (dataEnd - t.HeaderLength) % length;
    if (slots.gap == 0) return {};  // the header's records end where the data ends
    slots.headerRecords = (t.FileSize - t.HeaderLength) / length;
    slots.lastCandidate = (dataEnd - t.HeaderLength - slots.gap) / length - 1;
    FlagRun run;
    if (!ScanFlags(t, slots, input, run)) return {};
    return Judge(t, slots, run);
}

}  // namespace tabrelo
