// A pass snapshot reads the settings file once per scope and thread: edits by others count from
// the next scope, the thread's own writes at once.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "settings/IniFile.h"
#include "settings/IniPassSnapshot.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// Another program's edit: the file's bytes change without our writer.
void EditElsewhere(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(IniPassSnapshot, EditByAnotherProgramCountsFromTheNextScope) {
    TempDir dir;
    const std::string path = dir.write("Tabrelo.ini", "[S]\nk=first\n");
    {
        const IniPassSnapshot pass;
        EXPECT_EQ(IniRead(path, "S", "k"), "first");
        EditElsewhere(path, "[S]\nk=second\nadded=yes\n");
        EXPECT_EQ(IniRead(path, "S", "k"), "first");
        EXPECT_EQ(IniRead(path, "S", "added"), "");  // the whole file as it stood, not a mix
        {
            const IniPassSnapshot nested;  // an inner scope neither reloads nor drops the copy
            EXPECT_EQ(IniRead(path, "S", "k"), "first");
        }
        EXPECT_EQ(IniRead(path, "S", "k"), "first");
    }
    EXPECT_EQ(IniRead(path, "S", "k"), "second");  // outside any scope: every lookup looks
    EditElsewhere(path, "[S]\nk=third\n");
    const IniPassSnapshot next;
    EXPECT_EQ(IniRead(path, "S", "k"), "third");  // a new scope starts from the file as it is
}

TEST(IniPassSnapshot, OwnWritesAreReadBackAtOnce) {
    TempDir dir;
    const std::string path = dir.write("Tabrelo.ini", "[S]\nk=old\n");
    const std::string link = dir.file("Link.ini");
    const bool linked = MakeSymbolicLink(path, link);
    const IniPassSnapshot pass;
    EXPECT_EQ(IniRead(path, "S", "k"), "old");
    if (linked) {
        EXPECT_EQ(IniRead(link, "S", "k"), "old");
    }
    IniWriteValue(path, "S", "k", "mine");
    EXPECT_EQ(IniRead(path, "S", "k"), "mine");
    if (!linked) GTEST_SKIP() << "no symbolic links here: the write through a link is not tried";
    // A write through the link replaces the file it points at: both names read it back.
    IniWriteValues(link, {{"S", "k", "through link"}, {"T", "x", "1"}});
    EXPECT_EQ(IniRead(link, "S", "k"), "through link");
    EXPECT_EQ(IniRead(link, "T", "x"), "1");
    EditElsewhere(path, "[S]\nk=other program\n");
    EXPECT_EQ(IniRead(link, "S", "k"), "through link");
}

TEST(IniPassSnapshot, EachThreadHasItsOwn) {
    TempDir dir;
    const std::string path = dir.write("Tabrelo.ini", "[S]\nk=before\n");
    const IniPassSnapshot pass;
    ASSERT_EQ(IniRead(path, "S", "k"), "before");
    EditElsewhere(path, "[S]\nk=after\n");
    std::string plain, inScope;
    std::thread([&] {
        plain = IniRead(path, "S", "k");
        const IniPassSnapshot workerPass;
        inScope = IniRead(path, "S", "k");
    }).join();
    EXPECT_EQ(plain, "after");
    EXPECT_EQ(inScope, "after");
    EXPECT_EQ(IniRead(path, "S", "k"), "before");
}

TEST(IniPassSnapshot, MissingFileIsLookedForAgain) {
    TempDir dir;
    const std::string path = dir.file("Tabrelo.ini");
    const IniPassSnapshot pass;
    EXPECT_EQ(IniRead(path, "S", "k"), "");
    EditElsewhere(path, "[S]\nk=now there\n");
    EXPECT_EQ(IniRead(path, "S", "k"), "now there");
    EditElsewhere(path, "[S]\nk=changed\n");
    EXPECT_EQ(IniRead(path, "S", "k"), "now there");
}

}  // namespace
}  // namespace tabrelo
