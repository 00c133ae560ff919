// The data check and the repair skip work whose outcome they already know (character fields of
// records without a control byte, values CheckMayChange lets pass). These tests hold the shortcuts
// to the plain path over random tables and random settings:
// - the data check against a reference walk that reads every field, applies every gate as written
//   and calls the checks through the engine: the same report lines and the same counters;
// - the repair against itself with NoShortcuts (every value through its check, every field read):
//   the same repaired and rejected-records bytes, report lines and counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "RepairFixture.h"
#include "engine/NumberValues.h"
#include "engine/RecordRange.h"
#include "engine/ValueHelpers.h"
#include "support/EngineTestAccess.h"

namespace tabrelo {
namespace {

using data_test::EngineInTempDir;
using data_test::ReportSettings;
using Lines = std::vector<std::string>;
using SetupKeys = std::vector<std::pair<std::string, std::string>>;

struct FieldShape {
    char type;
    unsigned length;
    unsigned decimals;
};

class RandomTable {
public:
    explicit RandomTable(unsigned seed) : rng_(seed) {}

    // Returns a draw in [0, n) by modulo, so n must be positive: Below(6) gives 0 to 5. Every
    // value in a case comes from this one generator, so reordering any draw changes everything
    // drawn after it for the same seed.
    int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    // Chance(20) is true when a draw below 100 falls under 20, about one time in five.
    bool Chance(int percent) { return Below(100) < percent; }
    // Draws one element with equal weight; the vector must not be empty. Duplicated entries are
    // how the callers weight a choice.
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }

    // Draws between 2 and 7 field shapes; count is 2 + Below(6).
    std::vector<FieldShape> Fields() {
        std::vector<FieldShape> fields;
        const int count = 2 + Below(6);
        for (int i = 0; i < count; ++i) {
            // Six branches, and the default covers only draw 5. Character fields come from two
            // branches, one with a random length and one fixed at 8.
            switch (Below(6)) {
                case 0:
                    // Character lengths run from 1 to 14.
                    fields.push_back({'C', 1u + static_cast<unsigned>(Below(14)), 0});
                    break;
                case 1:
                    fields.push_back({'D', 8, 0});
                    break;
                case 2:
                    fields.push_back({'L', 1, 0});
                    break;
                case 3: {
                    // Width runs from 1 to 10.
                    const unsigned width = 1u + static_cast<unsigned>(Below(10));
                    // Decimals are drawn only when the width exceeds 2, in 1 .. width-2. Width 5
                    // gives Below(3)+1, so 1 to 3; widths 1 and 2 always get 0.
                    const unsigned decimals =
                        width > 2 && Chance(50)
                            ? 1u + static_cast<unsigned>(Below(static_cast<int>(width) - 2))
                            : 0u;
                    fields.push_back({'N', width, decimals});
                    break;
                }
                case 4:
                    fields.push_back({'C', 8, 0});
                    break;
                default:
                    // M and F fields are filled by the default branch of Value, and the reference
                    // walk never checks these types.
                    fields.push_back({Chance(50) ? 'M' : 'F', 10, 0});
                    break;
            }
        }
        return fields;
    }

    // A record: the deletion byte and each field's bytes, biased toward the values the checks and
    // their shortcuts decide on (dates at the limits, single control bytes, left-aligned numbers).
    std::string Record(const std::vector<FieldShape>& fields) {
        // Ten equally likely flag bytes: six spaces, two stars, a '?' and a NUL. So about 60% of
        // records are live, 20% deleted and 20% carry a flag that is neither.
        std::string record(1, Pick(std::vector<char>{' ', ' ', ' ', ' ', ' ', ' ', '*', '*', '?', '\0'}));
        // Drawn once per record. Only such records can get a control byte in a character field, so
        // most records have character fields without one, which the shortcuts rely on.
        const bool controlRecord = Chance(20);
        for (const FieldShape& f : fields) record += Value(f, controlRecord);
        return record;
    }

    // Writes eight digits for years 0 to 9999. Date(1990, 1, 1) gives "19900101".
    std::string Date(int year, int month, int day) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
        return text;
    }

