// Windows: file names in UTF-16, backslashes, drive letters and UNC paths, sharing modes and
// atomic replacement under another program's hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ByteStream.h"
#include "platform/FileSystem.h"
#include "platform/FolderWalk.h"
#include "platform/Utf8Path.h"
#include "support/TempDir.h"
#include "support/WindowsHandles.h"

namespace tabrelo {
namespace {

// "Übersicht.DBF" in "Daten\Müller", as UTF-8 the program uses and as UTF-16 the disk keeps.
const std::string Mueller = "Daten\\M\xC3\xBCller";
// The literal is split because 'b' is a hex digit and would otherwise be read as part of the \x9C
// escape.
const std::string Uebersicht =
    "\xC3\x9C"
    "bersicht.DBF";
// The wide forms are used to check the names on disk directly, apart from the UTF-8 layer that is
// under test.
const std::wstring WideMueller = L"Daten\\M\u00FCller";
const std::wstring WideUebersicht =
    L"\u00DC"
    L"bersicht.DBF";

// A file that cannot be opened reads as "<not open>", so the failed assertion shows the cause
// rather than an empty string.
std::string ReadAll(const std::string& path) {
    auto stream = DefaultFileOpener().open(path, OpenMode::ReadShared);
    if (!stream) return "<not open>";
    std::string bytes(static_cast<std::size_t>(stream->size()), '\0');
    stream->readAt(0, bytes.data(), bytes.size());
    return bytes;
}

// The && chain writes only to a stream that opened and flushes only after a full write, so any
// failing step gives false.
bool WriteNew(const std::string& path, const std::string& bytes) {
    auto stream = DefaultFileOpener().open(path, OpenMode::CreateNew);
    return stream && stream->writeAt(0, bytes.data(), bytes.size()) && stream->flush();
}

TEST(WindowsPaths, PartsWithBackslashesDriveLettersAndUncNames) {
    struct Case {
        std::string path, folder, name, extension;
    };
    // Both slash kinds count as separators, even mixed. The folder keeps its trailing separator,
    // and the extension keeps its dot and its case. A bare drive root has no name or extension.
    for (const Case& c :
         {Case{"C:\\Daten\\M\xC3\xBCller\\" + Uebersicht, "C:\\Daten\\M\xC3\xBCller\\", Uebersicht, ".DBF"},
          Case{"C:/Daten/SALES.dbf", "C:/Daten/", "SALES.dbf", ".dbf"},
          Case{"C:\\Daten/mixed\\T.DBF", "C:\\Daten/mixed\\", "T.DBF", ".DBF"},
          Case{"\\\\server\\share\\tables\\T.DBF", "\\\\server\\share\\tables\\", "T.DBF", ".DBF"},
          Case{"C:\\", "C:\\", "", ""}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(FileNameOf(c.path), c.name);
        EXPECT_EQ(ExtensionOf(c.path), c.extension);
    }
    EXPECT_EQ(PathSeparator(), '\\');
    const std::string exe = ExeFolder();
    // The exe folder is expected in drive-letter form, "X:...", ending in a backslash.
    ASSERT_GE(exe.size(), 3u);
    EXPECT_EQ(exe[1], ':') << exe;
    EXPECT_EQ(exe.back(), '\\') << exe;
}

// Every file operation takes the UTF-8 name and reaches the disk with the UTF-16 name.
TEST(WindowsPaths, NamesBeyondTheLegacyCodePageSurviveEveryOperation) {
    TempDir dir;
    // The folder name ends in a backslash, so file names are simply appended to it.
    const std::string folder = dir.path() + "\\" + Mueller + "\\";
    ASSERT_TRUE(std::filesystem::create_directories(Utf8Path(folder)));
    // This proves that the UTF-8 folder name reached the disk as the intended UTF-16 name.
    EXPECT_TRUE(WideNameExists(Utf8Path(dir.path()).wstring() + L"\\" + WideMueller));
    EXPECT_TRUE(FolderExists(folder));

    const std::string table = folder + Uebersicht;
    ASSERT_TRUE(WriteNew(table, "table bytes"));
    EXPECT_TRUE(
        WideNameExists(Utf8Path(dir.path()).wstring() + L"\\" + WideMueller + L"\\" + WideUebersicht));
    EXPECT_TRUE(FileExists(table));
    EXPECT_EQ(ReadAll(table), "table bytes");

    const std::string copy = folder + "Kopie \xE2\x82\xAC.DBF";  // a euro sign
    EXPECT_TRUE(CopyFile(table, copy, false));
    EXPECT_EQ(ReadAll(copy), "table bytes");
    // LastWriteTime is dereferenced, so it must succeed for the table. After the copy takes the
    // table's time, both reads must agree.
    ASSERT_TRUE(SetLastWriteTime(copy, *LastWriteTime(table)));
    EXPECT_EQ(LastWriteTime(copy), LastWriteTime(table));

    // The visitor collects the full path of every file the walk reports and ignores folder events.
    struct Names : FolderWalkVisitor {
        std::vector<std::string> files;
        void EnterFolder(const std::string&) override {}
        void LeaveFolder(const std::string&) override {}
        bool VisitFile(const std::string& in, const std::string& name) override {
            files.push_back(in + name);
            return true;
        }
        void UnreadableFolder(const std::string&) override {}
    } walk;
    WalkFolderTree(folder, walk);
    // Only the table and its copy lie in the folder, so exactly two files are reported.
    EXPECT_EQ(walk.files.size(), 2u);
    for (const std::string& found : walk.files) EXPECT_TRUE(found == table || found == copy) << found;

    // Renaming the copy onto the existing table replaces it, leaving just one of the two names.
    EXPECT_TRUE(DefaultFileOpener().rename(copy, table));
    EXPECT_FALSE(FileExists(copy));
    EXPECT_TRUE(DefaultFileOpener().remove(table));
    EXPECT_FALSE(FileExists(table));
}

TEST(WindowsPaths, TextThatIsNotUtf8NamesNoFile) {
    TempDir dir;
    // FF and FE can never appear in UTF-8, so this name cannot be turned into UTF-16, and each
    // operation must refuse it rather than make up a name.
    const std::string broken = dir.path() + "\\bad\xFF\xFE.DBF";
    EXPECT_FALSE(DefaultFileOpener().open(broken, OpenMode::CreateNew));
    EXPECT_FALSE(FileExists(broken));
    EXPECT_FALSE(CopyFile(broken, dir.path() + "\\x.DBF", false));
}

// A table being checked may be read and written by others at the same time, as the programs that
// keep it do; a table another program holds exclusively cannot be opened.
TEST(WindowsSharing, ReadingSharesWithWritersAndRespectsExclusiveHolders) {
    TempDir dir;
    const std::string table = dir.write("T.DBF", "abc");
    {
        // The table is held open for reading and writing while read and write are shared, as
        // another program editing it would do.
        const HeldFile writer(table, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.held());
        auto reading = DefaultFileOpener().open(table, OpenMode::ReadShared);
        ASSERT_TRUE(reading);
        // This second writer opens only if our reading shares write access.
        const HeldFile secondWriter(table, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        EXPECT_TRUE(secondWriter.held()) << "our reading must not lock others out";
    }
    {
        // A share mode of 0 gives the holder the file to itself.
        const HeldFile exclusive(table, GENERIC_READ | GENERIC_WRITE, 0);
        ASSERT_TRUE(exclusive.held());
        EXPECT_FALSE(DefaultFileOpener().open(table, OpenMode::ReadShared));
        EXPECT_FALSE(DefaultFileOpener().open(table, OpenMode::ReadWrite));
    }
    // Once the exclusive holder's scope has closed the file, it opens again.
    EXPECT_TRUE(DefaultFileOpener().open(table, OpenMode::ReadShared));
}

// Replacing a file another program holds (without letting it be replaced) fails as a whole: the
// target keeps its bytes, the source stays, and no temporary file is left behind.
TEST(WindowsReplace, HeldTargetKeepsItsBytesAndNothingIsLeftBehind) {
    TempDir dir;
    const std::string target = dir.write("T.DBF", "old");
    const std::string source = dir.write("new.tmp", "new");
    {
        // The share mode leaves out FILE_SHARE_DELETE, so Windows refuses to rename or replace
        // anything over the held target.
        const HeldFile holder(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(holder.held());
        EXPECT_FALSE(DefaultFileOpener().rename(source, target));
        EXPECT_FALSE(CopyFile(source, target, true));
    }
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(ReadAll(source), "new");
    // Only T.DBF and new.tmp may remain in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Utf8Path(dir.path())))
        ++entries;
    EXPECT_EQ(entries, 2) << "no temporary copy is left";

    // With the holder released, both the replacing copy and the rename succeed.
    EXPECT_TRUE(CopyFile(source, target, true));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_TRUE(DefaultFileOpener().rename(source, target));
    EXPECT_FALSE(FileExists(source));
}

}  // namespace
}  // namespace tabrelo
