// The folder walk of the group run: order, links, unreadable folders, deep trees.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/FolderWalk.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

// Records the walk as lines: "+folder", "-folder", "file", "!folder".
class Recorder : public FolderWalkVisitor {
public:
    // Log lines: "+" enter, "-" leave, "!" unreadable, "~" refused by Enters, and a bare path for
    // a file.
    std::vector<std::string> events;
    // The file name at which VisitFile asks the walk to stop. When it is left empty, no file name
    // equals it, so the walk is never stopped.
    std::string stopAt;
    // Folder paths, with their trailing separator, that Enters refuses.
    std::vector<std::string> passOver;
    // Only a refused folder is logged here. An entered folder shows up through EnterFolder.
    bool Enters(const std::string& f) override {
        if (std::find(passOver.begin(), passOver.end(), f) == passOver.end()) return true;
        events.push_back("~" + f);
        return false;
    }
    void EnterFolder(const std::string& f) override { events.push_back("+" + f); }
    void LeaveFolder(const std::string& f) override { events.push_back("-" + f); }
    // f is the folder with its trailing separator and n the entry name, so f + n is the full path.
    bool VisitFile(const std::string& f, const std::string& n) override {
        events.push_back(f + n);
        return n != stopAt;
    }
    void UnreadableFolder(const std::string& f) override { events.push_back("!" + f); }
};

// What the walk must give for `folder`, from the file system's own listing order.
void Expected(const std::string& folder, std::vector<std::string>& out) {
    // Builds the expected log from directory_iterator, so the walk must follow the listing's order
    // and enter each subfolder where the listing meets it.
    out.push_back("+" + folder);
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A link to a folder is neither entered nor listed as a file, which keeps the walk out of
        // loops.
        if (entry.is_symlink() && fs::is_directory(entry.status())) continue;
        // A link to a file, or a dangling link, is not a directory here, so it is listed as a
        // file.
        if (entry.is_directory())
            Expected(folder + name + "/", out);
        else
            out.push_back(folder + name);
    }
    out.push_back("-" + folder);
}

TEST(FolderWalk, EntersEachSubfolderWhereTheListingMeetsIt) {
    TempDir dir;
    const std::string root = dir.path() + "/";
    for (const char* f : {"a.dbf", "z.dbf", "S/b.dbf", "S/T/c.dbf", "U/d.txt", "m.dbf"}) {
        fs::create_directories(fs::path(root + f).parent_path());
        dir.write(f, "x");
    }
    // A link from inside S back to S, which would repeat forever if followed.
    fs::create_directory_symlink(root + "S", root + "S/T/loop");  // a loop
    fs::create_symlink(root + "a.dbf", root + "U/link.dbf");      // a link to a file is a file
    fs::create_symlink(root + "gone", root + "U/dangling.dbf");
    Recorder walk;
    WalkFolderTree(root, walk);
    std::vector<std::string> expected;
    Expected(root, expected);
    EXPECT_EQ(walk.events, expected);
    // A dangling link is still reported as a file.
    EXPECT_NE(std::find(walk.events.begin(), walk.events.end(), root + "U/dangling.dbf"), walk.events.end());
}

TEST(FolderWalk, StopEndsEveryEnclosingFolder) {
    TempDir dir;
    const std::string root = dir.path() + "/";
    fs::create_directories(root + "S/T");
    dir.write("S/T/stop.dbf", "x");
    dir.write("S/T/after.dbf", "x");
    dir.write("S/after.dbf", "x");
    dir.write("after.dbf", "x");
    Recorder walk;
    walk.stopAt = "stop.dbf";
    WalkFolderTree(root, walk);
    const auto stopAt = std::find(walk.events.begin(), walk.events.end(), root + "S/T/stop.dbf");
    ASSERT_NE(stopAt, walk.events.end());
    // After the stop, only "-" lines may follow: every open folder is left, and no further file is
    // visited.
    for (auto it = stopAt + 1; it != walk.events.end(); ++it) EXPECT_EQ((*it)[0], '-') << *it;
}

TEST(FolderWalk, UnreadableFolderIsReportedAndPassedOver) {
    // root is not bound by folder permissions, so the locked folder would be readable.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    TempDir dir;
    const std::string root = dir.path() + "/";
    fs::create_directories(root + "locked");
    dir.write("locked/x.dbf", "x");
    dir.write("open.dbf", "x");
    // With no permissions the folder cannot be listed.
    fs::permissions(root + "locked", fs::perms::none);
    Recorder walk;
    WalkFolderTree(root, walk);
    // Restored before the checks so that TempDir can remove the folder.
    fs::permissions(root + "locked", fs::perms::owner_all);
    // The locked folder is reported with a trailing separator. The walk goes on to its siblings
    // without visiting its contents.
    EXPECT_NE(std::find(walk.events.begin(), walk.events.end(), "!" + root + "locked/"), walk.events.end());
    EXPECT_NE(std::find(walk.events.begin(), walk.events.end(), root + "open.dbf"), walk.events.end());
    EXPECT_EQ(std::find(walk.events.begin(), walk.events.end(), root + "locked/x.dbf"), walk.events.end());
}

TEST(FolderWalk, DeepTreeIsWalkedToTheBottom) {
    TempDir dir;
    std::string deepest = dir.path();
    // 1500 nested folders, each checked as it is made, so a failure names its depth.
    for (int i = 0; i < 1500; ++i) {
        deepest += "/d";
        std::error_code ec;
        ASSERT_TRUE(fs::create_directory(deepest, ec)) << i << ": " << ec.message();
    }
    std::ofstream(deepest + "/bottom.dbf") << "x";
    Recorder walk;
    WalkFolderTree(dir.path() + "/", walk);
    EXPECT_NE(std::find(walk.events.begin(), walk.events.end(), deepest + "/bottom.dbf"), walk.events.end());
    // 1500 folders plus the root give 1501 enter lines.
    EXPECT_EQ(
        std::count_if(walk.events.begin(), walk.events.end(), [](const auto& e) { return e[0] == '+'; }),
        1501);
}

TEST(FolderWalk, MissingRootGivesNothing) {
    TempDir dir;
    Recorder walk;
    // A missing root gives no lines at all, not even an unreadable report.
    WalkFolderTree(dir.file("absent") + "/", walk);
    EXPECT_TRUE(walk.events.empty());
}

TEST(FolderWalk, FolderTheVisitorRefusesIsPassedOverWithEverythingInIt) {
    TempDir dir;
    const std::string root = dir.path() + "/";
    for (const char* f : {"a.dbf", "backup/a.dbf", "backup/old/b.dbf"}) {
        fs::create_directories(fs::path(root + f).parent_path());
        dir.write(f, "x");
    }
    Recorder walk;
    walk.passOver = {root + "backup/"};
    WalkFolderTree(root, walk);
    // A refused folder gets only its "~" line: no enter, no leave and none of its contents.
    std::vector<std::string> expected = {"+" + root, "-" + root};
    for (const auto& entry : fs::directory_iterator(root))
        expected.insert(expected.end() - 1, entry.is_directory() ? "~" + root + "backup/" : root + "a.dbf");
    EXPECT_EQ(walk.events, expected);

    Recorder refusesRoot;
    refusesRoot.passOver = {root};
    WalkFolderTree(root, refusesRoot);
    // Refusing the root itself ends the walk with that single line.
    EXPECT_EQ(refusesRoot.events, std::vector<std::string>{"~" + root});
}

}  // namespace
}  // namespace tabrelo