    // Each byte is drawn from alphabet, which must not be empty. A NUL in the alphabet only counts
    // if the caller built the string with an explicit length.
    std::string Bytes(std::size_t n, const std::string& alphabet) {
        std::string out;
        for (std::size_t k = 0; k < n; ++k)
            out += alphabet[static_cast<std::size_t>(Below(static_cast<int>(alphabet.size())))];
        return out;
    }

private:
    // Dispatches on the field type. The default branch serves M and F fields.
    std::string Value(const FieldShape& f, bool controlRecord) {
        switch (f.type) {
            case 'C':
                return CharValue(f.length, controlRecord);
            case 'D':
                return DateValue();
            case 'L':
                return std::string(1,
                                   Pick(std::vector<char>{' ', '?', 'F', 'N', 'T', 'Y', 't', 'x', '\x01'}));
            case 'N':
                return NumberValue(f.length, f.decimals);
            default:
                return Bytes(f.length, "ABC 123\x01");
        }
    }

    // The base alphabet has no byte below 0x20. In a control record, half the time one random
    // position is overwritten with one of five control bytes, NUL among them.
    std::string CharValue(unsigned length, bool controlRecord) {
        std::string value = Bytes(length, "Abc xyz 09-");
        if (controlRecord && Chance(50)) {
            value[static_cast<std::size_t>(Below(static_cast<int>(length)))] =
                Pick(std::vector<char>{'\0', '\x01', '\x09', '\x0A', '\x1F'});
        }
        // In 5% of values the first byte becomes 0x80 + 0..127, so 0x80 to 0xFF. These are high
        // bytes that are not control bytes.
        if (Chance(5)) value[0] = static_cast<char>(0x80 + Below(128));
        return value;
    }

    // Nine branches. Blanks, impossible calendar dates and malformed text each take one. Four
    // branches fall on either side of the two limits that RandomSettings sets, and the rest (three
    // in nine) are ordinary dates.
    std::string DateValue() {
        switch (Below(9)) {
            case 0:
                return std::string(8, ' ');
            case 1:
                return Pick(std::vector<std::string>{"20230230", "00000000", "20241345", "19000229"});
            case 2:
                return Pick(std::vector<std::string>{"2023 1 5", "AB12XY34", " 2024011", "2024-1-1"});
            case 3:
                return Date(1990, 1, 1);  // the lower limit of most runs
            case 4:
                return Date(1989, 12, 31);
            case 5:
                return Date(2010, 12, 31);  // the upper limit of most runs
            case 6:
                return Date(2011, 1, 1);
            default:
                // Days stop at 28, so these dates are always real. Years run from 1900 to 2099.
                return Date(1900 + Below(200), 1 + Below(12), 1 + Below(28));
        }
    }

    std::string NumberValue(unsigned width, unsigned decimals) {
        char text[64];
        // Below(200000) - 50000 spans -50000 .. 149999, so values run from -500.00 to 1499.99.
        const double value = (Below(200000) - 50000) / 100.0;
        // Blank, left-aligned and random-byte values take one sixth each. Right-aligned values
        // take the other half.
        switch (Below(6)) {
            case 0:
                return std::string(width, ' ');
            case 1: {  // left-aligned
                // Printed without a width, padded to the width with spaces, then cut. Width 6 with
                // 2 decimals turns 1.5 into "1.50  ". Text longer than the width loses its right
                // end, so -123.45 at width 4 becomes "-123".
                std::snprintf(text, sizeof text, "%.*f", static_cast<int>(decimals), value);
                std::string s = text;
                s.resize(width, ' ');
                return s.substr(0, width);
            }
            case 2:
                // Random bytes that include a comma, a letter and more than one sign or point.
                return Bytes(width, "0123456789 .-+,A");
            default: {
                // %*.*f pads on the left to at least the width, so the substring below is always
                // in range. When the text is longer, only its last width bytes remain: 1234 at
                // width 3 with 0 decimals becomes "234".
                std::snprintf(text, sizeof text, "%*.*f", static_cast<int>(width), static_cast<int>(decimals),
                              value);
                const std::string s = text;
                return s.substr(s.size() - width);
            }
        }
    }

