// Which settings file a run uses (a table of situations over a scripted environment), and what the
// first start of a per-user installation does with real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/FileSystem.h"
#include "settings/IniFile.h"
#include "settings/SettingsLocation.h"
#include "settings/UserSettingsFile.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// One situation: programFolder, option and variables are the inputs, files lists the paths that
// exist, writableFiles those that may be written, and windows selects the Windows rules. The last
// six fields are the expected result, where an empty string means the resolver leaves that field
// empty.
struct LocationCase {
    const char* name;
    std::string programFolder;
    std::string option;
    std::map<std::string, std::string> variables;
    std::set<std::string> files;
    std::set<std::string> writableFiles;
    bool windows;
    SettingsMode mode;
    std::string iniPath;
    std::string installedIni;
    std::string contentFolder;
    std::string userDataFolder;
    std::string recodingTable;
};
void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.name; }

// The resolver sees only the case, never the real environment or disk. The lambdas hold c by
// reference, so the case must outlive the probe; in ChoosesTheFile it is the GetParam reference,
// valid for the whole test. An absent variable gives nullopt but a variable set to "" gives an
// empty string, so EmptyVariableIsNoOverride checks that a set but empty variable counts as none.
// Existence and writability come from separate sets, so a file can exist yet be read only.
SettingsProbe ScriptedProbe(const LocationCase& c) {
    SettingsProbe probe;
    probe.variable = [&c](const std::string& name) -> std::optional<std::string> {
        const auto it = c.variables.find(name);
        if (it == c.variables.end()) return std::nullopt;
        return it->second;
    };
    probe.fileExists = [&c](const std::string& path) { return c.files.count(path) > 0; };
    probe.writable = [&c](const std::string& path) { return c.writableFiles.count(path) > 0; };
    probe.windowsRules = c.windows;
    return probe;
}

class SettingsLocationRules : public ::testing::TestWithParam<LocationCase> {};

// Every field is checked, so a row fails when the mode is right but any path is wrong. In
// OptionBeatsVariable no file exists at all, and installedIni and contentFolder still name the
// program folder.
TEST_P(SettingsLocationRules, ChoosesTheFile) {
    const LocationCase& c = GetParam();
    const SettingsLocation location = ResolveSettingsLocation(c.programFolder, c.option, ScriptedProbe(c));
    EXPECT_EQ(location.mode, c.mode);
    EXPECT_EQ(location.iniPath, c.iniPath);
    EXPECT_EQ(location.installedIni, c.installedIni);
    EXPECT_EQ(location.contentFolder, c.contentFolder);
    EXPECT_EQ(location.userDataFolder, c.userDataFolder);
    EXPECT_EQ(location.recodingTable, c.recodingTable);
}

