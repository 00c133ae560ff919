// The memo file's own structure: .FPT block types and lengths, the header's next free block, blocks
// shared by two records or overlapping, .DBT end marks and dBASE IV block headers; each fault one
// report line with its own code. The repair then writes a rebuilt memo file beside each table file
// (every readable memo once, in record order, pointers renumbered, blocks no record points at
// left out); without faults, or without the key, the memo file is copied as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "RepairFixture.h"
#include "engine/MemoFile.h"
#include "engine/MemoStructure.h"
#include "engine/ValueHelpers.h"
#include "support/MemoryFileSystem.h"

namespace tabrelo {
namespace {

using data_test::FieldLine;
using data_test::Head;
using repair_test::Lines;
using repair_test::RepairRun;
using repair_test::SetupKeys;

using namespace std::string_literals;

const SetupKeys PointersOnly = {{"ChkMemoEr", "Y"}, {"ErInMemo", "3"}};
const SetupKeys StructureOn = {
    {"ChkMemoEr", "Y"}, {"ErInMemo", "3"}, {"ChkMemoFile", "Y"}, {"ErInMemoFile", "5"}};

std::string BigEndian(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

std::string LittleEndian(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// An .FPT file of 64-byte blocks, built block by block; memo blocks start at 8.
struct FptFile {
    std::string bytes = std::string(512, '\0');
    FptFile() { bytes.replace(6, 2, BigEndian(64, 2)); }
    // A memo of `type` announcing `length` (the text's own by default); its first block number.
    std::uint64_t add(const std::string& text, std::uint32_t type = 1, std::int64_t length = -1) {
        const std::uint64_t block = bytes.size() / 64;
        std::string memo = BigEndian(type, 4) +
                           BigEndian(length < 0 ? text.size() : static_cast<std::uint64_t>(length), 4) + text;
        memo.resize((memo.size() + 63) / 64 * 64, '\0');
        bytes += memo;
        return block;
    }
    // The header's next free block: the end of the file unless given.
    std::string build(std::int64_t nextFree = -1) const {
        std::string out = bytes;
        out.replace(0, 4,
                    BigEndian(nextFree < 0 ? out.size() / 64 : static_cast<std::uint64_t>(nextFree), 4));
        return out;
    }
};

// Visual FoxPro table: a name and a memo field of 4-byte pointers.
std::string VfpTable(const std::vector<std::uint64_t>& pointers) {
    DbfBuilder b;
    b.version(0x30).field("NAME", 'C', 3).field("NOTES", 'M', 4);
    for (std::uint64_t p : pointers) b.rawRecord(" Ann" + LittleEndian(p, 4));
    return b.build();
}

// dBASE table (III: 0x83, IV: 0x8B) with 10-character pointers.
std::string PlainTable(std::uint8_t version, const std::vector<std::uint64_t>& pointers) {
    DbfBuilder b;
    b.version(version).field("NAME", 'C', 3).field("NOTES", 'M', 10);
    for (std::uint64_t p : pointers) {
        std::string pointer = p == 0 ? "" : std::to_string(p);
        b.record({"Ann", std::string(10 - pointer.size(), ' ') + pointer});
    }
    return b.build();
}

std::string Shown(const std::string& bytes) { return TranslateBytes(bytes, DisplayTable()); }

struct MemoRun : RepairRun {
    void memo(const std::string& name, const std::string& bytes) const {
        WriteFile(dataDir + "/" + name, bytes);
    }
    Lines check(const std::string& table, const SetupKeys& setup) {
        writeSettings(setup);
        writeTable(table);
        sink.lines.clear();
        engine.LoadSettings(dir.file("Tabrelo.ini"));
        engine.OpenDbf(this->table());
        ChangeOutputs(engine, [&](EngineOutputs& o) {
            o.ParsCmpG = &sink;
            o.MsgInRichEdit = true;
        });
        engine.CheckData();
        engine.CloseDbf();
        return sink.lines;
    }
    // The head lines of faulty records, their memo lines and the memo header's line.
    Lines findings() const {
        Lines out;
        for (const std::string& line : sink.lines)
            if (line.rfind("REC ", 0) == 0 || line.rfind("F  2:", 0) == 0 || line.rfind("HEAD ", 0) == 0)
                out.push_back(line);
        return out;
    }
};

std::string Binary(std::uint64_t block) { return Shown(LittleEndian(block, 4)); }

TEST(MemoStructure, FptFaultsAreReportedWithTheirOwnCode) {
    FptFile sound;
    const std::uint64_t first = sound.add("first");                 // block 8
    const std::uint64_t second = sound.add(std::string(100, 'x'));  // blocks 9 and 10
    const std::string none = Shown(std::string(4, '\0'));
    const auto kept = [&](std::uint64_t block, const std::string& why) {
        return FieldLine(2, Binary(block), " MEMO 5 NEW[" + Binary(block) + "]" + why);
    };
    const auto emptied = [&](std::uint64_t block, const std::string& why) {
        return FieldLine(2, Binary(block), " MEMO 5 NEW[" + none + "]" + why);
    };

    FptFile typed = sound;
    const std::uint64_t picture = typed.add("pic", 0);
    const std::uint64_t wrongType = typed.add("odd", 7);
    FptFile huge = sound;
    const std::uint64_t impossible = huge.add("big", 1, 0xFFFFFFF0LL);
    FptFile overlapping;
    const std::uint64_t longFirst = overlapping.add("first", 1, 100);  // block 8 announcing blocks 8 and 9
    const std::uint64_t next = overlapping.add("next");                // block 9
    FptFile cut = sound;
    const std::uint64_t cutBlock = cut.add("the end is lost", 1, 300);  // 300 announced, 56 stored
    struct Case {
        const char* name;
        std::string memo;
        std::vector<std::uint64_t> pointers;
        Lines findings;
    };
    const std::vector<Case> cases = {
        {"sound", sound.build(), {first, 0, second}, {}},
        {"picture type is sound, an unknown type is no memo",
         typed.build(),
         {picture, wrongType},
         {Head(2), emptied(wrongType, " TYPE 12 7")}},
        {"impossible length",
         huge.build(),
         {first, impossible},
         {Head(2), emptied(impossible, " LENGTH 11 4294967280")}},
        {"length past the end of the file: the text there is kept",
         cut.build(),
         {cutBlock},
         {Head(1), kept(cutBlock, " CUTKEPT 11 56")}},
        {"two records at one block",
         sound.build(),
         {first, second, first},
         {Head(1), kept(first, " SHARED 8"), Head(3), kept(first, " SHARED 8")}},
        {"a memo running into the next one",
         overlapping.build(),
         {longFirst, next},
         {Head(1), kept(longFirst, " OVERLAP 8 9"), Head(2), kept(next, " OVERLAP 9 8")}},
        {"a memo past the header's next free block",
         sound.build(10),
         {first, second},
         {Head(2), kept(second, " PASTFREE 9 10")}},
        {"next free block past the end", sound.build(40), {first}, {"HEAD NEXTFREE 40 END 11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoRun r;
        r.memo("T.FPT", c.memo);
        r.check(VfpTable(c.pointers), StructureOn);
        EXPECT_EQ(r.findings(), c.findings);
        const long long pointerLines =
            std::count_if(c.findings.begin(), c.findings.end(),
                          [](const std::string& l) { return l.rfind("F  2:", 0) == 0; });
        EXPECT_EQ(r.engine.LastPassResult().records.faults, pointerLines);
    }
}

TEST(MemoStructure, DbtEndMarksAndBlockHeaders) {
    const auto blank = std::string(10, ' ');
    const auto line = [&](std::uint64_t block, bool keptPointer, const std::string& why) {
        const std::string pointer = std::string(9, ' ') + std::to_string(block);
        return FieldLine(2, pointer, " MEMO 5 NEW[" + (keptPointer ? pointer : blank) + "]" + why);
    };
    // dBASE III: block 1 ends with its mark, block 2 runs to the end of the file.
    std::string three(512, '\0');
    three.replace(0, 4, LittleEndian(3, 4));
    three += "one\x1A\x1A" + std::string(507, '\0') + "two without its mark";
    // dBASE IV: 512-byte blocks; block 1 sound, block 2 announces more than the file holds, block 3
    // has no block header, block 4 a length below the header's own 8 bytes.
    const auto dbaseFourBlock = [](const std::string& text, std::uint64_t length) {
        std::string block = "\xFF\xFF\x08\x00"s + LittleEndian(length, 4) + text;
        block.resize(512, '\0');
        return block;
    };
    std::string four(512, '\0');
    four.replace(0, 4, LittleEndian(5, 4));
    four.replace(20, 2, LittleEndian(512, 2));
    four += dbaseFourBlock("one", 11) + dbaseFourBlock("two", 5000) + std::string(512, 'z') +
            dbaseFourBlock("x", 3);
    struct Case {
        const char* name;
        std::uint8_t version;
        std::string memo;
        std::vector<std::uint64_t> pointers;
        Lines findings;
    };
    const std::vector<Case> cases = {
        {"dBASE III without the end mark", 0x83, three, {1, 2}, {Head(2), line(2, true, " NOMARK 2 20")}},
        {"dBASE IV lengths and block headers",
         0x8B,
         four,
         {1, 2, 3, 4},
         {Head(2), line(2, true, " CUTKEPT 2 1528"), Head(3), line(3, false, " HEAD 3"), Head(4),
          line(4, false, " LENGTH 4 3")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoRun r;
        r.memo("T.DBT", c.memo);
        r.check(PlainTable(c.version, c.pointers), StructureOn);
        EXPECT_EQ(r.findings(), c.findings);
    }
}

// A settings file without the key (or with it off) reports exactly what the pointer check alone
// reports, the pointer check's own faults (a memo cut by the end: its pointer emptied) included.
TEST(MemoStructure, OffWithoutTheKeyTheReportIsAsBefore) {
    FptFile fpt;
    const std::uint64_t first = fpt.add("first");
    const std::uint64_t cut = fpt.add("cut", 1, 400);
    const std::string table = VfpTable({first, first, cut, 77});
    Lines before;
    {
        MemoRun r;
        r.memo("T.FPT", fpt.build(3));
        before = r.check(table, PointersOnly);
    }
    SetupKeys off = PointersOnly;
    off.push_back({"ChkMemoFile", "N"});
    off.push_back({"ErInMemoFile", "5"});
    MemoRun r;
    r.memo("T.FPT", fpt.build(3));
    EXPECT_EQ(r.check(table, off), before);
    EXPECT_NE(std::find(before.begin(), before.end(),
                        FieldLine(2, Binary(cut), " MEMO 3 NEW[" + Shown(std::string(4, '\0')) + "] CUT 9")),
              before.end());
}

// Memos stored in any order are sound, every block taken by one of them.
TEST(MemoStructure, SoundMemosInAnyOrder) {
    FptFile fpt;
    std::vector<std::uint64_t> pointers;
    for (int i = 0; i < 400; ++i)
        pointers.push_back(fpt.add(std::string(static_cast<std::size_t>(i % 150), 'a')));
    std::reverse(pointers.begin(), pointers.end());
    MemoryFileSystem fs;
    fs.put("/d/T.FPT", fpt.build());
    std::unique_ptr<MemoStructure> memo = MemoStructure::Open(fs, "/d/T.FPT", 0x30);
    ASSERT_NE(memo, nullptr);
    for (const std::uint64_t p : pointers) {
        MemoPointer pointer;
        pointer.Empty = false;
        pointer.Block = p;
        memo->Note(pointer);
    }
    memo->Finish();
    EXPECT_FALSE(memo->FaultsFound());
    EXPECT_EQ(memo->OrphanBlocks(), 0u);
}

// --- The rebuilt memo file ---

// The memos of a rebuilt .FPT file, in the order the pointers of `records` name them.
std::vector<std::string> FptTexts(const std::string& fpt, const std::vector<std::uint64_t>& blocks) {
    const std::uint64_t blockSize =
        static_cast<unsigned char>(fpt[6]) << 8 | static_cast<unsigned char>(fpt[7]);
    std::vector<std::string> texts;
    for (const std::uint64_t b : blocks) {
        if (b == 0) {
            texts.push_back("<none>");
            continue;
        }
        const std::size_t at = b * blockSize;
        std::uint64_t length = 0;
        for (int i = 4; i < 8; ++i)
            length = length << 8 | static_cast<unsigned char>(fpt[at + static_cast<std::size_t>(i)]);
        texts.push_back(fpt.substr(at + 8, length));
    }
    return texts;
}

std::vector<std::uint64_t> PointersOf(const repair_test::TableView& table) {
    std::vector<std::uint64_t> blocks;
    for (const std::string& record : table.records()) {
        std::uint64_t b = 0;
        for (int i = 3; i >= 0; --i)
            b = b << 8 | static_cast<unsigned char>(record[4 + static_cast<std::size_t>(i)]);
        blocks.push_back(b);
    }
    return blocks;
}

TEST(MemoRebuild, FaultyFptIsRebuiltInRecordOrder) {
    FptFile fpt;
    const std::uint64_t orphan = fpt.add(std::string(70, 'o'));  // blocks 8, 9: no record points here
    const std::uint64_t first = fpt.add("first");                // 10
    const std::uint64_t odd = fpt.add("odd", 9);                 // 11: no memo
    const std::uint64_t second = fpt.add("second");              // 12
    const std::uint64_t cut = fpt.add("cut short", 1, 1000);     // 13: announced 1000, 56 there
    ASSERT_EQ(orphan, 8u);
    MemoRun r;
    r.memo("T.FPT", fpt.build());
    const Lines lines = r.repair(VfpTable({second, first, 0, odd, first, cut}), StructureOn);
    ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
    const repair_test::TableView repaired = r.repaired();
    const std::vector<std::uint64_t> pointers = PointersOf(repaired);
    // Record order: second, first, (none), (emptied), first again (the same copy), the cut memo.
    EXPECT_EQ(pointers, (std::vector<std::uint64_t>{8, 9, 0, 0, 9, 10}));
    const std::string rebuilt = TempDir::read(r.backupDir + "/T" + r.stamp() + ".FPT");
    std::string cutText = "cut short";
    cutText.resize(56, '\0');
    EXPECT_EQ(FptTexts(rebuilt, pointers),
              (std::vector<std::string>{"second", "first", "<none>", "<none>", "first", cutText}));
    EXPECT_EQ(rebuilt.substr(0, 4), BigEndian(11, 4)) << "the next free block follows the last memo";
    EXPECT_EQ(rebuilt.size(), 11u * 64);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "MEMO REBUILT 3"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "MEMO ORPHANS 2 128"), 1);
    EXPECT_EQ(TempDir::read(r.dataDir + "/T.FPT"), fpt.build()) << "the source stays as it was";
}

// Without faults in the structure (also with orphan blocks, which editing leaves behind) the memo
// file is copied byte for byte, with the key on or off.
TEST(MemoRebuild, SoundMemoFileIsCopiedAsItIs) {
    FptFile fpt;
    fpt.add("left behind by an edit");
    const std::uint64_t first = fpt.add("first");
    for (const SetupKeys* setup : {&StructureOn, &PointersOnly}) {
        MemoRun r;
        r.memo("T.FPT", fpt.build());
        const Lines lines = r.repair(VfpTable({first, 0}), *setup);
        EXPECT_EQ(TempDir::read(r.backupDir + "/T" + r.stamp() + ".FPT"), fpt.build());
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.rfind("MEMO REBUILT", 0) == 0; }),
                  0);
    }
}

// dBASE III: the text without its end mark is kept up to the end of the file and gets its mark in
// the rebuilt file; a repair in place puts the rebuilt memo file where the table's was (the
// original goes beside the backup).
TEST(MemoRebuild, DbaseThreeInPlace) {
    std::string dbt(512, '\0');
    dbt.replace(0, 4, LittleEndian(3, 4));
    dbt += "one\x1A\x1A" + std::string(507, '\0') + "two without its mark";
    MemoRun r;
    r.memo("T.DBT", dbt);
    SetupKeys setup = StructureOn;
    setup.push_back({"IndCreCopy", "Y"});
    r.repair(PlainTable(0x83, {2, 1}), setup);
    ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
    const std::string rebuilt = TempDir::read(r.dataDir + "/T.DBT");
    EXPECT_EQ(rebuilt.substr(0, 4), LittleEndian(3, 4));
    EXPECT_EQ(rebuilt.substr(512, 22), "two without its mark\x1A\x1A");
    EXPECT_EQ(rebuilt.substr(1024, 5), "one\x1A\x1A");
    EXPECT_EQ(TempDir::read(r.backupDir + "/T" + r.stamp() + ".DBT"), dbt);
    const repair_test::TableView table{TempDir::read(r.table())};
    EXPECT_EQ(table.record(1).substr(4), "         1");
    EXPECT_EQ(table.record(2).substr(4), "         2");
}

// A damaged dBASE IV header giving blocks of 2 bytes (found by the fuzz target): the rebuilt
// file's memos start behind the header's own fields, which stay whole.
TEST(MemoRebuild, TinyBlockSizeLeavesTheHeaderFieldsWhole) {
    std::string dbt(64, '\0');
    dbt.replace(0, 4, LittleEndian(40, 4));  // the next free block lies past the end: a header fault
    dbt.replace(20, 2, LittleEndian(2, 2));
    dbt += "\xFF\xFF\x08\x00"s + LittleEndian(11, 4) + "one";  // block 32
    MemoRun r;
    r.memo("T.DBT", dbt);
    r.repair(PlainTable(0x8B, {32}), StructureOn);
    ASSERT_FALSE(r.engine.LastPassResult().repair.failed);
    EXPECT_EQ(r.repaired().record(1).substr(4), "        16");
    const std::string rebuilt = TempDir::read(r.backupDir + "/T" + r.stamp() + ".DBT");
    EXPECT_EQ(rebuilt.substr(0, 4), LittleEndian(22, 4));
    EXPECT_EQ(rebuilt.substr(20, 2), LittleEndian(2, 2));
    EXPECT_EQ(rebuilt.substr(32, 11), "\xFF\xFF\x08\x00"s + LittleEndian(11, 4) + "one");
}

}  // namespace
}  // namespace tabrelo