    std::mt19937 rng_;
};

// The record walk as plainly as it can be written: every field read, every gate applied as the
// rules state it, no shortcut.
class ReferenceWalk {
public:
    // Holds references to the engine's own settings, reader and checks, so the walk runs on the
    // state the engine loaded. The engine must outlive the walk.
    explicit ReferenceWalk(Engine& engine)
        : e_(engine),
          s_(EngineTestAccess::Settings(engine)),
          reader_(EngineTestAccess::Reader(engine)),
          checks_(EngineTestAccess::Checks(engine)) {}

    // Computes the same record span the engine would from the header's count, the records in the
    // file and the skip/load settings. It then walks the span, testing the fault limits before
    // each record is read.
    void Run() {
        const RecordSpan range = ComputeRecordRange(e_.Header().RecCount, e_.Header().RecordsInFile(),
                                                    s_.recordsToSkip, s_.recordsToLoad, s_.recordCountSource);
        // Errors are shown from the start and stop being shown only once the shown limit is passed
        // below.
        EngineTestAccess::ShowingErrors(e_) = true;
        // All four counters are cleared, because the engine's own check already filled them and
        // the test reads them back after this walk.
        EngineTestAccess::WalkCounts(e_).faults = EngineTestAccess::WalkCounts(e_).faultyRecords =
            EngineTestAccess::WalkCounts(e_).overAcceptedCode =
                EngineTestAccess::WalkCounts(e_).deletedLeftOut = 0;
        // Both ends of the span are inclusive.
        for (std::int32_t k = range.First; k <= range.Last; ++k) {
            EngineTestAccess::RecordFindings(e_).faults = 0;
            EngineTestAccess::RecordFindings(e_).worstCode = 0;
            // Tested before each record is read. With errorsAllowed 3, the record after the total
            // reaches 4 is not read: the "45" line is written and the walk returns. The "43" line
            // at the end is then never reached.
            if (EngineTestAccess::WalkCounts(e_).faults > s_.errorsAllowed) {
                EngineTestAccess::AddLine(e_, e_.Catalogue().OtherMsg("45"));
                return;
            }
            // Written once: showing is switched off here, so later records are still checked and
            // counted but add no lines.
            if (EngineTestAccess::WalkCounts(e_).faults > s_.errorsShown &&
                EngineTestAccess::ShowingErrors(e_)) {
                EngineTestAccess::AddLine(e_, e_.Catalogue().OtherMsg("47"));
                EngineTestAccess::ShowingErrors(e_) = false;
            }
            Record(k);
        }
        // Reached only when the loop ran to its end, and only when the span stopped short of the
        // header's record count.
        if (range.Last < e_.Header().RecCount) EngineTestAccess::AddLine(e_, e_.Catalogue().OtherMsg("43"));
    }

private:
    // Reads field 1 first so the current record is loaded, letting its first byte, the deletion
    // flag, be judged before any field.
    void Record(std::int32_t k) {
        EngineTestAccess::RecordFindings(e_).headLinePending = true;
        reader_.ReadField(1, k);
        const unsigned char first = static_cast<unsigned char>(reader_.CurRecord().at(0));
        // A flag is faulty only when flag checks are on and the byte is neither space nor star.
        const bool faulty = s_.checkDeletionFlags && first != ' ' && first != '*';
        // A faulty flag counts as live or deleted according to faultyDeletionFlagLive. Recovery
        // then turns a deleted record live, and only a record still deleted is counted as left
        // out. The effective flag feeds nothing else here.
        char effective = faulty ? (s_.faultyDeletionFlagLive ? ' ' : '*') : static_cast<char>(first);
        if (effective == '*' && s_.recoverDeletedRecords) effective = ' ';
        if (effective == '*' && s_.leaveOutDeletedRecords) ++EngineTestAccess::WalkCounts(e_).deletedLeftOut;

        for (int i = 1; i <= static_cast<int>(e_.FieldTable().size()); ++i) {
            reader_.ReadField(i, k);
            // A faulty flag's head line is written once per record, before the first field's
            // findings. It adds a fault to the walk total only, not to the record's own faults or
            // worst code, and only while errors are shown.
            if (EngineTestAccess::RecordFindings(e_).headLinePending && faulty &&
                EngineTestAccess::ShowingErrors(e_)) {
                EngineTestAccess::AddLine(e_,
                                          e_.Catalogue().OtherMsg("7", "Other", std::to_string(k)) +
                                              e_.Catalogue().OtherMsg("27", "Other", std::to_string(first)));
                ++EngineTestAccess::WalkCounts(e_).faults;
                EngineTestAccess::RecordFindings(e_).headLinePending = false;
            }
            Field(i, k);
        }
        // A record with any code above 0 counts as faulty. If its worst code exceeds
        // highestKeptCode, it also counts as over the accepted code.
        if (EngineTestAccess::RecordFindings(e_).worstCode > 0) {
            ++EngineTestAccess::WalkCounts(e_).faultyRecords;
            if (EngineTestAccess::RecordFindings(e_).worstCode > s_.highestKeptCode)
                ++EngineTestAccess::WalkCounts(e_).overAcceptedCode;
        }
        // The summary is written only while the total has not passed errorsShown. It is tested
        // against the count itself, not the showing switch: with errorsShown 5 and a total of 6
        // after this record, no summary is written.
        if (EngineTestAccess::RecordFindings(e_).faults > 0 &&
            s_.errorsShown >= EngineTestAccess::WalkCounts(e_).faults) {
            std::string line =
                e_.Catalogue().OtherMsgInt("51", "Other", EngineTestAccess::RecordFindings(e_).faults);
            line += e_.Catalogue().OtherMsgInt("52", "Other", EngineTestAccess::RecordFindings(e_).worstCode);
            if (EngineTestAccess::RecordFindings(e_).worstCode > s_.highestKeptCode)
                line += e_.Catalogue().OtherMsgInt("53", "Other", s_.highestKeptCode);
            EngineTestAccess::AddLine(e_, line);
        }
    }

