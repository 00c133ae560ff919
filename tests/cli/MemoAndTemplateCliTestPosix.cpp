// Through tabrelo-cli with the installed settings: the memo file's structure checked and the memo
// file rebuilt by the repair (off, or missing from the settings file, everything is as before), and
// a destroyed header rebuilt from a template table (`repair --template`), the results read back by
// dbfread (memos included) and GDAL.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "CliSettingsFolder.h"
#include "platform/Utf8Path.h"
#include "settings/IniFile.h"
#include "support/DbfBuilder.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

// Writes the low `bytes` bytes of v with the most significant byte first. For example,
// BigEndian(64, 2) gives the two bytes 0x00 0x40. The FoxPro memo header and block headers below
// use this order.
std::string BigEndian(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// Writes the low `bytes` bytes of v with the least significant byte first. For example,
// LittleEndian(8, 4) gives 08 00 00 00, the four-byte block number that a Visual FoxPro memo field
// holds.
std::string LittleEndian(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A Visual FoxPro table of names and notes, and its .FPT (64-byte blocks): "first" at 8, an
// orphan at 9, a block of unknown type at 10, "second" at 11, "cut" at 12 announcing more than the
// file holds. Records: first, second, first again (shared), the unknown block, the cut memo.
struct MemoTables {
    // The 512-byte header with a block size of 64 puts the first block at 512 / 64 = 8. The five
    // add calls therefore fill blocks 8 to 12 in turn.
    static std::string Fpt() {
        std::string file(512, '\0');
        file.replace(6, 2, BigEndian(64, 2));
        // Each block is a 4-byte type, a 4-byte stated length and the text, padded with NULs to
        // the next multiple of 64. For "first", 8 + 5 = 13 bytes becomes one 64-byte block. The
        // stated length need not match the text: "cut" states 500, but its block holds only 56
        // bytes after the header.
        const auto add = [&](std::uint32_t type, const std::string& text, std::uint32_t length) {
            std::string block = BigEndian(type, 4) + BigEndian(length, 4) + text;
            block.resize((block.size() + 63) / 64 * 64, '\0');
            file += block;
        };
        add(1, "first", 5);
        add(1, "nobody's", 8);
        add(9, "odd", 3);
        add(1, "second", 6);
        add(1, "cut", 500);
        // The next free block goes at offset 0. After five blocks the file is 512 + 5 * 64 = 832
        // bytes, so this writes 832 / 64 = 13.
        file.replace(0, 4, BigEndian(file.size() / 64, 4));
        return file;
    }
    // Version 0x30 gives the Visual FoxPro layout, so the memo field is a 4-byte binary block
    // number. rawRecord writes the bytes as given: a space as the deletion flag, the name padded
    // to 6, and the block number. No record points at block 9, which leaves it as the orphan.
    static std::string Table() {
        DbfBuilder b;
        b.version(0x30).field("NAME", 'C', 6).field("NOTES", 'M', 4);
        for (const auto& [name, block] : std::vector<std::pair<std::string, std::uint32_t>>{
                 {"Ann", 8}, {"Bob", 11}, {"Cid", 8}, {"Dan", 10}, {"Eve", 12}})
            b.rawRecord(" " + name + std::string(6 - name.size(), ' ') + LittleEndian(block, 4));
        return b.build();
    }
};

// A Python with dbfread; empty when there is none.
std::string ReaderPython() {
    // Tries the fixed path first, then whatever the shell finds on PATH. The first one whose
    // import of dbfread exits with status 0 is used.
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(python) + " -c 'import dbfread' >" + NullDevice() + " 2>&1";
        if (std::system(probe.c_str()) == 0) return python;
    }
    return {};
}

// Collects everything the shell command writes to stdout, ignoring its exit status. If popen
// fails, the result is an empty string.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Each record as dbfread reads it, memo texts included: "NAME=NOTES" per line.
std::string ReadWithDbfread(const std::string& table) {
    // A memo that dbfread hands back as bytes is decoded as Latin-1, and other values print as
    // Python shows them, so a missing memo prints "None". Stderr is merged into the result so that
    // a Python error shows up in the failed comparison.
    const std::string script =
        "import sys\n"
        "from dbfread import DBF\n"
        "for r in DBF(sys.argv[1], encoding='latin-1'):\n"
        "    v = r['NOTES']\n"
        "    print('%s=%s' % (r['NAME'], v.decode('latin-1') if isinstance(v, bytes) else v))\n";
    return Output(ReaderPython() + " -c " + ShellQuoted(script) + " " + ShellQuoted(table) + " 2>&1");
}

// Each test gets its own temporary folder and settings file. Backups and EmptyBackups work on its
// "backup" folder, where the tests look for the files a repair writes.
class MemoAndTemplateCli : public ::testing::Test {
protected:
    void SetUp() override { ini_ = SettingsInTestFolder(dir_); }

    struct Run {
        int status = -1;
        std::string report;
    };
    // Runs tabrelo-cli through the shell in plain format, with stdout in a file, stderr discarded
    // and stdin from the null device. The report is returned with times, dates and stamps masked,
    // and status is the command line's exit status.
    Run Cli(const std::string& args) {
        const std::string out = dir_.file("stdout");
        Run run;
        run.status = RunCommandLine(ShellProgram(TABRELO_BIN_DIR, "tabrelo-cli") + " --settings " +
                                    ShellQuoted(ini_) + " --format plain " + args + " >" + ShellQuoted(out) +
                                    " 2>" + NullDevice() + " <" + NullDevice());
        run.report = WithoutTimes(TempDir::read(out));
        return run;
    }
    std::vector<std::string> Backups() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.file("backup")))
            names.push_back(entry.path().string());
        // The list is sorted so that the order is stable; the tests take the last path that
        // matches.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Emptying the folder between runs makes Backups show only the files of the latest run.
    void EmptyBackups() const {
        fs::remove_all(dir_.file("backup"));
        fs::create_directories(dir_.file("backup"));
    }
    // Drops every line that starts with "key=" for any listed key, in any section, and rewrites
    // the file with "\n" line ends.
    void RemoveKeys(const std::vector<std::string>& keys) {
        std::istringstream in(TempDir::read(ini_));
        std::string kept, line;
        while (std::getline(in, line)) {
            bool drop = false;
            for (const std::string& key : keys) drop = drop || line.starts_with(key + "=");
            if (!drop) kept += line + "\n";
        }
        std::ofstream(Utf8Path(ini_), std::ios::binary | std::ios::trunc) << kept;
    }
    // For example, "_123456_654321" becomes "_STAMP", "14:05" becomes "TIME", and any three
    // numbers joined by dots, slashes or dashes, such as 1.2.3, become "DATE".
    static std::string WithoutTimes(const std::string& text) {
        static const std::regex stamp("_[0-9]{6}_[0-9]{6}(_[0-9]+)?");
        static const std::regex time("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
        static const std::regex date("[0-9]{1,4}[./-][0-9]{1,2}[./-][0-9]{1,4}");
        return std::regex_replace(std::regex_replace(std::regex_replace(text, stamp, "_STAMP"), time, "TIME"),
                                  date, "DATE");
    }

    TempDir dir_;
    std::string ini_;
};

