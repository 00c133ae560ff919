/*
 * Copies the built Tabrelo.ini into the test folder, makes backup and logs folders there and
 * points OldDBF Path and Log Path at them, then returns the copy's path.
 */
#include "CliSettingsFolder.h"

#include <filesystem>

#include "settings/IniFile.h"

namespace tabrelo {

std::string SettingsInTestFolder(const TempDir& dir) {
    namespace fs = std::filesystem;
    const std::string ini = dir.file("Tabrelo.ini");
    fs::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", ini);
    fs::create_directories(dir.file("backup"));
    fs::create_directories(dir.file("logs"));
    IniWriteValues(ini,
                   {{"Path", "OldDBF Path", dir.file("backup")}, {"Path", "Log Path", dir.file("logs")}});
    return ini;
}

}  // namespace tabrelo