    // Applies each type's gate as stated and hands only gated values to the engine's check. The
    // value read is the one ReadField left current.
    void Field(int i, std::int32_t k) {
        const FieldEntry& field = e_.Field(i);
        const std::string& v = reader_.CurValue();
        const bool hex = s_.showHexValues;
        switch (field.Type) {
            case 'C':
                // A character field is checked only if a NUL is present with NUL checks on, or any
                // byte below 0x20 is present with control checks on.
                if ((s_.checkNulCharacters && v.find('\0') != std::string::npos) ||
                    (s_.checkControlCharacters && std::any_of(v.begin(), v.end(), [](char c) {
                         return static_cast<unsigned char>(c) < 0x20;
                     })))
                    Count(checks_.CheckCharField(i, hex), k);
                return;
            case 'D':
                // A date goes to its check whenever any of the four date settings is on, whatever
                // its value.
                if (s_.checkEmptyDates || s_.checkDateErrors || s_.checkDatesBelowLimit ||
                    s_.checkDatesAboveLimit)
                    Count(checks_.CheckDateField(i, hex), k);
                return;
            case 'L':
                // Only a byte outside " ?FNTY" sends a logical field to its check, so a lower-case
                // "t" is checked.
                if (s_.checkLogicals && v.find_first_not_of(" ?FNTY") != std::string::npos)
                    Count(checks_.CheckLogicField(i, hex), k);
                return;
            case 'N': {
                if (!s_.checkNumberErrors && !s_.checkDecimalPlaces && !s_.checkEmptyNumbers) return;
                const int numberClass = ClassifyNumber(v, field.Decimals);
                if (numberClass == NumValid) return;
                // With alignNumbers every class other than NumValid is checked. Without it, blanks
                // need checkEmptyNumbers and the four decimal shapes need checkDecimalPlaces.
                // Other classes are checked once any of the three number settings is on.
                if (!s_.alignNumbers) {
                    if (numberClass == NumBlank && !s_.checkEmptyNumbers) return;
                    const bool decimalShape = numberClass == NumLeftAligned ||
                                              numberClass == NumTrailNoPoint ||
                                              numberClass == NumPointMisplaced || numberClass == NumNoPoint;
                    if (decimalShape && !s_.checkDecimalPlaces) return;
                }
                Count(checks_.CheckNumberField(i, numberClass, hex), k);
                return;
            }
            // M, F and any other type are never checked.
            default:
                return;
        }
    }

