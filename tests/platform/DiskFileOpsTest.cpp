// The disk side of the file-system seam: the rename that never replaces, the private file that
// marks itself in use for as long as its stream lives, and the facts a repair compares.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/ByteStream.h"
#include "platform/FileSystem.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// renameNew must not overwrite an existing file. A taken target reports Taken and keeps its bytes,
// and the source stays put for the next attempt.
TEST(DiskFileOps, RenameNewNeverReplaces) {
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string from = dir.write("from", "new");
    const std::string taken = dir.write("taken", "old");
    EXPECT_EQ(fs.renameNew(from, taken), RenameOutcome::Taken);
    EXPECT_EQ(TempDir::read(taken), "old");
    // The source is still in place after the Taken result, so this call moves it.
    EXPECT_EQ(fs.renameNew(from, dir.file("free")), RenameOutcome::Done);
    EXPECT_EQ(TempDir::read(dir.file("free")), "new");
    EXPECT_FALSE(fs.exists(from));
    // A missing source reports Failed, which is kept apart from Taken.
    EXPECT_EQ(fs.renameNew(dir.file("absent"), dir.file("other")), RenameOutcome::Failed);
}

// Unlike renameNew, rename replaces its target.
TEST(DiskFileOps, RenameReplacesAndRemoveRefusesFolders) {
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string a = dir.write("a", "A");
    const std::string b = dir.write("b", "B");
    EXPECT_TRUE(fs.rename(a, b));
    EXPECT_EQ(TempDir::read(b), "A");
    EXPECT_FALSE(fs.exists(a));
    // Fails because a was moved away by the first rename.
    EXPECT_FALSE(fs.rename(a, b));
    EXPECT_TRUE(fs.remove(b));
    EXPECT_FALSE(fs.remove(b));
    // The folder is empty by now, yet remove still refuses it and returns false.
    EXPECT_FALSE(fs.remove(dir.path()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

// A private file is created with owner-only permissions and counts as in use while its stream is
// open.
TEST(DiskFileOps, PrivateFileIsOwnerOnlyAndInUseWhileItsStreamLives) {
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string path = dir.file("private");
    auto stream = fs.open(path, OpenMode::CreatePrivate);
    ASSERT_NE(stream, nullptr);
    // The 0600 check is made only where the system keeps permission bits.
    if (HasPermissionBits()) {
        EXPECT_EQ(fs.facts(path)->Permissions, 0600u);
    }
    EXPECT_TRUE(fs.inUse(path));
    // CreatePrivate never opens a file that exists, so a second open gives no stream even though
    // the caller owns the file.
    EXPECT_EQ(fs.open(path, OpenMode::CreatePrivate), nullptr) << "never an existing file";
    // Dropping the stream releases the file, and inUse turns false.
    stream.reset();
    EXPECT_FALSE(fs.inUse(path));
    // A file written without a private stream is never reported as in use.
    EXPECT_FALSE(fs.inUse(dir.write("plain", "x")));
}

// removeIfUnused returns false and keeps the file while a stream holds it, then removes the file
// once the stream is dropped.
TEST(DiskFileOps, RemoveIfUnusedLeavesAHeldFileAndTakesAnUnheldOne) {
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string path = dir.file("private");
    auto stream = fs.open(path, OpenMode::CreatePrivate);
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(fs.removeIfUnused(path));
    EXPECT_TRUE(fs.exists(path));
    stream.reset();
    EXPECT_TRUE(fs.removeIfUnused(path));
    EXPECT_FALSE(fs.exists(path));
    EXPECT_FALSE(fs.removeIfUnused(path)) << "nothing left to remove";
}

// A hard link gives the same inode and device as its target and a link count of 2. Another file
// with the same bytes has a different inode.
TEST(DiskFileOps, FactsCountNamesAndKeepTheLastWrite) {
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string real = dir.write("real", "12345");
    std::error_code ec;
    std::filesystem::create_hard_link(real, dir.file("second"), ec);
    ASSERT_FALSE(ec) << ec.message();
    const auto second = fs.facts(dir.file("second"));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->Size, 5);
    EXPECT_EQ(second->Links, 2u);
    EXPECT_EQ(second->Inode, fs.facts(real)->Inode);
    EXPECT_EQ(second->Device, fs.facts(real)->Device);
    EXPECT_NE(fs.facts(dir.write("other", "12345"))->Inode, second->Inode);
    // A time in nanoseconds. A filesystem keeps it only to its time step: with a step of 100 ns,
    // for example, ...789 would read back as ...700.
    const std::int64_t when = 1'500'000'000'123'456'789;
    ASSERT_TRUE(fs.setLastWrite(real, when));
    EXPECT_EQ(fs.facts(real)->LastWrite, when - when % FileTimeStepNs());
    // facts gives no value for a missing file.
    EXPECT_FALSE(fs.facts(dir.file("absent")).has_value());
}

// Symbolic links are a POSIX matter here: the case is left out where the system makes none.
TEST(DiskFileOps, FactsFollowLinksAndALoopResolvesToNothing) {
    // facts and realPath follow a link to its target. A link to itself resolves to an empty name,
    // yet the link still exists and is not a file.
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string real = dir.write("real", "12345");
    if (!MakeSymbolicLink(real, dir.file("link"))) GTEST_SKIP() << "no symbolic links on this system";
    const auto viaLink = fs.facts(dir.file("link"));
    ASSERT_TRUE(viaLink.has_value());
    EXPECT_EQ(viaLink->Size, 5);
    EXPECT_EQ(viaLink->Inode, fs.facts(real)->Inode);
    EXPECT_EQ(fs.realPath(dir.file("link")), std::filesystem::canonical(real).string());
    ASSERT_TRUE(MakeSymbolicLink(dir.file("loop"), dir.file("loop")));
    EXPECT_EQ(fs.realPath(dir.file("loop")), "");
    EXPECT_TRUE(fs.exists(dir.file("loop")));
    EXPECT_FALSE(fs.isFile(dir.file("loop")));
}

// The full name a file is reached by, without "." or ".." steps; nothing for no file.
TEST(DiskFileOps, RealPathOfAPlainFileIsItsFullName) {
    // realPath removes the ".." step of sub/../real and gives an absolute name that leads to the
    // same inode as the file.
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string real = dir.write("real", "x");
    std::filesystem::create_directory(dir.file("sub"));
    const std::string resolved =
        fs.realPath(dir.file("sub") + PathSeparator() + ".." + PathSeparator() + "real");
    EXPECT_TRUE(std::filesystem::path(resolved).is_absolute()) << resolved;
    EXPECT_EQ(resolved.find(".."), std::string::npos) << resolved;
    EXPECT_EQ(FileNameOf(resolved), "real");
    EXPECT_EQ(fs.facts(resolved)->Inode, fs.facts(real)->Inode);
    // A missing file gives an empty name.
    EXPECT_EQ(fs.realPath(dir.file("absent")), "");
}

// The write bits and the running user's right to write go together, where the system has bits
// and where it has only the read-only attribute.
TEST(DiskFileOps, PermissionsWithoutWriteBitsMakeAFileReadOnly) {
    // A new file carries the owner write bit.
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string file = dir.write("file", "x");
    EXPECT_NE(fs.facts(file)->Permissions & 0200u, 0u);
    // 0444 clears every write bit.
    ASSERT_TRUE(fs.setPermissions(file, 0444));
    EXPECT_EQ(fs.facts(file)->Permissions & 0222u, 0u);
    // mayWrite is checked only where the bits bind the running user, or where the system has only
    // the read-only attribute. Elsewhere the user may still be allowed to write.
    if (PermissionBitsBind() || !HasPermissionBits()) {
        EXPECT_FALSE(fs.mayWrite(file));
    }
    // Making the file writable again lets remove succeed and leaves the folder empty for cleanup.
    ASSERT_TRUE(fs.setPermissions(file, 0644));
    EXPECT_NE(fs.facts(file)->Permissions & 0200u, 0u);
    EXPECT_TRUE(fs.mayWrite(file));
    EXPECT_TRUE(fs.remove(file));
}

// fileNames lists files and folders alike, keeps each name's case and adds no "." or ".." entries.
// Its order is not fixed, so the names are sorted before comparing.
TEST(DiskFileOps, FolderListingNamesEveryEntryOnce) {
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    dir.write("A.DBF", "x");
    dir.write("b.txt", "y");
    std::filesystem::create_directory(dir.file("sub"));
    std::vector<std::string> names = fs.fileNames(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.DBF", "b.txt", "sub"}));
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(fs.fileNames(dir.file("absent")).empty());
}

}  // namespace
}  // namespace tabrelo
