// The memo pointer check: pointers of both layouts read, judged against .FPT and .DBT files on
// disk (sound, past the end, cut short, inside the header, no memo file), reported, and repaired
// to the empty pointer; a settings file without the key leaves everything as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "RepairFixture.h"
#include "engine/MemoFile.h"
#include "engine/ValueHelpers.h"
#include "support/EngineTestAccess.h"
#include "support/MemoryFileSystem.h"

namespace tabrelo {
namespace {

using data_test::FieldLine;
using data_test::Head;
using repair_test::Lines;
using repair_test::RepairRun;
using repair_test::SetupKeys;

using namespace std::string_literals;

TEST(MemoPointer, BothLayoutsAreRead) {
    struct Case {
        std::string bytes;
        bool binary;
        bool empty, number;
        std::uint64_t block;
    };
    const Case cases[] = {
        {"         7", false, false, true, 7},
        {"7         ", false, false, true, 7},
        {"0000000012", false, false, true, 12},
        {"          ", false, true, true, 0},
        {"0000000000", false, true, true, 0},
        {"9999999999", false, false, true, 9999999999ULL},
        {"   1 2    ", false, false, false, 0},
        {"12a       ", false, false, false, 0},
        {std::string(10, '\0'), false, false, false, 0},
        {"\x07\x00\x00\x00"s, true, false, true, 7},
        {"\x00\x01\x00\x00"s, true, false, true, 256},
        {"\x00\x00\x00\x00"s, true, true, true, 0},
        {"\xff\xff\xff\xff"s, true, false, true, 0xFFFFFFFFULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const MemoPointer p = ParseMemoPointer(c.bytes, c.binary);
        EXPECT_EQ(p.Empty, c.empty);
        EXPECT_EQ(p.Number, c.number);
        if (c.number) {
            EXPECT_EQ(p.Block, c.block);
        }
    }
}

std::string BigEndian(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// An .FPT file of block size 64: the 512-byte header, then one text memo per entry, each in as
// many blocks as it needs. Block numbers of the memos: 8, then onwards.
std::string Fpt(const std::vector<std::string>& memos) {
    const std::size_t blockSize = 64;
    std::string file(512, '\0');
    file.replace(6, 2, BigEndian(blockSize, 2));
    for (const std::string& memo : memos) {
        std::string block = BigEndian(1, 4) + BigEndian(static_cast<std::uint32_t>(memo.size()), 4) + memo;
        block.resize((block.size() + blockSize - 1) / blockSize * blockSize, '\0');
        file += block;
    }
    file.replace(0, 4, BigEndian(static_cast<std::uint32_t>(file.size() / blockSize), 4));
    return file;
}

std::string WithoutBlockSize(std::string fpt) {
    fpt[6] = fpt[7] = '\0';
    return fpt;
}

// The value and replacement columns of a report line show control bytes as the log pane does.
std::string Shown(const std::string& bytes) { return TranslateBytes(bytes, DisplayTable()); }

// A .DBT file: the 512-byte header, then one 512-byte block per memo (block numbers 1, 2, ...).
std::string Dbt(const std::vector<std::string>& memos) {
    std::string file(512, '\0');
    for (const std::string& memo : memos) {
        std::string block = memo + "\x1a\x1a";
        block.resize(512, '\0');
        file += block;
    }
    return file;
}

std::string Binary(std::uint32_t block) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((block >> (8 * i)) & 0xFF);
    return out;
}

// Visual FoxPro table with one memo field (4-byte pointers) and a name.
std::string VfpTable(const std::vector<std::uint32_t>& pointers) {
    DbfBuilder b;
    b.version(0x30).field("NAME", 'C', 3).field("NOTES", 'M', 4);
    for (std::uint32_t p : pointers) b.rawRecord(" Ann" + Binary(p));
    return b.build();
}

// dBASE III table with one memo field (10-character pointers).
std::string PlainTable(const std::vector<std::string>& pointers) {
    DbfBuilder b;
    b.version(0x83).field("NAME", 'C', 3).field("NOTES", 'M', 10);
    for (const std::string& p : pointers) b.record({"Ann", p});
    return b.build();
}

const SetupKeys MemoOn = {{"ChkMemoEr", "Y"}, {"ErInMemo", "3"}};

struct MemoRun : RepairRun {
    void memo(const std::string& extension, const std::string& bytes) const {
        WriteFile(dataDir + "/T" + extension, bytes);
    }
    Lines check(const std::string& table, const SetupKeys& setup) {
        writeSettings(setup);
        writeTable(table);
        sink.lines.clear();
        engine.IniFileName = dir.file("Tabrelo.ini");
        engine.LoadSettings(engine.IniFileName);
        engine.OpenDbf(this->table());
        ChangeOutputs(engine, [&](EngineOutputs& o) {
            o.ParsCmpG = &sink;
            o.MsgInRichEdit = true;
        });
        engine.CheckData();
        engine.CloseDbf();
        return sink.lines;
    }
    // The report lines of the faulty fields, each with the record's head line before it.
    Lines findings() const {
        Lines out;
        for (const std::string& line : sink.lines)
            if (line.rfind("REC ", 0) == 0 || line.rfind("F  2:", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST(MemoCheck, VisualFoxProPointersAgainstAnFptFile) {
    // Memos in blocks 8 ("first", one block) and 9 (100 bytes: blocks 9 to 10).
    const std::string fpt = Fpt({"first", std::string(100, 'x')});
    std::string cut = fpt.substr(0, fpt.size() - 40);  // the second memo loses its end
    struct Case {
        const char* name;
        std::string memo;  // empty: no memo file
        std::vector<std::uint32_t> pointers;
        Lines findings;
    };
    const std::string none = Shown(std::string(4, '\0'));
    const auto line = [&](std::uint32_t block, const std::string& why) {
        return FieldLine(2, Shown(Binary(block)), " MEMO 3 NEW[" + none + "]" + why);
    };
    const Case cases[] = {
        {"sound and empty pointers", fpt, {8, 0, 9}, {}},
        {"past the end",
         fpt,
         {8, 11, 4000000000U},
         {Head(2), line(11, " PASTEND 11"), Head(3), line(4000000000U, " PASTEND 4000000000")}},
        {"inside the header",
         fpt,
         {1, 7},
         {Head(1), line(1, " INHEADER 1"), Head(2), line(7, " INHEADER 7")}},
        {"memo file cut short", cut, {8, 9}, {Head(2), line(9, " CUT 9")}},
        {"no memo file: the pointers are kept", "", {8, 0, 4000000000U}, {}},
        {"no block size", WithoutBlockSize(fpt), {8}, {Head(1), line(8, " NOSIZE 8")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoRun r;
        if (!c.memo.empty()) r.memo(".FPT", c.memo);
        const Lines lines = r.check(VfpTable(c.pointers), MemoOn);
        EXPECT_EQ(r.findings(), c.findings);
        EXPECT_EQ(r.engine.LastPassResult().records.faults, static_cast<long long>(c.findings.size() / 2));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "MEMO UNCHECKED"), c.memo.empty() ? 1 : 0);
    }
}

// A memo field 4 bytes wide holds a binary block number whatever the header's layout: a Visual
// FoxPro version byte over a plain-size header (read as plain) and a plain byte alike.
TEST(MemoCheck, FourBytePointersAreBinaryUnderAnyLayout) {
    const std::string fpt = Fpt({"first", std::string(100, 'x')});
    const std::string none = Shown(std::string(4, '\0'));
    for (const std::uint8_t version : {std::uint8_t{0x30}, std::uint8_t{0xF5}}) {
        SCOPED_TRACE(static_cast<int>(version));
        DbfBuilder b;
        b.version(version).backlink(false).field("NAME", 'C', 3).field("NOTES", 'M', 4);
        for (std::uint32_t p : {8U, 0U, 9U, 11U}) b.rawRecord(" Ann" + Binary(p));
        MemoRun r;
        r.memo(".FPT", fpt);
        r.check(b.build(), MemoOn);
        EXPECT_FALSE(r.engine.Header().IsVfp);
        EXPECT_EQ(r.findings(),
                  (Lines{Head(4), FieldLine(2, Shown(Binary(11)), " MEMO 3 NEW[" + none + "] PASTEND 11")}));

        r.repair(b.build(), MemoOn);
        EXPECT_EQ(r.repaired().records(), (std::vector<std::string>{" Ann" + Binary(8), " Ann" + Binary(0),
                                                                    " Ann" + Binary(9), " Ann" + Binary(0)}));
    }
}

// Block headers are read through a window: in any order of pointers (ascending, descending,
// scattered, across window ends) each block is judged as if read on its own. 300 blocks of 64
// bytes (several windows); memos of one to four blocks, some announcing more than the file holds;
// the last block header cut in half by the end of the file.
TEST(MemoCheck, FptBlocksJudgedAlikeInAnyOrder) {
    constexpr std::uint64_t BlockSize = 64, Blocks = 300, FirstBlock = 512 / BlockSize;
    std::string fpt(512 + Blocks * BlockSize, '\0');
    fpt[7] = static_cast<char>(BlockSize);
    std::vector<std::uint64_t> lengths(FirstBlock + Blocks, 0);
    for (std::uint64_t b = FirstBlock; b < FirstBlock + Blocks; ++b) {
        // Up to four blocks; every seventh announces more than the whole file.
        lengths[b] = b % 7 == 0 ? 1000000 : (b * 37) % 200;
        for (int i = 0; i < 4; ++i)
            fpt[b * BlockSize + 4 + static_cast<std::uint64_t>(i)] =
                static_cast<char>(lengths[b] >> (8 * (3 - i)));
    }
    fpt.resize(fpt.size() - BlockSize + 4);  // the last block header is cut in half
    const std::uint64_t size = fpt.size();
    const auto expected = [&](std::uint64_t block) {
        const std::uint64_t offset = block * BlockSize;
        if (offset < 512) return MemoFault::InHeader;
        if (offset >= size) return MemoFault::PastEnd;
        if (offset + 8 > size || offset + 8 + lengths[block] > size) return MemoFault::CutShort;
        return MemoFault::None;
    };
    std::vector<std::uint64_t> ascending;
    for (std::uint64_t b = 1; b < FirstBlock + Blocks + 2; ++b) ascending.push_back(b);
    std::vector<std::uint64_t> descending(ascending.rbegin(), ascending.rend());
    std::vector<std::uint64_t> scattered = ascending;
    std::mt19937 shuffle(12);
    std::shuffle(scattered.begin(), scattered.end(), shuffle);
    for (const auto& [name, order] : {std::pair{"ascending", ascending}, std::pair{"descending", descending},
                                      std::pair{"scattered", scattered}}) {
        SCOPED_TRACE(name);
        MemoryFileSystem fs;
        fs.put("/d/T.FPT", fpt);
        std::unique_ptr<MemoFile> memo = MemoFile::Find(fs, "/d/T.DBF", 0x30);
        ASSERT_TRUE(memo->Found());
        int faults = 0;
        for (const std::uint64_t block : order) {
            MemoPointer pointer;
            pointer.Empty = false;
            pointer.Block = block;
            EXPECT_EQ(memo->Judge(pointer), expected(block)) << "block " << block;
            faults += memo->Judge(pointer) == MemoFault::None ? 0 : 1;
        }
        EXPECT_GT(faults, 50);  // the cases are not all sound
    }
}

TEST(MemoCheck, PlainPointersAgainstADbtFile) {
    const std::string dbt = Dbt({"one", "two"});  // blocks 1 and 2
    const std::string blank(10, ' ');
    const auto line = [&](const std::string& pointer, const std::string& why) {
        return FieldLine(2, pointer, " MEMO 3 NEW[" + blank + "]" + why);
    };
    MemoRun r;
    r.memo(".dbt", dbt);
    r.check(PlainTable({"         1", "2", "", "         3", "0", "1x"}), MemoOn);
    EXPECT_EQ(r.findings(), (Lines{Head(4), line("         3", " PASTEND 3"), Head(6), line("1x", " NAN")}));
}

TEST(MemoCheck, OffWhenTheSettingsFileLacksTheKey) {
    for (const SetupKeys& setup : {SetupKeys{}, SetupKeys{{"ChkMemoEr", "N"}, {"ErInMemo", "3"}}}) {
        MemoRun r;
        r.check(VfpTable({99}), setup);
        EXPECT_EQ(r.engine.LastPassResult().records.faults, 0);
        EXPECT_EQ(r.findings(), Lines{});
    }
}

TEST(MemoCheck, RepairWritesTheEmptyPointerAndCountsIt) {
    const std::string fpt = Fpt({"first"});
    MemoRun vfp;
    vfp.memo(".FPT", fpt);
    vfp.repair(VfpTable({8, 50, 0}), MemoOn);
    EXPECT_EQ(vfp.engine.LastPassResult().records.faults, 1);
    EXPECT_EQ(vfp.engine.LastPassResult().records.faultyRecords, 1);
    EXPECT_EQ(vfp.repaired().records(),
              (std::vector<std::string>{" Ann" + Binary(8), " Ann" + Binary(0), " Ann" + Binary(0)}));

    // No memo file at all: every pointer that is a number stays, as the memo file may turn up
    // again; one line says they went unchecked. A pointer that is no number goes all the same.
    MemoRun plain;
    const Lines lines = plain.repair(PlainTable({"         1", "", "  2", "1x"}), MemoOn);
    EXPECT_EQ(plain.engine.LastPassResult().records.faults, 1);
    const auto record = [](std::string pointer) {
        pointer.resize(10, ' ');
        return " Ann" + pointer;
    };
    EXPECT_EQ(plain.repaired().records(),
              (std::vector<std::string>{record("         1"), record(""), record("  2"), record("")}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "MEMO UNCHECKED"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "MEMO MISSING"), 1);
}

// The record display lists a faulty pointer with its reason and makes the record a faulty one.
TEST(MemoCheck, RecordDisplayShowsAFaultyPointer) {
    MemoRun r;
    r.memo(".FPT", Fpt({"first"}));
    r.writeSettings({{"ChkMemoEr", "Y"}, {"ErInMemo", "3"}, {"NrShowRecord", "2"}});
    r.writeTable(VfpTable({8, 12}));
    r.engine.IniFileName = r.dir.file("Tabrelo.ini");
    r.engine.LoadSettings(r.engine.IniFileName);
    r.engine.OpenDbf(r.table());
    ChangeOutputs(r.engine, [&](EngineOutputs& o) {
        o.ParsCmpG = &r.sink;
        o.MsgInRichEdit = true;
    });
    r.engine.ShowRecord();
    EXPECT_TRUE(r.engine.LastPassResult().shownRecordFaulty);
    bool listed = false;
    for (const std::string& line : r.sink.lines)
        listed = listed || line.find(" PASTEND 12") != std::string::npos;
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace tabrelo