    // A finding adds its line, preceded once per record by the head line, only while errors are
    // shown. The fault is counted from the code alone, so a finding with code 0 adds a line but no
    // fault.
    void Count(const CheckResult& r, std::int32_t k) {
        if (r.Finding && EngineTestAccess::ShowingErrors(e_)) {
            if (EngineTestAccess::RecordFindings(e_).headLinePending) {
                EngineTestAccess::AddLine(e_, checks_.RecordHeadLine(k, reader_.RecDeleted()));
                EngineTestAccess::RecordFindings(e_).headLinePending = false;
            }
            EngineTestAccess::AddLine(e_, r.ReportLine);
        }
        if (r.Code > 0) {
            ++EngineTestAccess::RecordFindings(e_).faults;
            ++EngineTestAccess::WalkCounts(e_).faults;
            EngineTestAccess::RecordFindings(e_).worstCode =
                std::max(EngineTestAccess::RecordFindings(e_).worstCode, r.Code);
        }
    }

    Engine& e_;
    const PassSettings& s_;
    RecordReader& reader_;
    FieldChecks& checks_;
};

// Every run draws the same keys in the same order: 15 Y/N flags at even odds, ten codes, limits,
// span, date limits and one deletion mode. This keeps a seed's settings reproducible.
SetupKeys RandomSettings(RandomTable& random) {
    SetupKeys setup;
    for (const char* flag :
         {"ChkDtNull", "ChkDtErr", "ChkDtLess", "ChkDtMore", "ChkNmErr", "ChkDcErr", "ChkNmErr2", "ChkChrEr",
          "ChkChrEr2", "ChkLgcEr", "ChkFrstEr", "IndRezInHex", "InfFmtNum", "AfSuplMsg", "IndDelInSp"})
        setup.push_back({flag, random.Chance(50) ? "Y" : "N"});
    for (const char* code : {"ErCdDtNull", "ErInDate", "DtIsLess", "DtIsMore", "ErInNum", "ErInNum2",
                             "ErInChar", "ErInChar2", "ErInLgc", "NrMaxAcEr"})
        setup.push_back({code, std::to_string(random.Below(10))});
    // 100000 exceeds any table built here (at most 159 records), so neither limit is reached then.
    setup.push_back({"NrToShowErr", random.Pick(std::vector<std::string>{"0", "5", "40", "100000"})});
    // "100000" appears twice, so half the runs are never stopped by the allowed limit.
    setup.push_back({"NrToAllowErr", random.Pick(std::vector<std::string>{"3", "60", "100000", "100000"})});
    // Skipping 7 records or loading only 50 gives spans that start late or end before the header's
    // count.
    setup.push_back({"NrLogRecSkip", random.Pick(std::vector<std::string>{"0", "0", "7"})});
    setup.push_back({"NrLogRecLoad", random.Pick(std::vector<std::string>{"All", "All", "50"})});
    setup.push_back({"FrmDatIncl", random.Pick(std::vector<std::string>{"", "NULL", "19000101"})});
    // In 15% of runs the lower date limit is set later than the upper one.
    const bool crossed = random.Chance(15);  // a lower limit later than the upper one
    setup.push_back({"DateLess", crossed ? "01.01.2011" : "01.01.1990"});
    setup.push_back({"DateMore", crossed ? "31.12.1989" : "31.12.2010"});
    // Exactly one of the three deletion modes is set to Y.
    const char* mode = random.Pick(std::vector<const char*>{"InclRDel", "ExclDelRec", "RestDelRec"});
    for (const char* key : {"InclRDel", "ExclDelRec", "RestDelRec"})
        setup.push_back({key, std::string(key) == mode ? "Y" : "N"});
    return setup;
}

