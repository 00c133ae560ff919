// The disk side of the file-system seam: the rename that never replaces, the private file that
// marks itself in use for as long as its stream lives, and the facts a repair compares.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/ByteStream.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

TEST(DiskFileOps, RenameNewNeverReplaces) {
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string from = dir.write("from", "new");
    const std::string taken = dir.write("taken", "old");
    EXPECT_EQ(fs.renameNew(from, taken), RenameOutcome::Taken);
    EXPECT_EQ(TempDir::read(taken), "old");
    EXPECT_EQ(fs.renameNew(from, dir.file("free")), RenameOutcome::Done);
    EXPECT_EQ(TempDir::read(dir.file("free")), "new");
    EXPECT_FALSE(fs.exists(from));
    EXPECT_EQ(fs.renameNew(dir.file("absent"), dir.file("other")), RenameOutcome::Failed);
}

TEST(DiskFileOps, RenameReplacesAndRemoveRefusesFolders) {
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string a = dir.write("a", "A");
    const std::string b = dir.write("b", "B");
    EXPECT_TRUE(fs.rename(a, b));
    EXPECT_EQ(TempDir::read(b), "A");
    EXPECT_FALSE(fs.exists(a));
    EXPECT_FALSE(fs.rename(a, b));
    EXPECT_TRUE(fs.remove(b));
    EXPECT_FALSE(fs.remove(b));
    EXPECT_FALSE(fs.remove(dir.path()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

TEST(DiskFileOps, PrivateFileIsOwnerOnlyAndInUseWhileItsStreamLives) {
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string path = dir.file("private");
    auto stream = fs.open(path, OpenMode::CreatePrivate);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(fs.facts(path)->Permissions, 0600u);
    EXPECT_TRUE(fs.inUse(path));
    EXPECT_EQ(fs.open(path, OpenMode::CreatePrivate), nullptr) << "never an existing file";
    stream.reset();
    EXPECT_FALSE(fs.inUse(path));
    EXPECT_FALSE(fs.inUse(dir.write("plain", "x")));
}

TEST(DiskFileOps, FactsFollowLinksAndCountNames) {
    TempDir dir;
    FileOpener& fs = DefaultFileOpener();
    const std::string real = dir.write("real", "12345");
    ASSERT_EQ(::symlink(real.c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(::link(real.c_str(), dir.file("second").c_str()), 0);
    const auto viaLink = fs.facts(dir.file("link"));
    ASSERT_TRUE(viaLink.has_value());
    EXPECT_EQ(viaLink->Size, 5);
    EXPECT_EQ(viaLink->Links, 2u);
    EXPECT_EQ(viaLink->Inode, fs.facts(real)->Inode);
    EXPECT_EQ(fs.realPath(dir.file("link")), std::filesystem::canonical(real).string());
    ASSERT_EQ(::symlink(dir.file("loop").c_str(), dir.file("loop").c_str()), 0);
    EXPECT_EQ(fs.realPath(dir.file("loop")), "");
    EXPECT_TRUE(fs.exists(dir.file("loop")));
    EXPECT_FALSE(fs.isFile(dir.file("loop")));
    ASSERT_TRUE(fs.setLastWrite(real, 1'500'000'000'123'456'789));
    EXPECT_EQ(fs.facts(real)->LastWrite, 1'500'000'000'123'456'789);
}

}  // namespace
}  // namespace tabrelo
