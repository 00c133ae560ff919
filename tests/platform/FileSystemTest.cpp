/*
 * Tests the path and file helpers that need no FileOpener: splitting a path into folder, name and
 * extension; telling files from folders; finding the test program's folder; copying files; reading
 * and setting the last-write time; and stripping quotes from a typed path. Tests that touch the
 * disk work inside a TempDir. They use the support helpers for links, FIFOs and permission bits,
 * and add a case only where the system can make it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

TEST(PathParts, FolderNameAndExtension) {
    struct Case {
        std::string path, folder, name, extension;
    };
    // The folder keeps its trailing separator. The extension runs from the last dot of the name
    // and includes the dot, so "x.tar.gz" gives ".gz" and "name." gives ".". A dot in the folder
    // ("a.b/c") gives no extension, and a leading dot (".hidden") gives none either. A path that
    // ends in a separator has an empty name.
    for (const Case& c :
         {Case{"/data/tables/SALES.DBF", "/data/tables/", "SALES.DBF", ".DBF"},
          Case{"SALES.dbf", "", "SALES.dbf", ".dbf"}, Case{"/SALES", "/", "SALES", ""},
          Case{"a.b/c", "a.b/", "c", ""}, Case{"dir/x.tar.gz", "dir/", "x.tar.gz", ".gz"},
          Case{"dir/.hidden", "dir/", ".hidden", ""}, Case{"dir/name.", "dir/", "name.", "."},
          Case{"dir/", "dir/", "", ""}, Case{"dir/..", "dir/", "..", ""}, Case{"", "", "", ""}}) {
        // Labels each failure with the path, since all cases share one test.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(FileNameOf(c.path), c.name);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
    }
#ifndef _WIN32
    EXPECT_EQ(PathSeparator(), '/');
#endif
}

TEST(Existence, TellsFilesFromFolders) {
    TempDir dir;
    const std::string file = dir.write("t.dbf", "x");
    struct Case {
        std::string path;
        bool file, folder;
    };
    // A link to a file counts as a file. A FIFO is neither a file nor a folder. The empty path is
    // neither.
    std::vector<Case> cases = {Case{file, true, false}, Case{dir.path(), false, true},
                               Case{dir.file("missing"), false, false}, Case{"", false, false}};
    if (MakeSymbolicLink(file, dir.file("link.dbf"))) cases.push_back({dir.file("link.dbf"), true, false});
    if (MakeFifo(dir.file("fifo"))) cases.push_back({dir.file("fifo"), false, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExists(c.path), c.file);
        EXPECT_EQ(FolderExists(c.path), c.folder);
    }
}

TEST(ExeFolder, IsTheFolderOfThisTestProgram) {
    const std::string folder = ExeFolder();
    ASSERT_FALSE(folder.empty());
    // The folder ends in the separator, so a file name can be appended directly.
    EXPECT_EQ(folder.back(), PathSeparator());
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_TRUE(FileExists(folder + ProgramFileName("test_platform")));
}

TEST(CopyFile, CopiesBytesAndPermissions) {
    TempDir dir;
    // 300000 bytes filled with i*7 (wrapping at 256) give varied content, including zero bytes.
    std::string bytes(300000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    const std::string from = dir.write("from.dbf", bytes);
    // Setting 0640 lets the test check that the copy carries the mode, where the system has
    // permission bits.
    ASSERT_TRUE(SetPermissionBits(from, 0640));
    ASSERT_TRUE(CopyFile(from, dir.file("to.dbf"), false));
    EXPECT_EQ(TempDir::read(dir.file("to.dbf")), bytes);
    if (HasPermissionBits()) {
        EXPECT_EQ(PermissionBitsOf(dir.file("to.dbf")), 0640u);
    }
}

TEST(CopyFile, OverwriteRulesAndFailuresLeaveTargetsAlone) {
    TempDir dir;
    const std::string from = dir.write("from.dbf", "new bytes");
    const std::string target = dir.write("to.dbf", "old");
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("folder")));

    // With overwrite off, an existing target is refused and keeps its bytes.
    EXPECT_FALSE(CopyFile(from, target, false));
    EXPECT_EQ(TempDir::read(target), "old");
    EXPECT_TRUE(CopyFile(from, target, true));
    EXPECT_EQ(TempDir::read(target), "new bytes");
    // A copy onto the file itself, with overwrite on, must keep the bytes rather than empty the
    // file.
    EXPECT_TRUE(CopyFile(from, from, true)) << "copying a file onto itself keeps its bytes";
    EXPECT_EQ(TempDir::read(from), "new bytes");

    // Each failure below writes nothing: a missing source, a folder as source, a target in a
    // missing folder, and a folder as target even with overwrite on.
    EXPECT_FALSE(CopyFile(dir.file("missing"), dir.file("never.dbf"), false));
    EXPECT_FALSE(CopyFile(dir.file("folder"), dir.file("never.dbf"), false));
    EXPECT_FALSE(CopyFile(from, dir.file("missing/never.dbf"), false));
    EXPECT_FALSE(CopyFile(from, dir.file("folder"), true));
    EXPECT_FALSE(FileExists(dir.file("never.dbf")));
    EXPECT_TRUE(FolderExists(dir.file("folder")));
    int entries = 0;
    // Only from.dbf, to.dbf and folder may remain.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 3) << "no temporary or half-written file is left behind";
}

TEST(LastWriteTime, RoundTripsToTheNanosecond) {
    TempDir dir;
    const std::string file = dir.write("t.dbf", "x");
    const auto original = LastWriteTime(file);
    ASSERT_TRUE(original.has_value());
    // Moves the time back one day plus 123 ns (86400 s = 86,400,000,000,000 ns).
    const std::int64_t earlier = *original - 86'400'000'000'123LL;
    ASSERT_TRUE(SetLastWriteTime(file, earlier));
    // The time reads back cut down to the filesystem's step, as in the facts test.
    EXPECT_EQ(LastWriteTime(file), earlier - earlier % FileTimeStepNs());
    EXPECT_FALSE(LastWriteTime(dir.file("missing")).has_value());
    EXPECT_FALSE(SetLastWriteTime(dir.file("missing"), earlier));
}

// Only the pair around the whole path goes where a quote inside is a character of a name (POSIX
// systems); on Windows no name holds one, and every quote goes.
TEST(FileSystem, UnquotedPathRemovesOnlyTheEnclosingPair) {
    // Where the separator is '\\', every quote is removed. Otherwise only a quote at each end of
    // the path is removed. So ""/x"" keeps one inner pair on POSIX, and a lone quote stays there
    // but vanishes on Windows.
    struct Case {
        const char* given;
        const char* posix;
        const char* windows;
    };
    const Case cases[] = {
        {"/data/t.dbf", "/data/t.dbf", "/data/t.dbf"},
        {"\"/data/t.dbf\"", "/data/t.dbf", "/data/t.dbf"},
        {"/data/q\"u.dbf", "/data/q\"u.dbf", "/data/qu.dbf"},
        {"\"/data/q\"u.dbf\"", "/data/q\"u.dbf", "/data/qu.dbf"},
        {"\"\"/x\"\"", "\"/x\"", "/x"},
        {"\"/data/open.dbf", "\"/data/open.dbf", "/data/open.dbf"},
        {"/data/close.dbf\"", "/data/close.dbf\"", "/data/close.dbf"},
        {"\"", "\"", ""},
        {"\"\"", "", ""},
        {"", "", ""},
    };
    // The platform is told apart by its separator.
    const bool windows = PathSeparator() == '\\';
    for (const Case& c : cases) EXPECT_EQ(UnquotedPath(c.given), windows ? c.windows : c.posix) << c.given;
}

}  // namespace
}  // namespace tabrelo