struct Outcome {
    Lines walk;  // from the first line after the header block up to the closing "END"
    long long errTotal, recsWithErr, recsOverMax, delRecs;
};

// Pairs the given lines with the counters of the engine's last pass result.
Outcome Counters(const Engine& e, Lines walk) {
    const WalkRecordCounts counts = e.LastPassResult().records;
    return {std::move(walk), counts.faults, counts.faultyRecords, counts.overAcceptedCode,
            counts.deletedLeftOut};
}

// A random table under random settings. Now and then its records are shorter or longer than the
// fields describe, with the header's length trusted: padding on every read, or a supplementary
// character field over the extra bytes.
struct RandomCase {
    DbfBuilder table;
    SetupKeys setup;
};

// Names the fields F1, F2, ... in order. One run in six shortens the record length, one in six
// lengthens it, and the rest keep the computed length.
RandomCase MakeRandomCase(RandomTable& random) {
    RandomCase c;
    DbfBuilder& table = c.table;
    const std::vector<FieldShape> fields = random.Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        table.field("F" + std::to_string(i + 1), fields[i].type, fields[i].length, fields[i].decimals);
    c.setup = RandomSettings(random);
    const int computed = table.computedRecordLength();
    int recordLength = computed;
    const int shape = random.Below(6);
    // The record is shortened by 1 up to min(3, computed-2) bytes. Two fields of one byte plus the
    // flag make computed at least 3, so Below always gets a positive bound; computed 12 gives
    // lengths 9 to 11.
    if (shape == 0) recordLength = computed - 1 - random.Below(std::min(3, computed - 2));
    // The record is lengthened by 1 to 6 bytes.
    if (shape == 1) recordLength = computed + 1 + random.Below(6);
    // A length other than the computed one is written into the header, and three setup keys are
    // added for trusting it and for the extra field.
    if (recordLength != computed) {
        table.recordLength(static_cast<std::uint16_t>(recordLength));
        c.setup.push_back({"LngIsCorInHdr", "Y"});
        c.setup.push_back({"CreateNewFld", "Y"});
        c.setup.push_back({"NmFldSuplim", "EXTRA"});
    }
    // Each table holds 80 to 159 records.
    const int count = 80 + random.Below(80);
    for (int k = 0; k < count; ++k) {
        std::string record = random.Record(fields);
        // The extra bytes are drawn from a five-byte alphabet built with an explicit length, so
        // its NUL is kept.
        if (recordLength > computed)
            record +=
                random.Bytes(static_cast<std::size_t>(recordLength - computed), std::string("ab \x01\0", 5));
        // Cuts shortened records to the header's length; other records are already exactly that
        // long.
        record.resize(static_cast<std::size_t>(recordLength), ' ');
        table.rawRecord(record);
    }
    return c;
}

// Seeds 1 to 60. The engine's own check and the reference walk run on the same engine, and its
// lines after the header block and its counters are compared.
TEST(DataCheckShortcuts, SameReportAndCountersAsTheFullWalk) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        RandomTable random(seed);
        RandomCase c = MakeRandomCase(random);
        const DbfBuilder& table = c.table;
        const SetupKeys& setup = c.setup;

        EngineInTempDir t;
        // The drawn settings are written to an ini file in the temp directory and loaded from it.
        ReportSettings(setup, t.dir.path()).writeTo(t.dir.file("Tabrelo.ini"));
        Engine& e = t.engine;
        e.IniFileName = t.dir.file("Tabrelo.ini");
        e.LoadSettings(e.IniFileName);
        ASSERT_TRUE(t.open(table));
        ChangeOutputs(e, [&](EngineOutputs& o) {
            o.MsgInRichEdit = true;
            o.ClearRichEdit = true;
        });

        e.CheckData();
        // A fatal header leaves no walk to compare.
        ASSERT_FALSE(e.Header().HdrFatal) << "seed " << seed;
        // Copied now, because CheckHeader rewrites the sink.
        const Lines checked = t.sink.lines;
        Outcome shortcut = Counters(e, {});

        // With ClearRichEdit set, the sink afterwards holds just the header block. Its size is
        // used as the length of that block at the front of checked.
        e.CheckHeader(OpDataCheck);  // the same header block, and the reader's state afresh
        const auto walkStart = checked.begin() + static_cast<std::ptrdiff_t>(t.sink.lines.size());
        // Keeps walkStart inside checked.
        ASSERT_GE(checked.size(), t.sink.lines.size());
        // The walk's lines end at the first "END", or at the end of checked if there is none.
        shortcut.walk.assign(walkStart, std::find(walkStart, checked.end(), "END"));

        // Cleared so the sink holds only the reference walk's lines, which include no header block
        // and no "END".
        t.sink.lines.clear();
        ReferenceWalk(e).Run();
        const Outcome reference = Counters(e, t.sink.lines);

        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(shortcut.walk, reference.walk);
        EXPECT_EQ(shortcut.errTotal, reference.errTotal);
        EXPECT_EQ(shortcut.recsWithErr, reference.recsWithErr);
        EXPECT_EQ(shortcut.recsOverMax, reference.recsOverMax);
        EXPECT_EQ(shortcut.delRecs, reference.delRecs);
    }
}

