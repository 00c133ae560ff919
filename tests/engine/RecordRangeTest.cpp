// The record range of the data passes: skip and load counts, the cut by the header count and by
// the file size, ChkCQntRec, the records left undone and the progress step.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/RecordRange.h"

namespace tabrelo {
namespace {

// One call of ComputeRecordRange with its inputs (header count, count by file size, skip, load
// text, ChkCQntRec) and the span it must give.
struct RangeCase {
    const char* what;
    std::int32_t headerCount, countBySize;
    int skip;
    const char* load;
    int chkCQntRec;
    std::int32_t first, last;
    std::int64_t progressTotal, notDone;
    const char* loadText;
};

// clang-format off
const RangeCase kRangeCases[] = {
    // what                          header size skip load                     Q first last total notDone load text
    {"skip 10 load 5",              100, 100, 10, "5",                     0, 11,  15,   5,  95, "5"},
    {"all, count by size beyond",   100, 103,  0, "All",                   1,  1, 103, 100,   0, "All"},
    {"all, by size plus one",       100, 103,  0, "all",                   2,  1, 103, 100,   0, "All"},
    {"all, header trusted",         100,  97,  0, "All",                   0,  1,  97, 100,   0, "All"},
    {"a count ignores ChkCQntRec",  100, 103,  0, "50",                    1,  1,  50,  50,  50, "50"},
    {"load beyond data",            100,  97,  0, "200",                   0,  1,  97, 100,   0, "200"},
    {"empty load is All",            20,  20,  0, "",                      0,  1,  20,  20,   0, "All"},
    {"blanks around a count",        20,  20,  0, "  7 ",                  0,  1,   7,   7,  13, "7"},
    {"not a number is All",          20,  20,  0, "12x",                   0,  1,  20,  20,   0, "All"},
    {"signed text is All",           20,  20,  0, "-3",                    0,  1,  20,  20,   0, "All"},
    {"load 0 walks nothing",         20,  20,  3, "0",                     0,  4,   3,   0,  20, "0"},
    {"skip past the end",            20,  20, 50, "All",                   0, 21,  20,   0,  20, "All"},
    {"empty table",                   0,   0,  0, "All",                   0,  1,   0,   0,   0, "All"},
    {"absurd load count",            20,  20,  0, "99999999999999999999",  0,  1,  20,  20,   0, "99999999999999999999"},
    {"skip with All by size",       100, 103, 10, "All",                   1, 11, 103,  90,  10, "All"},
};
// clang-format on

class RecordRangeTest : public ::testing::TestWithParam<RangeCase> {};

// In "skip with All by size", header 100 and size 103 with ChkCQntRec 1 walk records 11 to 103.
// The progress total is 100 - 10 = 90, from the header count, and the 10 skipped records count as
// not done. "load 0 walks nothing" leaves First 4 above Last 3.
TEST_P(RecordRangeTest, WalksTheRecordsTheSettingsAskFor) {
    const RangeCase& c = GetParam();
    const RecordSpan r = ComputeRecordRange(c.headerCount, c.countBySize, c.skip, c.load, c.chkCQntRec);
    EXPECT_EQ(r.First, c.first);
    EXPECT_EQ(r.Last, c.last);
    EXPECT_EQ(r.ProgressTotal, c.progressTotal);
    EXPECT_EQ(r.RecsNotDone, c.notDone);
    EXPECT_EQ(r.LoadText, c.loadText);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordRangeTest, ::testing::ValuesIn(kRangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) {
                             // Test names allow only letters, digits and '_', so each other
                             // character of the description becomes '_'.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(RecordRangeStep, GrowsWithTheSizeOfTheRange) {
    struct StepCase {
        std::int32_t records;
        int step;
    };
    // In these cases the step is 1 up to 1001 records, 10 from 1002 to 10001, and 100 from 10002.
    for (const StepCase c :
         {StepCase{1001, 1}, StepCase{1002, 10}, StepCase{10001, 10}, StepCase{10002, 100}}) {
        // Header count and size count are equal, so no cut by the file size changes the range.
        EXPECT_EQ(ComputeRecordRange(c.records, c.records, 0, "All", 0).ProgressStep, c.step) << c.records;
    }
    // The step follows the final range, after the cut by the file size.
    EXPECT_EQ(ComputeRecordRange(50000, 900, 0, "All", 0).ProgressStep, 1);
}

}  // namespace
}  // namespace tabrelo
