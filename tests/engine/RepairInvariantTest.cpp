// Nothing is lost: over many random damaged tables and random settings, every record of the range
// is in the repaired file, in the rejected-records file (byte for byte as read) or counted as a
// left-out deleted record, in the source's order; and every byte of a written record is the
// source's, except where a switched-on check may replace a value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "RepairFixture.h"

namespace tabrelo {
namespace {

using repair_test::RepairRun;
using repair_test::SetupKeys;
using repair_test::TableView;

// One generated field: its type letter (C, N, D, L or F), byte length and decimals, handed to the
// table builder and used again to cut records into fields for comparison.
struct FieldSpec {
    std::string name;
    char type;
    unsigned length, decimals;
};

// The random switches of one run. KeysOf turns them into setup keys, and MayBeReplaced and
// EffectiveFlag predict from the same values what the repair may change.
struct Settings {
    bool chr, date, logic, number, fmt, firstByte, delInSp, copy;
    int deletedMode;  // 0 included, 1 restored, 2 left out
};

// Seeded generator of layouts, values, flags and settings. Every draw comes from the one engine,
// so a seed reproduces the same table and settings as long as the calls come in the same order.
class RandomTable {
public:
    explicit RandomTable(unsigned seed) : rng_(seed) {}

    // Uniform in 0..below-1, so below must be at least 1; chance(30) is true for draws 0..29.
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }

    std::vector<FieldSpec> fields() {
        std::vector<FieldSpec> out;
        const int n = 1 + pick(6);
        for (int i = 0; i < n; ++i) {
            const std::string name = "F" + std::to_string(i);
            switch (pick(5)) {
                case 0:
                    out.push_back({name, 'C', 1u + static_cast<unsigned>(pick(12)), 0});
                    break;
                case 1: {
                    // Length 2..10; decimals are drawn below min(4, length-1), so they never
                    // exceed length minus 2 (length 2 gets 0, length 10 gets 0..3).
                    const unsigned length = 2u + static_cast<unsigned>(pick(9));
                    out.push_back({name, 'N', length,
                                   static_cast<unsigned>(pick(static_cast<int>(std::min(4u, length - 1))))});
                    break;
                }
                case 2:
                    out.push_back({name, 'D', 8, 0});
                    break;
                case 3:
                    out.push_back({name, 'L', 1, 0});
                    break;
                default:
                    out.push_back({name, 'F', 6, 2});
                    break;
            }
        }
        return out;
    }

    std::string value(const FieldSpec& f) {
        static const std::string logic = "TFYN? x";
        static const std::string number = "0123456789 .-+,A";
        std::string v;
        switch (f.type) {
            case 'D':
                // 60% look like dates: draws 0, 4, 3 give "2024"+"0"+"5"+"1"+"3" = "20240513".
                // Months come out 01..09 or 11..19 and days 10..19, so some months are invalid.
                if (chance(60))
                    return "2024" + std::string(1, '0' + static_cast<char>(pick(2))) +
                           std::to_string(1 + pick(9)) + "1" + std::to_string(pick(10));
                // Otherwise each of the eight bytes is a digit (80%) or a blank, which also yields
                // blank and partly blank dates.
                for (unsigned i = 0; i < 8; ++i) v += static_cast<char>(chance(80) ? '0' + pick(10) : ' ');
                return v;
            case 'L':
                return std::string(1, logic[static_cast<std::size_t>(pick(static_cast<int>(logic.size())))]);
            case 'N':
                if (chance(50)) {
                    // Half the numbers are 0..999, right-aligned. When the digits are longer than
                    // the field, substr keeps the leading ones with no padding: 512 in a field of
                    // 2 becomes "51".
                    v = std::to_string(pick(1000));
                    return std::string(f.length > v.size() ? f.length - v.size() : 0, ' ') +
                           v.substr(0, f.length);
                }
                // The other half are random bytes from the set, commas, letters and signs
                // included, so most are not plain numbers.
                for (unsigned i = 0; i < f.length; ++i)
                    v += number[static_cast<std::size_t>(pick(static_cast<int>(number.size())))];
                return v;
            default:
                for (unsigned i = 0; i < f.length; ++i) {
                    // Character, float and surplus fields: about 8% control bytes 0..31, the rest
                    // lower-case letters.
                    v += static_cast<char>(chance(8) ? pick(32) : 'a' + pick(26));
                }
                return v;
        }
    }

    // 70% blank, 20% '*', 10% '?', a flag that EffectiveFlag changes only under the first-byte
    // check.
    char flag() {
        const int p = pick(10);
        return p < 7 ? ' ' : (p < 9 ? '*' : '?');
    }

