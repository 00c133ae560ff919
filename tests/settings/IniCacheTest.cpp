// The parsed copy kept between lookups must never hide an edit made by another program: every
// kind of edit is seen at the very next lookup.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/ByteStream.h"
#include "platform/FileSystem.h"
#include "settings/IniFile.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// One hour in nanoseconds, the unit added straight to the LastWriteTime values below.
constexpr std::int64_t HourNs = 3600LL * 1'000'000'000LL;

// Overwrites the file's bytes without replacing the file (same inode).
void OverwriteInPlace(const std::string& path, const std::string& text) {
    // Opening for in and out does not truncate, so a shorter text would leave the old tail in
    // place. The shrinking case therefore truncates separately.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// One kind of outside edit, with the value the next lookup must return.
struct EditCase {
    const char* name;
    bool oldFile;  // the file was last written an hour ago (its parsed copy is fully trusted)
    std::function<void(const TempDir&, const std::string&)> edit;
    std::string expected;
};
// Lets googletest print a case by its name instead of its bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class IniEditByAnotherProgram : public ::testing::TestWithParam<EditCase> {};

// The second read is answered from the parsed copy, so the third read checks that the edit is
// still noticed.
TEST_P(IniEditByAnotherProgram, IsSeenAtTheNextLookup) {
    TempDir dir;
    const EditCase& c = GetParam();
    const std::string path = dir.write("Tabrelo.ini", "[S]\nk=old\n");
    if (c.oldFile) {
        // The time is moved an hour back, so the file counts as long unchanged.
        ASSERT_TRUE(SetLastWriteTime(path, *LastWriteTime(path) - HourNs));
    }
    ASSERT_EQ(IniRead(path, "S", "k"), "old");
    ASSERT_EQ(IniRead(path, "S", "k"), "old");  // now answered from the parsed copy
    c.edit(dir, path);
    EXPECT_EQ(IniRead(path, "S", "k"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniEditByAnotherProgram,
    ::testing::Values(
        EditCase{"SameSizeInPlace", false,
                 [](const TempDir&, const std::string& p) { OverwriteInPlace(p, "[S]\nk=new\n"); }, "new"},
        // The coarse clock of a file system may give the edit the very same time stamp.
        EditCase{"SameSizeInPlaceSameTime", false,
                 [](const TempDir&, const std::string& p) {
                     // The stamp is restored after the overwrite, so only the content changes: the
                     // same size and the same time.
                     const auto stamp = *LastWriteTime(p);
                     OverwriteInPlace(p, "[S]\nk=new\n");
                     SetLastWriteTime(p, stamp);
                 },
                 "new"},
        EditCase{"GrowsInPlaceOldFile", true,
                 [](const TempDir&, const std::string& p) {
                     // The size now differs while the time is put back unchanged.
                     const auto stamp = *LastWriteTime(p);
                     OverwriteInPlace(p, "[S]\nk=longer\n");
                     SetLastWriteTime(p, stamp);
                 },
                 "longer"},
        EditCase{"ShrinksInPlaceOldFile", true,
                 [](const TempDir&, const std::string& p) {
                     const auto stamp = *LastWriteTime(p);
                     // A truncating stream is needed here because an overwrite in place cannot
                     // make the file shorter.
                     std::ofstream(p, std::ios::binary | std::ios::trunc) << "[S]\nk=n\n";
                     SetLastWriteTime(p, stamp);
                 },
                 "n"},
        EditCase{"TouchedOldFile", true,
                 [](const TempDir&, const std::string& p) {
                     OverwriteInPlace(p, "[S]\nk=new\n");
                     // The edit keeps the size but moves the time half an hour forward, still in
                     // the past.
                     SetLastWriteTime(p, *LastWriteTime(p) + HourNs / 2);
                 },
                 "new"},
        EditCase{"ReplacedByRenameSameSizeSameTime", true,
                 [](const TempDir& d, const std::string& p) {
                     // The replacing file has the same size and time as the old one, so only the
                     // file's identity on disk has changed.
                     const auto stamp = *LastWriteTime(p);
                     const std::string other = d.write("other.ini", "[S]\nk=new\n");
                     SetLastWriteTime(other, stamp);
                     ASSERT_TRUE(DefaultFileOpener().rename(other, p));
                 },
                 "new"},
        EditCase{"Removed", true, [](const TempDir&, const std::string& p) { std::remove(p.c_str()); }, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// Each round writes a new value to a and must read it back at once, while the lookups for b keep
// returning b's own value.
TEST(IniCache, OwnWriteIsSeenAndOtherFilesStayApart) {
    TempDir dir;
    const std::string a = dir.write("a.ini", "[S]\nk=a\n");
    const std::string b = dir.write("b.ini", "[S]\nk=b\n");
    for (int round = 0; round < 3; ++round) {
        const std::string value = std::to_string(round);
        IniWriteValue(a, "S", "k", value);
        EXPECT_EQ(IniRead(a, "S", "k"), value);
        EXPECT_EQ(IniRead(b, "S", "k"), "b");
    }
}

}  // namespace
}  // namespace tabrelo