// With the installed settings, Ann and Cid share block 8, Dan points at block 10 of type 9, and
// Eve's block 12 states more than the file holds. These are the three findings expected below.
TEST_F(MemoAndTemplateCli, InstalledSettingsCheckTheMemoFileAndTheRepairRebuildsIt) {
    ASSERT_EQ(IniRead(ini_, "SETUP", "ChkMemoFile"), "Y");
    const std::string table = dir_.write("T.DBF", MemoTables::Table());
    dir_.write("T.FPT", MemoTables::Fpt());
    const Run check = Cli("check " + ShellQuoted(table));
    EXPECT_EQ(check.status, 1);
    for (const char* reason : {"is the memo of more than one record", "holds no memo: its type is",
                               "is cut by the end of the memo file"})
        EXPECT_NE(check.report.find(reason), std::string::npos) << reason << "\n" << check.report;
    const Run repair = Cli("repair " + ShellQuoted(table));
    EXPECT_EQ(repair.status, 1);
    EXPECT_NE(repair.report.find("The memo file was rebuilt: 3 memos"), std::string::npos) << repair.report;
    EXPECT_NE(repair.report.find("Left out of the rebuilt memo file: 1 blocks (64 bytes)"),
              std::string::npos);
    if (ReaderPython().empty()) GTEST_SKIP() << "python3 with dbfread is not installed (python3-dbfread)";
    std::string repaired;
    // Takes the last sorted table file in the backup folder whose name has no "_BAD".
    for (const std::string& path : Backups())
        if (path.ends_with(".DBF") && path.find("_BAD") == std::string::npos) repaired = path;
    ASSERT_FALSE(repaired.empty());
    // Cid reads the same text as Ann. Eve keeps the 56 bytes her block really held, 64 minus the
    // 8-byte header: "cut" followed by 53 NULs.
    EXPECT_EQ(ReadWithDbfread(repaired),
              "Ann=first\nBob=second\nCid=first\nDan=None\nEve=cut" + std::string(56 - 3, '\0') + "\n");
    // GDAL for the values (it reads no memo file).
    if (std::system(("ogrinfo --version >" + std::string(NullDevice()) + " 2>&1").c_str()) == 0) {
        const std::string info = Output("ogrinfo -ro -al -q " + ShellQuoted(repaired) + " 2>&1");
        for (const char* name : {"Ann", "Bob", "Cid", "Dan", "Eve"})
            EXPECT_NE(info.find(std::string("NAME (String) = ") + name), std::string::npos) << info;
    }
}