// What a repair leaves behind, with the run's time stamp taken out of the report lines.
struct RepairOutcome {
    Lines lines;
    std::string repaired, rejected;
    long long errTotal, recsWithErr, recsOverMax, delRecs, written, rejectedCount;
};

// A fresh RepairRun per call, so the two runs share no engine or files. The shortcut switch is set
// on the checks before the repair starts.
RepairOutcome RunRepair(const RandomCase& c, bool noShortcuts) {
    repair_test::RepairRun run;
    EngineTestAccess::Checks(run.engine).SetNoShortcuts(noShortcuts);
    Lines lines = run.repair(c.table.bytes(), c.setup);
    const Engine& e = run.engine;
    const PassResult result = e.LastPassResult();
    // Every occurrence of the run's stamp is replaced, so two runs made at different moments give
    // equal lines.
    for (std::string& line : lines) {
        for (std::size_t at = line.find(run.stamp()); at != std::string::npos; at = line.find(run.stamp()))
            line.replace(at, run.stamp().size(), "_STAMP");
    }
    // An empty path, such as when no rejected-records file was written, reads as an empty string.
    const auto read = [](const std::string& path) {
        return path.empty() ? std::string() : TempDir::read(path);
    };
    return {std::move(lines),
            read(e.RepairTarget()),
            read(result.repair.rejectPath),
            result.records.faults,
            result.records.faultyRecords,
            result.records.overAcceptedCode,
            result.records.deletedLeftOut,
            result.repair.written,
            result.repair.rejected};
}

// Seeds 101 to 140. The same case, with the same added key, is repaired once with shortcuts and
// once without, and every output is compared.
TEST(RepairShortcuts, SameFilesReportAndCountersAsThePathWithoutShortcuts) {
    for (unsigned seed = 101; seed <= 140; ++seed) {
        RandomTable random(seed);
        RandomCase c = MakeRandomCase(random);
        c.setup.push_back({"SetLastUpd", "N"});
        const RepairOutcome fast = RunRepair(c, false);
        const RepairOutcome full = RunRepair(c, true);

        SCOPED_TRACE("seed " + std::to_string(seed));
        // Guards against two empty files comparing equal when nothing was written.
        ASSERT_FALSE(fast.repaired.empty()) << "the repair wrote its file";
        EXPECT_EQ(fast.repaired, full.repaired);
        EXPECT_EQ(fast.rejected, full.rejected);
        EXPECT_EQ(fast.lines, full.lines);
        EXPECT_EQ(fast.errTotal, full.errTotal);
        EXPECT_EQ(fast.recsWithErr, full.recsWithErr);
        EXPECT_EQ(fast.recsOverMax, full.recsOverMax);
        EXPECT_EQ(fast.delRecs, full.delRecs);
        EXPECT_EQ(fast.written, full.written);
        EXPECT_EQ(fast.rejectedCount, full.rejectedCount);
    }
}

}  // namespace
}  // namespace tabrelo