    // A braced list evaluates its elements left to right, so for a given seed the draws always
    // come in the same order.
    Settings settings() {
        return {chance(50), chance(50), chance(50), chance(50), chance(30),
                chance(50), chance(50), chance(25), pick(3)};
    }

private:
    std::mt19937 rng_;
};

// A valid calendar date of 8 digits.
bool ValidDate(const std::string& v) {
    // Anything but eight digits fails before parsing, so stoi never sees a blank or a sign.
    if (v.size() != 8 || v.find_first_not_of("0123456789") != std::string::npos) return false;
    const int y = std::stoi(v.substr(0, 4)), m = std::stoi(v.substr(4, 2)), d = std::stoi(v.substr(6, 2));
    // Year 0000 and months 00 or 13..19 fail; the day must lie between 1 and DaysInMonth for that
    // year and month.
    return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// A number the numeric check leaves as it is (without layout repair): optional blanks, an
// optional "-", digits and at most one point, then only blanks.
bool PlainNumber(const std::string& v) {
    // A value of blanks only is not plain, so a blank number counts as possibly replaced.
    std::size_t i = v.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    if (v[i] == '-') ++i;
    // The body runs to the first blank after it: " -12.5 " gives body "12.5" with only blanks
    // after it, so it is plain. "1 2" is not, because a digit follows the blank.
    const std::size_t end = v.find(' ', i);
    const std::string body = v.substr(i, end == std::string::npos ? std::string::npos : end - i);
    if (body.empty() || body.find_first_not_of("0123456789.") != std::string::npos) return false;
    if (std::count(body.begin(), body.end(), '.') > 1) return false;
    return end == std::string::npos || v.find_first_not_of(' ', end) == std::string::npos;
}

// Whether the repair may have written something else than the source's bytes for this field.
bool MayBeReplaced(const FieldSpec& f, const std::string& v, const Settings& s) {
    // True wherever the output may differ from the source. A field it returns false for must come
    // out byte for byte.
    switch (f.type) {
        case 'C':
            return s.chr && std::any_of(v.begin(), v.end(),
                                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        case 'D':
            return s.date && !ValidDate(v);
        case 'L':
            return s.logic && std::string("TFYN? ").find(v[0]) == std::string::npos;
        case 'N':
            // With layout repair on, any number may be rewritten; RepairPassTest shows sound
            // values such as "001.50" laid out anew. Without it, only values that are not plain
            // numbers may change.
            return s.number && (s.fmt || !PlainNumber(v));
        default:
            return false;
    }
}

// Predicts the written flag. The first-byte check turns any flag but blank and '*' into blank or
// '*' according to delInSp, then restoring turns '*' into blank. For example, '?' with firstByte
// on, delInSp off and deletedMode 1 goes '?' to '*' to ' '.
char EffectiveFlag(char flag, const Settings& s) {
    char e = flag;
    if (s.firstByte && flag != ' ' && flag != '*') e = s.delInSp ? ' ' : '*';
    if (s.deletedMode == 1 && e == '*') e = ' ';
    return e;
}

// chr and number each switch several keys, exactly one of the three deleted-record keys is Y, and
// NrToAllowErr lies far above any fault count that 39 small records can produce.
SetupKeys KeysOf(const Settings& s, int maxCode) {
    const auto yn = [](bool b) { return std::string(b ? "Y" : "N"); };
    return {{"ChkChrEr", yn(s.chr)},
            {"ChkChrEr2", yn(s.chr)},
            {"ChkDtErr", yn(s.date)},
            {"ChkDtNull", yn(s.date)},
            {"ChkLgcEr", yn(s.logic)},
            {"ChkNmErr", yn(s.number)},
            {"ChkDcErr", yn(s.number)},
            {"ChkNmErr2", yn(s.number)},
            {"InfFmtNum", yn(s.fmt)},
            {"ChkFrstEr", yn(s.firstByte)},
            {"IndDelInSp", yn(s.delInSp)},
            {"IndCreCopy", yn(s.copy)},
            {"InclRDel", yn(s.deletedMode == 0)},
            {"RestDelRec", yn(s.deletedMode == 1)},
            {"ExclDelRec", yn(s.deletedMode == 2)},
            {"NrMaxAcEr", std::to_string(maxCode)},
            {"FrmDatIncl", "19000101"},
            {"NrToAllowErr", "1000000"},
            {"NrToShowErr", "3"}};
}

// 250 tables; TABRELO_RANDOM_TABLES asks for fewer (or more) where each repair is slow, as under an
// emulator.
unsigned RandomTableCount() {
    const char* asked = std::getenv("TABRELO_RANDOM_TABLES");
    // strtol returns 0 for text it cannot read, so missing, non-numeric, zero or negative values
    // all fall back to 250.
    const long count = asked != nullptr ? std::strtol(asked, nullptr, 10) : 0;
    return count > 0 ? static_cast<unsigned>(count) : 250u;
}

TEST(RepairInvariant, EveryRecordAndEverySourceByteIsAccountedFor) {
    const unsigned tables = RandomTableCount();
    for (unsigned seed = 1; seed <= tables; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomTable g(seed);
        const std::vector<FieldSpec> fields = g.fields();
        const Settings s = g.settings();
        // One table in five gets 1..9 bytes per record beyond its declared fields.
        const int surplus = g.chance(20) ? 1 + g.pick(9) : 0;  // records longer than their fields

        DbfBuilder builder;
        unsigned fieldBytes = 0;
        for (const FieldSpec& f : fields) {
            builder.field(f.name, f.type, f.length, f.decimals);
            fieldBytes += f.length;
        }
        std::vector<FieldSpec> readFields = fields;
        if (surplus > 0) {
            // Record length = field bytes + 1 flag byte + surplus. The extra bytes are described
            // to the comparison as a character field SURPLUS, so they are generated and compared
            // too.
            builder.recordLength(static_cast<std::uint16_t>(fieldBytes + 1 + static_cast<unsigned>(surplus)));
            readFields.push_back({"SURPLUS", 'C', static_cast<unsigned>(surplus), 0});
        }
        std::vector<std::string> source;
        // 0..39 records, so empty tables are covered.
        const int count = g.pick(40);
        for (int k = 0; k < count; ++k) {
            std::string record(1, g.flag());
            for (const FieldSpec& f : readFields) record += g.value(f);
            builder.rawRecord(record);
            source.push_back(record);
        }
        RepairRun r;
        SetupKeys keys = KeysOf(s, 2 + g.pick(7));
        keys.push_back({"LngIsCorInHdr", "Y"});
        keys.push_back({"CreateNewFld", "Y"});
        r.repair(builder.build(), keys);
        // An ASSERT here returns from the whole test, so no later seed runs after a failed repair.
        ASSERT_FALSE(r.engine.LastPassResult().repair.failed);

        const TableView repaired = r.repaired();
        const std::vector<std::string> written = repaired.records();
        // An empty reject path means no rejected-records file was made, so there is nothing to
        // read.
        const std::vector<std::string> rejected = r.engine.LastPassResult().repair.rejectPath.empty()
                                                      ? std::vector<std::string>{}
                                                      : r.rejects().records();
        EXPECT_EQ(repaired.bytes.size(), repaired.expectedSize());
        EXPECT_EQ(repaired.endByte(), 0x1A);
        // Balance: each source record is written, rejected or left out.
        EXPECT_EQ(written.size() + rejected.size() +
                      static_cast<std::size_t>(r.engine.LastPassResult().records.deletedLeftOut),
                  source.size());
        if (s.copy) {
            // With IndCreCopy, the repair source is the backup, which must equal the input.
            EXPECT_EQ(TempDir::read(r.engine.RepairSource()), builder.build());
        }

        // w and j are cursors into the written and rejected lists. They only move forward, so
        // matching every record also proves that the source order is kept.
        std::size_t w = 0, j = 0;
        long long leftOut = 0;
        for (std::size_t k = 0; k < source.size(); ++k) {
            SCOPED_TRACE("record " + std::to_string(k + 1));
            const std::string& in = source[k];
            const char flag = EffectiveFlag(in[0], s);
            if (flag == '*' && s.deletedMode == 2) {
                ++leftOut;
                continue;
            }
            // A rejected record must equal the source as read, before any value is replaced.
            if (j < rejected.size() && rejected[j] == in) {
                ++j;
                continue;
            }
            ASSERT_LT(w, written.size());
            const std::string& out = written[w++];
            // Written records keep the full record length, surplus included.
            ASSERT_EQ(out.size(), in.size());
            EXPECT_EQ(out[0], flag);
            std::size_t at = 1;
            for (const FieldSpec& f : readFields) {
                const std::string before = in.substr(at, f.length);
                const std::string after = out.substr(at, f.length);
                // Only fields that no switched-on check can touch are compared; the others may
                // hold a replacement.
                if (!MayBeReplaced(f, before, s)) {
                    EXPECT_EQ(after, before) << f.name << " " << f.type;
                }
                at += f.length;
            }
        }
        // Every written and every rejected record must have been matched to a source record.
        EXPECT_EQ(w, written.size());
        EXPECT_EQ(j, rejected.size());
        EXPECT_EQ(leftOut, r.engine.LastPassResult().records.deletedLeftOut);
    }
}

}  // namespace
}  // namespace tabrelo