// outputs() runs check and then repair, each into an emptied backup folder, and appends the bytes
// of the files the repair wrote. off[1] is therefore the repair report.
TEST_F(MemoAndTemplateCli, WithoutTheKeyTheReportsAndFilesAreAsBefore) {
    const std::string table = dir_.write("T.DBF", MemoTables::Table());
    dir_.write("T.FPT", MemoTables::Fpt());
    const auto outputs = [&] {
        std::vector<std::string> all;
        for (const char* command : {"check", "repair"}) {
            EmptyBackups();
            all.push_back(Cli(std::string(command) + " " + ShellQuoted(table)).report);
        }
        for (const std::string& path : Backups()) all.push_back(TempDir::read(path));
        return all;
    };
    IniWriteValue(ini_, "SETUP", "ChkMemoFile", "N");
    const std::vector<std::string> off = outputs();
    // Both keys are removed, so the second run sees neither of them in the settings file.
    RemoveKeys({"ChkMemoFile", "ErInMemoFile"});
    ASSERT_EQ(IniRead(ini_, "SETUP", "ChkMemoFile"), "");
    EXPECT_EQ(outputs(), off);
    EXPECT_EQ(off[1].find("rebuilt"), std::string::npos);
}

// dBASE III: a memo without its end mark and two records at one block; the rebuilt memo file reads
// in both Python readers with the texts the source held.
TEST_F(MemoAndTemplateCli, DbaseThreeMemoFileRebuiltReadsInBothPythonReaders) {
    // The test needs both Python modules, because each reader reads the rebuilt memo file.
    if (ReaderPython().empty() ||
        std::system((ReaderPython() + " -W ignore -c 'import dbf' >" + NullDevice() + " 2>&1").c_str()) != 0)
        GTEST_SKIP() << "python3 with dbfread and dbf is not installed (python3-dbfread, python3-dbf)";
    // Offset 0 says the next free block is 3. Block 1 at byte 512 is "one" with its two 0x1A end
    // marks, padded to 512 bytes, and block 2 at byte 1024 is text whose end mark is missing.
    std::string dbt(512, '\0');
    dbt.replace(0, 4, LittleEndian(3, 4));
    dbt += "one\x1A\x1A" + std::string(507, '\0') + "two, whose end mark is lost";
    DbfBuilder b;
    // Version 0x83 is the dBASE III layout with a memo file, whose memo field holds the block
    // number as right-aligned text. Ann and Cid share block 2, and Dan's empty field means no
    // memo.
    b.version(0x83).field("NAME", 'C', 6).field("NOTES", 'M', 10);
    for (const auto& [name, block] : std::vector<std::pair<std::string, std::string>>{
             {"Ann", "         2"}, {"Bob", "         1"}, {"Cid", "         2"}, {"Dan", ""}})
        b.record({name, block});
    const std::string table = dir_.write("T.DBF", b.build());
    dir_.write("T.DBT", dbt);
    const Run repair = Cli("repair " + ShellQuoted(table));
    EXPECT_NE(repair.report.find("has no end mark"), std::string::npos) << repair.report;
    std::string repaired;
    for (const std::string& path : Backups())
        if (path.ends_with(".DBF")) repaired = path;
    ASSERT_FALSE(repaired.empty());
    // The two readers differ only for Dan: dbf prints an empty text, while dbfread prints None.
    const std::string expected =
        "Ann=two, whose end mark is lost\nBob=one\nCid=two, whose end mark is lost\nDan=\n";
    const std::string dbfScript =
        "import sys, dbf\n"
        "t = dbf.Table(sys.argv[1]); t.open()\n"
        "for r in t: print('%s=%s' % (r.name.strip(), r.notes))\n";
    EXPECT_EQ(Output(ReaderPython() + " -W ignore -c " + ShellQuoted(dbfScript) + " " +
                     ShellQuoted(repaired) + " 2>&1"),
              expected);
    std::string byDbfread = ReadWithDbfread(repaired);
    EXPECT_EQ(byDbfread,
              "Ann=two, whose end mark is lost\nBob=one\nCid=two, whose end mark is lost\nDan=None\n");
}