// With only HOME, per-user paths fall back to HOME plus .config/tabrelo and .local/share/tabrelo,
// as the InstalledNoProgramFolderFile row expects.
const std::map<std::string, std::string> kHome = {{"HOME", "/home/ana"}};
// The data folder carries a trailing slash and the config folder none; PortableReadOnlyGoesPerUser
// expects "/dat/tabrelo/" and "/cfg/tabrelo/Tabrelo.ini", so a slash is neither doubled nor lost.
const std::map<std::string, std::string> kXdg = {
    {"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/dat/"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLocationRules,
    ::testing::Values(LocationCase{"PortableWritable",
                                   "/opt/t/",
                                   "",
                                   kHome,
                                   {"/opt/t/Tabrelo.ini"},
                                   {"/opt/t/Tabrelo.ini"},
                                   false,
                                   SettingsMode::Portable,
                                   "/opt/t/Tabrelo.ini",
                                   "/opt/t/Tabrelo.ini",
                                   "/opt/t/",
                                   "",
                                   "/opt/t/TR_TAB.DBF"},
                      LocationCase{"PortableReadOnlyGoesPerUser",
                                   "/opt/t/",
                                   "",
                                   kXdg,
                                   {"/opt/t/Tabrelo.ini"},
                                   {},
                                   false,
                                   SettingsMode::PerUser,
                                   "/cfg/tabrelo/Tabrelo.ini",
                                   "/opt/t/Tabrelo.ini",
                                   "/opt/t/",
                                   "/dat/tabrelo/",
                                   "/cfg/tabrelo/TR_TAB.DBF"},
                      LocationCase{"InstalledNoProgramFolderFile",
                                   "/usr/bin/",
                                   "",
                                   kHome,
                                   {"/usr/share/tabrelo/Tabrelo.ini"},
                                   {"/usr/share/tabrelo/Tabrelo.ini"},
                                   false,
                                   SettingsMode::PerUser,
                                   "/home/ana/.config/tabrelo/Tabrelo.ini",
                                   "/usr/share/tabrelo/Tabrelo.ini",
                                   "/usr/share/tabrelo/",
                                   "/home/ana/.local/share/tabrelo/",
                                   "/home/ana/.config/tabrelo/TR_TAB.DBF"},
                      LocationCase{
                          "RelativeXdgFoldersAreIgnored",
                          "/usr/bin/",
                          "",
                          {{"HOME", "/home/ana/"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", ""}},
                          {"/usr/share/tabrelo/Tabrelo.ini"},
                          {},
                          false,
                          SettingsMode::PerUser,
                          "/home/ana/.config/tabrelo/Tabrelo.ini",
                          "/usr/share/tabrelo/Tabrelo.ini",
                          "/usr/share/tabrelo/",
                          "/home/ana/.local/share/tabrelo/",
                          "/home/ana/.config/tabrelo/TR_TAB.DBF"},
                      LocationCase{"OptionOverridesPortable",
                                   "/opt/t/",
                                   "/x/my.ini",
                                   kHome,
                                   {"/opt/t/Tabrelo.ini"},
                                   {"/opt/t/Tabrelo.ini"},
                                   false,
                                   SettingsMode::Option,
                                   "/x/my.ini",
                                   "/opt/t/Tabrelo.ini",
                                   "/opt/t/",
                                   "",
                                   "/x/TR_TAB.DBF"},
                      LocationCase{"VariableOverridesPerUser",
                                   "/usr/bin/",
                                   "",
                                   {{"HOME", "/home/ana"}, {"TABRELO_SETTINGS", "/y/v.ini"}},
                                   {"/usr/share/tabrelo/Tabrelo.ini"},
                                   {},
                                   false,
                                   SettingsMode::Variable,
                                   "/y/v.ini",
                                   "/usr/share/tabrelo/Tabrelo.ini",
                                   "/usr/share/tabrelo/",
                                   "",
                                   "/y/TR_TAB.DBF"},
                      LocationCase{"OptionBeatsVariable",
                                   "/usr/bin/",
                                   "/x/my.ini",
                                   {{"TABRELO_SETTINGS", "/y/v.ini"}},
                                   {},
                                   {},
                                   false,
                                   SettingsMode::Option,
                                   "/x/my.ini",
                                   "/usr/bin/Tabrelo.ini",
                                   "/usr/bin/",
                                   "",
                                   "/x/TR_TAB.DBF"},
                      LocationCase{"EmptyVariableIsNoOverride",
                                   "/opt/t/",
                                   "",
                                   {{"HOME", "/h"}, {"TABRELO_SETTINGS", ""}},
                                   {"/opt/t/Tabrelo.ini"},
                                   {"/opt/t/Tabrelo.ini"},
                                   false,
                                   SettingsMode::Portable,
                                   "/opt/t/Tabrelo.ini",
                                   "/opt/t/Tabrelo.ini",
                                   "/opt/t/",
                                   "",
                                   "/opt/t/TR_TAB.DBF"},
                      LocationCase{"NoHomeUsesInstalledReadOnly",
                                   "/usr/bin/",
                                   "",
                                   {},
                                   {"/usr/share/tabrelo/Tabrelo.ini"},
                                   {},
                                   false,
                                   SettingsMode::InstalledOnly,
                                   "/usr/share/tabrelo/Tabrelo.ini",
                                   "/usr/share/tabrelo/Tabrelo.ini",
                                   "/usr/share/tabrelo/",
                                   "",
                                   "/usr/share/tabrelo/TR_TAB.DBF"},
                      LocationCase{"WindowsRoamingSettingsLocalData",
                                   "C:\\Tabrelo\\",
                                   "",
                                   {{"APPDATA", "C:\\Users\\ana\\AppData\\Roaming"},
                                    {"LOCALAPPDATA", "C:\\Users\\ana\\AppData\\Local"}},
                                   {"C:\\Tabrelo\\Tabrelo.ini"},
                                   {},
                                   true,
                                   SettingsMode::PerUser,
                                   "C:\\Users\\ana\\AppData\\Roaming\\Tabrelo\\Tabrelo.ini",
                                   "C:\\Tabrelo\\Tabrelo.ini",
                                   "C:\\Tabrelo\\",
                                   "C:\\Users\\ana\\AppData\\Local\\Tabrelo\\",
                                   "C:\\Users\\ana\\AppData\\Roaming\\Tabrelo\\TR_TAB.DBF"}));

// The real probe: a file without any write permission is read only even for a privileged user.
TEST(SettingsLocationFiles, ReadOnlyProgramFolderFileIsNotPortable) {
    // A fresh file counts as writable and the same file at 0444 does not; neither a missing file
    // nor a folder counts.
    TempDir dir;
    const std::string ini = dir.write("Tabrelo.ini", "[SETUP]\nChkDtErr=Y\n");
    EXPECT_TRUE(SettingsFileWritable(ini));
    ASSERT_TRUE(SetPermissionBits(ini, 0444));
    EXPECT_FALSE(SettingsFileWritable(ini));
    EXPECT_FALSE(SettingsFileWritable(dir.file("missing.ini")));
    EXPECT_FALSE(SettingsFileWritable(dir.path()));
}

// Every path lies inside one TempDir: the installed file under share, the user's file under
// config/tabrelo and the data folder under data/tabrelo/. Location gives the PerUser mode
// PrepareUserSettings acts on, and Installed creates share before writing the installed file
// there.
class UserSettingsFirstStart : public ::testing::Test {
protected:
    SettingsLocation Location() const {
        SettingsLocation location;
        location.mode = SettingsMode::PerUser;
        location.installedIni = dir_.file("share/Tabrelo.ini");
        location.iniPath = dir_.file("config/tabrelo/Tabrelo.ini");
        location.userDataFolder = dir_.file("data/tabrelo/");
        return location;
    }
    std::string Installed(const std::string& text) const {
        std::filesystem::create_directories(dir_.file("share"));
        return dir_.write("share/Tabrelo.ini", text);
    }
    TempDir dir_;
};

// CRLF ends, a comment line, empty Path values for a first start to fill, a set PthGrpDbfFi that
// must stay, a quoted value with leading blanks, and a section no user file has.
constexpr const char* kInstalled =
    "; comment kept\r\n[SETUP]\r\nChkDtErr=Y\r\nNewOption=Y\r\nLead=\"  x\"\r\n"
    "[Path]\r\nOldDBF Path=\r\nLog Path=\r\nPthGrpDbfFi=/usr/share/tabrelo/samples\r\n[New "
    "Section]\r\nA=1\r\n";

// A missing user file is made from the installed one. The surviving comment line shows a copy
// rather than a rebuild, and the empty OldDBF Path and Log Path become userDataFolder plus backup
// and logs. The set PthGrpDbfFi is kept, and the quoted Lead reads back with its blanks.
TEST_F(UserSettingsFirstStart, CopiesTheInstalledFileWithUserFolders) {
    Installed(kInstalled);
    const SettingsLocation location = Location();
    const UserSettingsOutcome outcome = PrepareUserSettings(location);
    EXPECT_TRUE(outcome.created);
    EXPECT_TRUE(outcome.problems.empty());
    const std::string text = TempDir::read(location.iniPath);
    EXPECT_NE(text.find("; comment kept\r\n"), std::string::npos);
    EXPECT_EQ(IniRead(location.iniPath, "Path", "OldDBF Path"), dir_.file("data/tabrelo/backup"));
    EXPECT_EQ(IniRead(location.iniPath, "Path", "Log Path"), dir_.file("data/tabrelo/logs"));
    EXPECT_EQ(IniRead(location.iniPath, "Path", "PthGrpDbfFi"), "/usr/share/tabrelo/samples");
    EXPECT_EQ(IniRead(location.iniPath, "SETUP", "Lead"), "  x");
    // The data folders wait until something needs them.
    EXPECT_FALSE(FolderExists(dir_.file("data/tabrelo/backup")));
}

// The user's file differs in case and line ends, so keys are matched without case. The seven
// installed keys minus the two the user has (ChkDtErr, OldDBF Path) give five added keys. Each
// gets the installed value except Log Path, which gets the data folder as on a first start; the
// user's values and the key Mine stay.
TEST_F(UserSettingsFirstStart, MissingKeysGetInstalledValuesAndNothingElseChanges) {
    Installed(kInstalled);
    const SettingsLocation location = Location();
    std::filesystem::create_directories(dir_.file("config/tabrelo"));
    const std::string before = "[setup]\nchkdterr=N\nMine=1\n[Path]\nOldDBF Path=/my/backup\n";
    dir_.write("config/tabrelo/Tabrelo.ini", before);

    const UserSettingsOutcome outcome = PrepareUserSettings(location);
    EXPECT_FALSE(outcome.created);
    EXPECT_EQ(outcome.keysAdded, 5u);  // NewOption, Lead, Log Path, PthGrpDbfFi, A
    const std::string after = TempDir::read(location.iniPath);
    // rfind from position 0 only tests whether the file still begins with the user's first three
    // lines byte for byte.
    EXPECT_EQ(after.rfind("[setup]\nchkdterr=N\nMine=1\n", 0), 0u) << after;
    EXPECT_EQ(IniRead(location.iniPath, "SETUP", "ChkDtErr"), "N");
    EXPECT_EQ(IniRead(location.iniPath, "SETUP", "NewOption"), "Y");
    EXPECT_EQ(IniRead(location.iniPath, "SETUP", "Lead"), "  x");
    EXPECT_EQ(IniRead(location.iniPath, "Path", "OldDBF Path"), "/my/backup");
    EXPECT_EQ(IniRead(location.iniPath, "Path", "Log Path"), dir_.file("data/tabrelo/logs"));
    EXPECT_EQ(IniRead(location.iniPath, "New Section", "A"), "1");

    // A second start finds nothing to add and leaves the file byte for byte.
    EXPECT_EQ(PrepareUserSettings(location).keysAdded, 0u);
    EXPECT_EQ(TempDir::read(location.iniPath), after);
}

// With no installed file there is nothing to copy: one problem names installedIni and no user file
// appears.
TEST_F(UserSettingsFirstStart, UnreadableInstalledFileIsSaidAndNothingIsMade) {
    const SettingsLocation location = Location();
    const UserSettingsOutcome outcome = PrepareUserSettings(location);
    ASSERT_EQ(outcome.problems.size(), 1u);
    EXPECT_NE(outcome.problems[0].find(location.installedIni), std::string::npos);
    EXPECT_FALSE(FileExists(location.iniPath));
}

// With the mode switched to Variable no user file is created, although the installed file exists.
TEST_F(UserSettingsFirstStart, OtherModesLeaveFilesAlone) {
    Installed(kInstalled);
    SettingsLocation location = Location();
    location.mode = SettingsMode::Variable;
    EXPECT_FALSE(PrepareUserSettings(location).created);
    EXPECT_FALSE(FileExists(location.iniPath));
}

// Both calls are expected to succeed, but only the default backup folder, here given with a
// trailing slash, is made; the chosen folder is not created.
TEST_F(UserSettingsFirstStart, OnlyDefaultDataFoldersAreCreated) {
    const SettingsLocation location = Location();
    EXPECT_TRUE(CreateDefaultDataFolder(location, DefaultBackupFolder(location) + "/"));
    EXPECT_TRUE(FolderExists(DefaultBackupFolder(location)));
    EXPECT_TRUE(CreateDefaultDataFolder(location, dir_.file("chosen")));
    EXPECT_FALSE(FolderExists(dir_.file("chosen")));
}

}  // namespace
}  // namespace tabrelo
