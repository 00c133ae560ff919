// Windows: the settings file under a UTF-16 name, paths with drive letters and UNC names as values,
// and its atomic replacement while other programs read it or hold it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Utf8Path.h"
#include "settings/IniFile.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/WindowsHandles.h"

namespace tabrelo {
namespace {

TEST(IniWindows, UncAndDrivePathsAreKeptAsWritten) {
    TempDir dir;
    const std::string folder = dir.path() +
                               "\\Einstellungen \xC3\x84"
                               "\\";  // "Ä"
    ASSERT_TRUE(std::filesystem::create_directories(Utf8Path(folder)));
    const std::string ini = folder + "Tabrelo.ini";
    ASSERT_EQ(dir.write("Einstellungen \xC3\x84/Tabrelo.ini", "[Path]\r\n"),
              dir.file("Einstellungen \xC3\x84/Tabrelo.ini"));
    IniWriteValue(ini, "Path", "OldDBF Path", "\\\\server\\share\\Sicherung\\");
    IniWriteValue(ini, "Path", "Log Path", "C:\\Daten\\M\xC3\xBCller\\Logs");
    EXPECT_EQ(IniRead(ini, "path", "olddbf path"), "\\\\server\\share\\Sicherung\\");
    EXPECT_EQ(IniRead(ini, "Path", "Log Path"), "C:\\Daten\\M\xC3\xBCller\\Logs");
    EXPECT_EQ(
        TempDir::read(ini),
        "[Path]\r\nOldDBF Path=\\\\server\\share\\Sicherung\\\r\nLog Path=C:\\Daten\\M\xC3\xBCller\\Logs\r\n")
        << "the file's own line ends are kept";
}

// A program that holds the settings file without letting it be replaced (an editor, a backup
// tool) makes the write fail with the file as it was; once it lets go, the write lands.
TEST(IniWindows, HeldFileRefusesTheReplacementAndKeepsItsText) {
    TempDir dir;
    const std::string ini = dir.write("Tabrelo.ini", "[A]\r\nk=1\r\n");
    for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        SCOPED_TRACE(share);
        const HeldFile holder(ini, GENERIC_READ, share);
        ASSERT_TRUE(holder.held());
        EXPECT_THROW(IniWriteValue(ini, "A", "k", "3"), IniWriteError);
    }
    EXPECT_EQ(TempDir::read(ini), "[A]\r\nk=1\r\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Utf8Path(dir.path())))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left";
    IniWriteValue(ini, "A", "k", "2");
    EXPECT_EQ(IniRead(ini, "A", "k"), "2");
}

TEST(IniWindows, ReadOnlyAttributeRefusesWrites) {
    TempDir dir;
    const std::string ini = dir.write("Tabrelo.ini", "[A]\r\nk=1\r\n");
    ASSERT_TRUE(SetPermissionBits(ini, 0444));
    EXPECT_THROW(IniWriteValue(ini, "A", "k", "2"), IniWriteError);
    EXPECT_EQ(IniRead(ini, "A", "k"), "1");
    ASSERT_TRUE(SetPermissionBits(ini, 0666));
}

}  // namespace
}  // namespace tabrelo
