// tabrelo-cli started with one of its standard streams closed (`>&-`, `2>&-`, `<&-`): the report and
// the warnings never land in a file the program opens. The recoding table and the settings file come
// out of such a run exactly as out of a run with every stream open, whether the recoding table was
// sound or had to be made anew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "CliSettingsFolder.h"
#include "settings/IniFile.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

class CliClosedStreams : public ::testing::Test {
protected:
    void SetUp() override {
        ini_ = SettingsInTestFolder(dir_);
        table_ = dir_.file("T.DBF");
    }

    void FreshTable() const {
        fs::copy_file(std::string(TABRELO_BIN_DIR) + "/samples/BAD_NUMBERS.DBF", table_,
                      fs::copy_options::overwrite_existing);
    }

    // Repairs the table with descriptor `closed` closed (-1: none); the other two streams lead to
    // the null device. The exit status, -1 when the program did not end by itself.
    int RepairWithClosed(int closed) const {
        const std::string cli = std::string(TABRELO_BIN_DIR) + "/tabrelo-cli";
        const pid_t child = fork();
        if (child == 0) {
            for (int descriptor = 0; descriptor <= 2; ++descriptor) {
                const int null = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
                if (null < 0 || dup2(null, descriptor) != descriptor) _exit(97);
                if (null != descriptor) close(null);
            }
            if (closed >= 0) close(closed);
            execl(cli.c_str(), cli.c_str(), "--settings", ini_.c_str(), "--format", "plain", "repair",
                  table_.c_str(), static_cast<char*>(nullptr));
            _exit(98);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    std::set<std::string> TopLevelNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    TempDir dir_;
    std::string ini_, table_;
};

TEST_F(CliClosedStreams, NoReportOrWarningGoesIntoTheRecodingTableOrTheSettings) {
    // A run with every stream open makes the recoding table; what it leaves is what every run leaves.
    FreshTable();
    ASSERT_EQ(RepairWithClosed(-1), 1);
    const std::string recodingPath = dir_.file("TR_TAB.DBF");
    const std::string recoding = TempDir::read(recodingPath);
    const std::string settings = TempDir::read(ini_);
    const std::string repaired = TempDir::read(table_);
    const std::set<std::string> names = TopLevelNames();
    ASSERT_FALSE(recoding.empty());

    for (const int closed : {0, 1, 2}) {
        for (const bool damaged : {false, true}) {
            SCOPED_TRACE("descriptor " + std::to_string(closed) +
                         (damaged ? ", damaged recoding table" : ""));
            FreshTable();
            // A recoding table that cannot be read is made anew, with a warning on standard error.
            if (damaged) dir_.write("TR_TAB.DBF", "not a table");
            EXPECT_EQ(RepairWithClosed(closed), 1);
            EXPECT_EQ(TempDir::read(recodingPath), recoding);
            EXPECT_EQ(TempDir::read(ini_), settings);
            EXPECT_EQ(TempDir::read(table_), repaired);
            EXPECT_EQ(TopLevelNames(), names);
        }
    }
}

}  // namespace
}  // namespace tabrelo
