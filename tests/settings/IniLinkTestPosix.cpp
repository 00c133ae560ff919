// A settings file reached through a symbolic link is written through it only when the link stays
// in its own folder or the user named the file: a link planted where the settings file is looked
// for must not turn a run's write-back into a write to some other file of the user's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/WholeFile.h"
#include "settings/IniFile.h"
#include "settings/IniStore.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

constexpr const char* Before = "[SETUP]\nInclRDel=N\n";
constexpr const char* After = "[SETUP]\nInclRDel=Y\n";

bool Link(const std::string& target, const std::string& link) {
    return ::symlink(target.c_str(), link.c_str()) == 0;
}

TEST(IniLink, WrittenThroughOnlyWhileTheLinkStaysInItsFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("settings/sub"));
    std::filesystem::create_directories(dir.file("elsewhere"));
    struct Case {
        const char* name;
        const char* file;    // the file the link leads to, below the temporary folder
        const char* target;  // what the link holds
        const char* hop;     // a second link on the way (its name and what it holds), or null
        const char* hopTarget;
        bool written;
    } cases[] = {
        {"same_folder", "settings/real.ini", "real.ini", nullptr, nullptr, true},
        {"sub_folder", "settings/sub/real.ini", "sub/real.ini", nullptr, nullptr, true},
        {"parent_folder", "parent.ini", "../parent.ini", nullptr, nullptr, false},
        {"other_folder", "elsewhere/real.ini", "../elsewhere/real.ini", nullptr, nullptr, false},
        {"out_and_back_in", "settings/back.ini", "sub/../../settings/back.ini", nullptr, nullptr, true},
        {"through_a_sub_folder_link_out", "elsewhere/hop.ini", "sub/hop.ini", "settings/sub/hop.ini",
         "../../elsewhere/hop.ini", false},
        {"through_a_link_in_the_folder_out", "elsewhere/chain.ini", "chain_hop.ini", "settings/chain_hop.ini",
         "../elsewhere/chain.ini", false},
    };
    for (const Case& c : cases) {
        const std::string file = dir.write(c.file, Before);
        const std::string link = dir.file(std::string("settings/") + c.name + ".ini");
        ASSERT_TRUE(Link(c.target, link)) << c.name;
        if (c.hop != nullptr) {
            ASSERT_TRUE(Link(c.hopTarget, dir.file(c.hop))) << c.name;
        }
        EXPECT_EQ(LinkLeavesItsFolder(link), !c.written) << c.name;
        if (c.written) {
            EXPECT_NO_THROW(IniWriteValue(link, "SETUP", "InclRDel", "Y")) << c.name;
        } else {
            EXPECT_THROW(IniWriteValue(link, "SETUP", "InclRDel", "Y"), IniWriteError) << c.name;
            EXPECT_THROW(IniWriteValues(link, {{"SETUP", "InclRDel", "Y"}}), IniWriteError) << c.name;
        }
        EXPECT_EQ(TempDir::read(file), c.written ? After : Before) << c.name;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.name;
    }
    // Not links at all: a file is never taken for one, a missing name neither.
    EXPECT_FALSE(LinkLeavesItsFolder(dir.write("settings/plain.ini", Before)));
    EXPECT_FALSE(LinkLeavesItsFolder(dir.file("settings/absent.ini")));
}

// A link whose end cannot be reached (missing, or a loop) is not followed out of the folder either.
TEST(IniLink, DanglingAndLoopingLinksOutOfTheFolderAreRefused) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("settings"));
    const std::string dangling = dir.file("settings/dangling.ini");
    ASSERT_TRUE(Link("../nowhere/Tabrelo.ini", dangling));
    EXPECT_TRUE(LinkLeavesItsFolder(dangling));
    EXPECT_THROW(IniWriteValue(dangling, "SETUP", "InclRDel", "Y"), IniWriteError);
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
    const std::string loop = dir.file("settings/loop.ini");
    ASSERT_TRUE(Link("loop.ini", loop));
    EXPECT_THROW(IniWriteValue(loop, "SETUP", "InclRDel", "Y"), IniWriteError);
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
}

// The user's own choice (--settings) is written wherever its link leads.
TEST(IniLink, AFileTheUserNamedIsWrittenThroughItsLink) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("settings"));
    std::filesystem::create_directories(dir.file("dotfiles"));
    const std::string real = dir.write("dotfiles/Tabrelo.ini", Before);
    const std::string named = dir.file("settings/named.ini");
    const std::string other = dir.file("settings/other.ini");
    ASSERT_TRUE(Link(real, named));
    ASSERT_TRUE(Link(real, other));
    AllowWritesThroughLink(named);
    EXPECT_THROW(IniWriteValue(other, "SETUP", "InclRDel", "Y"), IniWriteError);
    EXPECT_EQ(TempDir::read(real), Before);
    IniWriteValue(named, "SETUP", "InclRDel", "Y");
    EXPECT_EQ(TempDir::read(real), After);
    EXPECT_TRUE(std::filesystem::is_symlink(named));
}

}  // namespace
}  // namespace tabrelo
