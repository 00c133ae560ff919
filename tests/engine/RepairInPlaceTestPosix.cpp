// The repair in place against other processes: a run killed at any stage loses nothing, two runs
// racing for one stamped name both land, and root gives the result back to the table's owner.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RepairFixture.h"
#include "engine/Backup.h"

namespace tabrelo {
namespace {

using repair_test::People;
using repair_test::RepairRun;
using repair_test::TableView;

// Root repairing another user's table gives the result back to that user.
TEST(RepairInPlace, OwnerAndGroupAreKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    RepairRun r;
    r.writeSettings({{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}});
    r.writeTable(People(20).build());
    ASSERT_EQ(::chown(r.table().c_str(), 65534, 65534), 0);
    r.repair();
    EXPECT_FALSE(r.engine.LastPassResult().repair.tableLeftAsItWas);
    struct stat info {};
    ASSERT_EQ(::stat(r.table().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_NE(TempDir::read(r.table()), People(20).build());
}

TEST(RepairInPlace, KillAtAnyStageLosesNothing) {
    enum Stage { DuringBackup, DuringWalk, BeforeRename };
    for (const Stage stage : {DuringBackup, DuringWalk, BeforeRename}) {
        SCOPED_TRACE(stage);
        RepairRun r;
        const std::string table = People(3000).build();
        r.writeSettings({{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}});
        r.writeTable(table);
        r.opener.afterWrite([&](std::int64_t written) {
            if (stage == DuringBackup && written >= 40000) ::raise(SIGKILL);
        });
        r.pump.setCallback([&](int call) {
            if (stage == DuringWalk && call == 100) ::raise(SIGKILL);
        });
        r.opener.beforeRename([&](const std::string&, const std::string& to) {
            if (stage == BeforeRename && to == r.table()) ::raise(SIGKILL);
            return true;
        });
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            r.repair();
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);

        EXPECT_EQ(TempDir::read(r.table()), table);
        for (const std::string& name : r.backupFiles()) {
            if (!IsTemporaryName(name)) {
                EXPECT_EQ(TempDir::read(r.backupDir + "/" + name), table) << name;
            }
        }
        // The next run (nothing killed now) clears the leftovers and repairs.
        RepairRun next;
        next.backupDir = r.backupDir;
        next.dataDir = r.dataDir;
        next.writeSettings({{"IndCreCopy", "Y"}, {"ChkDtErr", "Y"}});
        next.repair();
        EXPECT_FALSE(next.engine.LastPassResult().repair.tableLeftAsItWas);
        for (const std::string& name : next.dataFiles()) EXPECT_FALSE(IsTemporaryName(name)) << name;
        for (const std::string& name : next.backupFiles()) EXPECT_FALSE(IsTemporaryName(name)) << name;
    }
}

// Two processes repairing tables of one name into one backup folder at the same moment: both
// succeed, each output under a name of its own.
TEST(RepairInPlace, TwoProcessesRacingForOneStampedName) {
    TempDir shared;
    const std::string backup = shared.path() + "/bak";
    std::filesystem::create_directories(backup);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 2; ++i) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int code = 0;
            {
                RepairRun r;
                r.backupDir = backup;
                r.writeSettings({{"ChkDtErr", "Y"}});
                r.writeTable(People(200 + i).build());
                char byte = 0;
                ::close(go[1]);
                if (::read(go[0], &byte, 1) < 0) ::_exit(4);
                r.repair();
                code = r.engine.LastPassResult().repair.failed ? 1 : 0;
            }
            ::_exit(code);
        }
        children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);  // both start now
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::uint32_t> counts;
    for (const auto& entry : std::filesystem::directory_iterator(backup))
        counts.push_back(TableView{TempDir::read(entry.path().string())}.count());
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{200, 201}));
}

}  // namespace
}  // namespace tabrelo
