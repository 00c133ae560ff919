// How a write changes the file: one line replaced or added, every other byte kept, the file's own
// line ends, atomic replacement that keeps permissions, and errors that name the file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "settings/IniFile.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// One row of the table: the file's text before the write (nullopt means no file exists, so the
// write must create it), the section, key and value of a single IniWriteValue call, and the exact
// bytes the file must hold afterwards.
struct WriteCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file yet
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class IniWriteRules : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteRules, ChangesOnlyTheOneLine) {
    TempDir dir;
    const WriteCase& c = GetParam();
    // dir.write puts the before text on disk and returns its path; without before text only the
    // path is formed, so IniWriteValue meets a missing file.
    const std::string path = c.before ? dir.write("Tabrelo.ini", *c.before) : dir.file("Tabrelo.ini");
    IniWriteValue(path, c.section, c.key, c.value);
    // Every byte is compared, so any change outside the one written line fails the row, such as
    // another line's end, a comment, a byte order mark or the order of lines.
    EXPECT_EQ(TempDir::read(path), c.after);
}

// In ReplacesInPlace "  k = old ; x" becomes "  k =new": everything up to and including the equals
// sign is kept, and the rest, trailing comment included, is replaced. In
// LineBreaksInValueBecomeBlanks "a\r\n[B]\nj=x" is stored as "a  [B] j=x", each of its three break
// characters turned into one blank, so a value cannot open a section or key of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteRules,
    ::testing::Values(
        WriteCase{"CreatesFile", std::nullopt, "SETUP", "ChkDtErr", "Y", "[SETUP]\nChkDtErr=Y\n"},
        WriteCase{"FillsEmptyFile", "", "S", "k", "v", "[S]\nk=v\n"},
        WriteCase{"ReplacesInPlace", "; top\n[S]\na=1\n  k = old ; x\nb=2\n", "S", "k", "new",
                  "; top\n[S]\na=1\n  k =new\nb=2\n"},
        WriteCase{"MatchesWithoutCaseKeepsSpelling", "[SETUP]\nIndDelinSp=N\n", "setup", "IndDelInSp", "Y",
                  "[SETUP]\nIndDelinSp=Y\n"},
        WriteCase{"AddsKeyAfterLastLineOfSection", "[A]\nx=1\n; end\n\n[B]\ny=2\n", "A", "z", "3",
                  "[A]\nx=1\n; end\nz=3\n\n[B]\ny=2\n"},
        WriteCase{"AddsKeyToHeaderOnlySection", "[A]\n[B]\n", "a", "k", "v", "[A]\nk=v\n[B]\n"},
        WriteCase{"AddsSectionAtEnd", "[A]\nx=1\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
        WriteCase{"AddsKeyWithoutFinalLineBreak", "[A]\nx=1", "A", "z", "3", "[A]\nx=1\nz=3\n"},
        WriteCase{"ReplacesWithoutFinalLineBreak", "[A]\nx=1", "A", "x", "5", "[A]\nx=5"},
        WriteCase{"AddsSectionWithoutFinalLineBreak", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
        WriteCase{"KeepsCrLf", "[A]\r\nx=1\r\n", "A", "z", "3", "[A]\r\nx=1\r\nz=3\r\n"},
        WriteCase{"KeepsCrLfForNewSection", "[A]\r\nx=1\r\n", "B", "y", "2",
                  "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        WriteCase{"KeepsEachLinesOwnEnd", "[A]\r\nx=1\ny=2\r\n", "A", "x", "7", "[A]\r\nx=7\ny=2\r\n"},
        WriteCase{"WritesToFirstDuplicateSection", "[A]\nx=1\n[A]\nx=2\n", "A", "x", "9",
                  "[A]\nx=9\n[A]\nx=2\n"},
        WriteCase{"AddsToFirstDuplicateSection", "[A]\nx=1\n[A]\ny=2\n", "A", "y", "9",
                  "[A]\nx=1\ny=9\n[A]\ny=2\n"},
        WriteCase{"ValueWrittenAsGiven", "[A]\n", "A", "k", "  spaced \"q\" ", "[A]\nk=  spaced \"q\" \n"},
        WriteCase{"LineBreaksInValueBecomeBlanks", "[A]\nk=1\nj=2\n", "A", "k", "a\r\n[B]\nj=x",
                  "[A]\nk=a  [B] j=x\nj=2\n"},
        WriteCase{"KeepsByteOrderMark", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\nk=2\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// The first spelling of a section or key stays in the file, and later writes under other spellings
// replace that line. The quoted value is stored with its quotes, while IniRead returns it without
// them and keeps the trailing blank.
TEST(IniWrite, WrittenValueReadsBackUnderAnySpelling) {
    TempDir dir;
    const std::string path = dir.file("Tabrelo.ini");
    IniWriteValue(path, "SETUP", "IndDelinSp", "Y");
    IniWriteValue(path, "Path", "Log Path", "\"/tmp/logs \"");
    IniWriteValue(path, "setup", "INDDELINSP", "N");
    EXPECT_EQ(IniRead(path, "SETUP", "IndDelInSp"), "N");
    EXPECT_EQ(IniRead(path, "PATH", "log path"), "/tmp/logs ");
    EXPECT_EQ(TempDir::read(path), "[SETUP]\nIndDelinSp=N\n\n[Path]\nLog Path=\"/tmp/logs \"\n");
}

// A value written as the file already holds it leaves the file itself in place (a replacement
// would part it from its second name); any other value replaces it.
TEST(IniWrite, SameValueLeavesTheFileInPlace) {
    namespace fs = std::filesystem;
    TempDir dir;
    const std::string path = dir.write("Tabrelo.ini", "[A]\r\nk=1\r\n");
    // With the time an hour back, any rewrite during the test shows as a different time.
    const fs::file_time_type anHourAgo = fs::last_write_time(path) - std::chrono::hours(1);
    fs::last_write_time(path, anHourAgo);
    // A second name of the same file shows a replacement where the system counts links (Windows'
    // C runtime reports one link whatever the file has).
    std::error_code linked;
    // The error_code overload means a file system without hard links only turns the link checks
    // off instead of throwing.
    fs::create_hard_link(path, dir.file("second.ini"), linked);
    const bool countsLinks = !linked && fs::hard_link_count(path) == 2u;

    IniWriteValue(path, "a", "K", "1");
    // Two writes whose net result is the text already on disk must also leave the file untouched.
    IniWriteValues(path, {{"A", "k", "2"}, {"A", "k", "1"}});
    EXPECT_EQ(fs::last_write_time(path), anHourAgo);
    if (countsLinks) {
        EXPECT_EQ(fs::hard_link_count(path), 2u);
    }

    // A different value replaces the file: the time moves, and where links are counted the path
    // names a new file with one link, while second.ini keeps the old text.
    IniWriteValue(path, "A", "k", "2");
    EXPECT_NE(fs::last_write_time(path), anHourAgo);
    if (countsLinks) {
        EXPECT_EQ(fs::hard_link_count(path), 1u);
        EXPECT_EQ(TempDir::read(dir.file("second.ini")), "[A]\r\nk=1\r\n");
    }
    EXPECT_EQ(TempDir::read(path), "[A]\r\nk=2\r\n");
}

// The 0640 bits must survive the replacement wherever the system reports such bits. The folder
// must then hold only Tabrelo.ini.
TEST(IniWrite, KeepsPermissionsAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.write("Tabrelo.ini", "[A]\nk=1\n");
    ASSERT_TRUE(SetPermissionBits(path, 0640));
    IniWriteValue(path, "A", "k", "2");
    if (HasPermissionBits()) {
        EXPECT_EQ(PermissionBitsOf(path), 0640u);
    }
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), "Tabrelo.ini");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// The write must reach the link's target while the link itself stays a link.
TEST(IniWrite, WritesThroughASymbolicLink) {
    TempDir dir;
    const std::string real = dir.write("real.ini", "[A]\nk=1\n");
    const std::string link = dir.file("link.ini");
    if (!MakeSymbolicLink(real, link)) GTEST_SKIP() << "no symbolic links here";
    IniWriteValue(link, "A", "k", "2");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempDir::read(real), "[A]\nk=2\n");
}

// A refused write throws an error naming the file and leaves the file as it was.
TEST(IniWrite, RefusedWriteNamesTheFileAndChangesNothing) {
    // Each refused path fails in another way: a read-only file, a missing folder, a folder bearing
    // the file's name, an oversized file and, where one can be made, a FIFO.
    TempDir dir;
    const std::string readOnly = dir.write("ro.ini", "[A]\nk=1\n");
    ASSERT_TRUE(SetPermissionBits(readOnly, 0444));
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("folder.ini")));
    const bool hasFifo = MakeFifo(dir.file("fifo.ini"));
    const std::string huge = dir.write("huge.ini", "[A]\nk=1\n");
    std::filesystem::resize_file(huge, 65 * 1024 * 1024);  // sparse, beyond the size limit

    std::vector<std::string> refused = {readOnly, dir.file("missing/Tabrelo.ini"), dir.file("folder.ini"),
                                        huge};
    if (hasFifo) refused.push_back(dir.file("fifo.ini"));
    // The error must carry the path exactly as given, both from path() and inside what().
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        try {
            IniWriteValue(path, "A", "k", "2");
            ADD_FAILURE() << "no error";
        } catch (const IniWriteError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        }
    }
    EXPECT_EQ(TempDir::read(readOnly), "[A]\nk=1\n");
    // The oversized file keeps its size, and reading it or the FIFO path gives an empty value.
    EXPECT_EQ(std::filesystem::file_size(huge), 65u * 1024 * 1024);
    EXPECT_EQ(IniRead(huge, "A", "k"), "");
    EXPECT_EQ(IniRead(dir.file("fifo.ini"), "A", "k"), "");
}

// A folder at 0555 lets no new entry be created beside the file, so the write is expected to throw
// and leave 1 although the file itself has write permission.
TEST(IniWrite, ReadOnlyFolderRefusesWrite) {
    if (!PermissionBitsBind()) GTEST_SKIP() << "permission bits do not bind here";
    TempDir dir;
    const std::string path = dir.write("Tabrelo.ini", "[A]\nk=1\n");
    ASSERT_TRUE(SetPermissionBits(dir.path(), 0555));
    EXPECT_THROW(IniWriteValue(path, "A", "k", "2"), IniWriteError);
    EXPECT_EQ(IniRead(path, "A", "k"), "1");
}

}  // namespace
}  // namespace tabrelo
