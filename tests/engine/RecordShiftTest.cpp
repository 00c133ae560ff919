// Records that do not start where the header puts them: the search over the deletion flags (found
// only where every record start of another placement holds a flag and the header's placement
// misses most of them), the reports, and the data check reading the records where they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "ShiftFixture.h"
#include "engine/RecordShift.h"
#include "platform/MemoryFile.h"
#include "support/DbfBuilder.h"

namespace tabrelo {
namespace {

using data_test::EngineInTempDir;
using data_test::ReportSettings;
using Lines = std::vector<std::string>;
using shift_test::Inserted;
using shift_test::Lost;
using shift_test::RecordLength;
using shift_test::RecordStart;
using shift_test::Towns;

// Builds the search input from the raw bytes alone and runs FindRecordShift over an in-memory
// stream of the whole file. The earliest possible record start comes from the Towns layout with no
// records, so it is the length the field list needs rather than what the header claims.
RecordShifts Search(const std::string& file) {
    MemoryStream input(file, static_cast<std::int64_t>(file.size()));
    const DbfBuilder layout = Towns(0);
    ShiftSearch t;
    // The header length is the little-endian 16-bit value at bytes 8 and 9: bytes 0x41 and 0x01
    // give 0x41 | 0x0100 = 321.
    t.HeaderLength = static_cast<unsigned char>(file[8]) | static_cast<unsigned char>(file[9]) << 8;
    t.RecordLength = RecordLength;
    t.FileSize = static_cast<std::int64_t>(file.size());
    t.EarliestStart = layout.computedHeaderLength();
    // Only the low byte of the record count at byte 4 is read, which holds the whole count for the
    // tables of at most ten records used here.
    t.HeaderCount = static_cast<unsigned char>(file[4]);
    // The emptiness test comes first because back() on an empty string is undefined.
    t.EndsWithMarker = !file.empty() && file.back() == '\x1A';
    return FindRecordShift(t, input);
}

TEST(RecordShift, FoundOnlyWhereEveryRecordStartOfAnotherPlacementHoldsAFlag) {
    const std::uint16_t header = Towns(0).computedHeaderLength();
    std::string scattered = Towns(10).build();
    // Three of ten records get a faulty flag: record 5 a zero byte, records 2 and 9 a question
    // mark. Every other record start still holds a sound flag where the header puts it, so no
    // shift may be found.
    for (std::size_t k : {2, 5, 9}) scattered[RecordStart(k)] = k == 5 ? '\0' : '?';
    // Three bytes after the end-of-file byte make the size disagree with the header's count
    // without moving any record.
    std::string scatteredAndLonger = scattered + "xyz";
    struct Case {
        const char* name;
        std::string file;
        RecordShifts expected;
    };
    // A default RecordShifts is expected where nothing must be found. Inserted bytes move every
    // later record: 40 bytes after record 3 shift records 4 to 10 by +40. The case with 40 blanks
    // starts one record later, at 5, because a blank is a sound flag, so the header's start of
    // record 4 still finds one there.
    const std::vector<Case> cases = {
        {"sound", Towns(10).build(), {}},
        {"header length one too large", Towns(5).headerLength(header + 1).build(), {1, -1, 5}},
        {"header length one too small", Towns(5).headerLength(header - 1).build(), {1, 1, 5}},
        {"header length 3 too large, no end-of-file byte",
         Towns(5).headerLength(header + 3).noEndOfFile().build(),
         {1, -3, 5}},
        {"40 bytes inserted after record 3", Inserted(3, std::string(40, 'X')), {4, 40, 10}},
        {"40 zero bytes inserted after record 6", Inserted(6, std::string(40, '\0')), {7, 40, 10}},
        {"12 bytes lost inside record 5", Lost(5, 12), {6, -12, 10}},
        // Not enough to tell: a single moved record, or flags that the header's placement also finds.
        {"40 bytes inserted before the last record", Inserted(9, std::string(40, 'X')), {}},
        {"40 blanks inserted after record 3", Inserted(3, std::string(40, ' ')), {5, 40, 10}},
        {"scattered faulty flags", scattered, {}},
        {"scattered faulty flags, bytes after the end-of-file byte", scatteredAndLonger, {}},
        {"bytes after the end-of-file byte", Towns(10).trailingBytes("xyz").build(), {}},
        {"a record cut short",
         Towns(10).noEndOfFile().truncateTo(header + 9 * RecordLength + 30).build(),
         {}},
    };
    for (const Case& c : cases) {
        // Names the case in every failure message, since all cases share one test.
        SCOPED_TRACE(c.name);
        const RecordShifts found = Search(c.file);
        // Each member is compared on its own, so a failure shows which part of the result differs.
        EXPECT_EQ(found.FromRecord, c.expected.FromRecord);
        EXPECT_EQ(found.Bytes, c.expected.Bytes);
        EXPECT_EQ(found.RecordCount, c.expected.RecordCount);
    }
}

// The data check under the report settings with every value check on.
struct ShiftedCheck {
    EngineInTempDir t;
    Lines run(const std::string& file) {
        ReportSettings({{"ChkDtErr", "Y"},
                        {"ChkLgcEr", "Y"},
                        {"ChkNmErr", "Y"},
                        {"ChkFrstEr", "Y"},
                        {"ChkCQntRec", "1"}},
                       t.dir.path())
            .key("RecStart", "SHIFTSTART <#1#> NOT <#2#>")
            .key("RecShift", "SHIFTFROM <#1#> BY <#2#> ACROSS <#3#>")
            .key("RecAcross", "SHIFTACROSS <#1#>")
            .writeTo(t.dir.file("Tabrelo.ini"));
        t.engine.IniFileName = t.dir.file("Tabrelo.ini");
        t.engine.LoadSettings(t.engine.IniFileName);
        t.open(file);
        t.engine.CheckData();
        return t.sink.lines;
    }
};

bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(RecordShift, TheDataCheckReadsTheRecordsWhereTheyAre) {
    const std::uint16_t header = Towns(0).computedHeaderLength();
    {
        SCOPED_TRACE("header length one too large");
        ShiftedCheck c;
        // The header claims records start one byte later than they do; the report names the true
        // start first, and the records read from there hold no fault.
        const Lines lines = c.run(Towns(5).headerLength(header + 1).build());
        EXPECT_TRUE(
            Has(lines, "SHIFTSTART " + std::to_string(header) + " NOT " + std::to_string(header + 1)));
        const PassResult result = c.t.engine.LastPassResult();
        EXPECT_EQ(result.records.faults, 0);
        EXPECT_EQ(result.records.faultyRecords, 0);
        // The structure report says it too, as a header error.
        c.t.sink.lines.clear();
        const PassResult structure = c.t.engine.CheckHeader(OpStructure);
        EXPECT_TRUE(Has(c.t.sink.lines,
                        "SHIFTSTART " + std::to_string(header) + " NOT " + std::to_string(header + 1)));
        EXPECT_EQ(structure.header.errors, 1);
    }
    {
        SCOPED_TRACE("40 bytes inserted after record 3");
        ShiftedCheck c;
        const Lines lines = c.run(Inserted(3, std::string(40, 'X')));
        EXPECT_TRUE(Has(lines, "SHIFTFROM 4 BY +40 ACROSS 3"));
        EXPECT_TRUE(Has(lines, "SHIFTACROSS 3"));
        const PassResult result = c.t.engine.LastPassResult();
        EXPECT_EQ(result.records.faults, 1);  // the record across the inserted bytes, nothing else
        EXPECT_EQ(result.records.faultyRecords, 1);
        EXPECT_EQ(result.records.overAcceptedCode, 1);
        c.t.sink.lines.clear();
        EXPECT_EQ(c.t.engine.CheckHeader(OpStructure).header.errors, 1);
        EXPECT_TRUE(Has(c.t.sink.lines, "SHIFTFROM 4 BY +40 ACROSS 3"));
    }
}

// A table whose faulty flags are a few records' own: no shift, each flag reported as before.
TEST(RecordShift, ScatteredFaultyFlagsKeepTheirReports) {
    for (const std::string& tail : {std::string(), std::string("xyz")}) {
        SCOPED_TRACE(tail.empty() ? "sound size" : "bytes after the end-of-file byte");
        std::string file = Towns(10).build();
        for (std::size_t k : {2, 5, 9}) file[RecordStart(k)] = '?';
        ShiftedCheck c;
        const Lines lines = c.run(file + tail);
        EXPECT_FALSE(c.t.engine.Header().Shift.Found());
        for (const std::string& line : lines) EXPECT_EQ(line.find("SHIFT"), std::string::npos) << line;
        // 63 is the byte value of the question mark written into each of the three records.
        for (int k : {2, 5, 9}) EXPECT_TRUE(Has(lines, "REC " + std::to_string(k) + " FLAG 63"));
        EXPECT_EQ(c.t.engine.LastPassResult().records.faults, 3);
    }
}

}  // namespace
}  // namespace tabrelo