// A table of 30 records; the template is an older copy of it with other records.
std::string Orders(int records, int offset = 0) {
    // The header is 32 bytes plus two 32-byte field descriptors plus a terminator, giving 97
    // bytes, which is the start the repair report states. Records are 1 + 10 + 6 = 17 bytes long,
    // and the offset gives the template other names.
    DbfBuilder b;
    b.version(0x03).languageDriver(0x57).field("NAME", 'C', 10).field("QTY", 'N', 6, 1);
    for (int k = 1; k <= records; ++k)
        b.record({"Item " + std::to_string(k + offset), std::to_string(k) + ".5"});
    return b.build();
}

TEST_F(MemoAndTemplateCli, DestroyedHeaderRebuiltFromATemplate) {
    std::string damaged = Orders(30);
    // Zeroing the first 64 bytes wipes the 32-byte header and the first field descriptor.
    std::fill(damaged.begin(), damaged.begin() + 64, '\0');
    const std::string table = dir_.write("T.DBF", damaged);
    const std::string good = dir_.write("GOOD.DBF", Orders(3, 100));

    // Without a template, the repair refuses and suggests one.
    const Run plain = Cli("repair " + ShellQuoted(table));
    EXPECT_NE(plain.report.find("too damaged"), std::string::npos);
    EXPECT_NE(plain.report.find("Hint: name a template table"), std::string::npos) << plain.report;

    EmptyBackups();
    const Run rebuilt = Cli("repair --template " + ShellQuoted(good) + " " + ShellQuoted(table));
    EXPECT_EQ(rebuilt.status, 1);
    EXPECT_NE(rebuilt.report.find("the records start at byte 97, 30 records"), std::string::npos)
        << rebuilt.report;
    const std::vector<std::string> written = Backups();
    ASSERT_EQ(written.size(), 1u);
    // The repair leaves the damaged table untouched and writes only one rebuilt copy to the backup
    // folder.
    EXPECT_EQ(TempDir::read(table), damaged) << "the damaged table stays as it was";
    EXPECT_EQ(Cli("check " + ShellQuoted(written[0])).status, 0) << "the rebuilt table is sound";
    if (!ReaderPython().empty()) {
        const std::string script =
            "import sys\nfrom dbfread import DBF\nt = DBF(sys.argv[1])\nprint(len(t), list(t)[29]['NAME'], "
            "list(t)[29]['QTY'])\n";
        EXPECT_EQ(Output(ReaderPython() + " -c " + ShellQuoted(script) + " " + ShellQuoted(written[0])),
                  "30 Item 30 30.5\n");
    }
    if (std::system(("ogrinfo --version >" + std::string(NullDevice()) + " 2>&1").c_str()) == 0) {
        const std::string info = Output("ogrinfo -ro -al -q " + ShellQuoted(written[0]) + " 2>&1");
        EXPECT_NE(info.find("NAME (String) = Item 30"), std::string::npos) << info;
        EXPECT_NE(info.find("QTY (Real) = 30.5"), std::string::npos) << info;
    }

    // This template's single 4-byte field gives a layout unlike the damaged table's, so the repair
    // exits with status 2 and writes nothing.
    EmptyBackups();
    DbfBuilder other;
    other.version(0x03).field("CODE", 'C', 4).record({"x"});
    const std::string unfit = dir_.write("OTHER.DBF", other.build());
    const Run refused = Cli("repair --template " + ShellQuoted(unfit) + " " + ShellQuoted(table));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.report.find("does not fit"), std::string::npos) << refused.report;
    EXPECT_TRUE(Backups().empty()) << "nothing written";
}

}  // namespace
}  // namespace tabrelo
