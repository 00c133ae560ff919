// The header check over a few thousand random and mutated headers: it must never read out of
// bounds (the sanitizers watch), never hang, always finish its report, and whenever it calls a
// header usable, the field table and the blank record must line up.
#include <gtest/gtest.h>

#include <random>

#include "HeaderFixture.h"
#include "support/DbfBuilder.h"

namespace tabrelo::header_test {
namespace {

// Four fields (C 10, N 8.2, D 8, L 1) give a record length of 1 + 10 + 8 + 8 + 1 = 28 and a header
// of 32 + 4 × 32 + 1 = 161 bytes. The 200-byte window of Mutated therefore reaches past the header
// into the first records.
std::string SoundTable() {
    DbfBuilder b;
    b.field("NAME", 'C', 10).field("AMT", 'N', 8, 2).field("DAY", 'D', 8).field("OK", 'L', 1);
    for (int i = 0; i < 4; ++i) b.record({"Smith", "1.50", "20240115", "T"});
    return b.build();
}

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    // Each of the four sources is equally likely. Random files run from 0 to 699 bytes, while the
    // other three start from a whole built table.
    std::string Next(const std::string& sound, const std::string& vfp) {
        switch (Pick(4)) {
            case 0:
                return RandomBytes(Pick(700));
            case 1:
                return Mutated(sound);
            case 2:
                return Mutated(vfp);
            default:
                return WithAbsurdHeader(sound);
        }
    }

private:
    // Uniform over 0 to n − 1, so n must be at least 1.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    char Byte() { return static_cast<char>(Pick(256)); }

    std::string RandomBytes(std::size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = Byte();
        return s;
    }

    // A few bytes changed, mostly in the header and descriptors, sometimes cut short.
    std::string Mutated(std::string s) {
        // One to eight bytes are overwritten within the first 200 bytes, or within the whole table
        // if it is shorter. In one case of four the result is then cut to a random length from 0
        // up to its full size.
        const std::size_t changes = 1 + Pick(8);
        for (std::size_t i = 0; i < changes; ++i) s[Pick(std::min<std::size_t>(s.size(), 200))] = Byte();
        if (Pick(4) == 0) s.resize(Pick(s.size() + 1));
        return s;
    }

    // Header length, record length and record count set to the values that break arithmetic.
    std::string WithAbsurdHeader(std::string s) {
        // One list serves both the header length and the record length. The record count comes
        // from its own list of 32-bit edges.
        static const std::uint16_t words[] = {0, 1, 31, 32, 33, 63, 64, 65, 294, 326, 327, 0x7FFF, 0xFFFF};
        static const std::uint32_t counts[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
        const std::uint16_t hl = words[Pick(std::size(words))];
        const std::uint16_t rl = words[Pick(std::size(words))];
        const std::uint32_t rc = counts[Pick(std::size(counts))];
        s[8] = static_cast<char>(hl & 0xFF);
        s[9] = static_cast<char>(hl >> 8);
        s[10] = static_cast<char>(rl & 0xFF);
        s[11] = static_cast<char>(rl >> 8);
        // The count is written little-endian into bytes 4 to 7, so 0x80000000 becomes 00 00 00 80.
        for (int i = 0; i < 4; ++i) s[4 + i] = static_cast<char>((rc >> (8 * i)) & 0xFF);
        return s;
    }

    std::mt19937 rng_;
};

// Positions start at 2 and each field's length is added, so the final position less one is the
// length the fields fill. For SoundTable the positions are 2, 12, 20 and 28, the next position is
// 29, and the blank record is 28 bytes.
void ExpectConsistentWhenUsable(const Engine& e) {
    if (e.Header().HdrFatal) return;
    ASSERT_EQ(static_cast<std::int32_t>(e.FieldTable().size()), e.Header().FieldCount);
    std::int32_t position = 2;
    for (const FieldEntry& f : e.FieldTable()) {
        ASSERT_EQ(f.Position, position);
        ASSERT_LE(f.Name.size(), 10u + e.surplusFieldName.size());
        position += f.Length;
    }
    ASSERT_EQ(e.NextFieldPosition(), position);
    ASSERT_EQ(static_cast<std::int32_t>(e.Header().BlankRecord.size()), position - 1)
        << "blank record lines up";
    ASSERT_GE(e.Header().RecLen, 2);
    ASSERT_LE(e.Header().RecCount, e.Header().FileSize);
}

TEST(HeaderRandom, RandomAndMutatedHeadersNeverBreakTheCheck) {
    const std::string sound = SoundTable();
    const std::string vfp =
        DbfBuilder().version(0x30).field("A", 'C', 3).field("B", 'N', 4, 1).record({"x", "1.5"}).build();
    // Operations are taken in turn by i % 5, so each one meets 300 files per settings variant.
    const char* operations[] = {OpStructure, OpDataCheck, OpRepair, OpShowRecord, OpSilent};
    const Settings variants[] = {
        {}, {{"LngIsCorInHdr", "Y"}, {"CreateNewFld", "Y"}, {"NmFldSuplim", "EXTRA_FLD"}}};
    // A fixed seed makes every run see the same 3000 files, so the index in the trace replays a
    // failure.
    Mutator mutate(20240115);
    int usable = 0;
    for (const Settings& setup : variants) {
        HeaderRun run(setup);
        for (int i = 0; i < 1500; ++i) {
            const std::string file = mutate.Next(sound, vfp);
            const std::string operation = operations[i % std::size(operations)];
            run.sink.lines.clear();
            // Closing first makes each file a fresh open, so nothing of the previous header
            // carries over.
            run.engine.CloseDbf();
            run.Check(file, operation);
            SCOPED_TRACE(i);
            ASSERT_NO_FATAL_FAILURE(ExpectConsistentWhenUsable(run.engine));
            if (operation == OpStructure) {
                ASSERT_FALSE(run.sink.lines.empty());
                // Even a fatal structure report must end with its closing line.
                ASSERT_EQ(run.sink.lines.back(), "H18") << "every structure report is finished";
            }
            usable += run.engine.Header().HdrFatal ? 0 : 1;
        }
    }
    // The count covers both variants, 3000 checks in all.
    EXPECT_GT(usable, 100) << "the mutations should leave many headers usable, or the test proves little";
}

}  // namespace
}  // namespace tabrelo::header_test
