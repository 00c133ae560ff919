// A program started without one of its standard streams: after the guard each of descriptors 0, 1
// and 2 is the null device, and the next file opened gets a number of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/StandardStreams.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

bool IsNullDevice(int descriptor) {
    struct stat null {
    }, open{};
    return stat("/dev/null", &null) == 0 && fstat(descriptor, &open) == 0 && S_ISCHR(open.st_mode) &&
           open.st_rdev == null.st_rdev;
}

// In a child: closes `closed`, guards, opens a file. Exit status 0 when all went as promised, else
// the step that failed (the child has no stream left to say more).
int GuardInChild(const std::vector<int>& closed, const std::string& file) {
    const pid_t child = fork();
    if (child == 0) {
        for (const int descriptor : closed) close(descriptor);
        if (!GuardStandardStreams()) _exit(10);
        for (int descriptor = 0; descriptor <= 2; ++descriptor)
            if (!IsNullDevice(descriptor) &&
                std::find(closed.begin(), closed.end(), descriptor) != closed.end())
                _exit(20 + descriptor);
        const int opened = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        _exit(opened > 2 ? 0 : 30);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(StandardStreams, EveryClosedStreamBecomesTheNullDeviceBeforeAFileIsOpened) {
    TempDir dir;
    for (const std::vector<int>& closed :
         std::vector<std::vector<int>>{{0}, {1}, {2}, {0, 1, 2}, {1, 2}, {}}) {
        SCOPED_TRACE(testing::PrintToString(closed));
        EXPECT_EQ(GuardInChild(closed, dir.file("opened")), 0);
    }
}

TEST(StandardStreams, OpenStreamsAreLeftAsTheyAre) {
    TempDir dir;
    const std::string kept = dir.file("kept");
    const pid_t child = fork();
    if (child == 0) {
        const int file = open(kept.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0 || dup2(file, STDOUT_FILENO) != STDOUT_FILENO) _exit(10);
        if (!GuardStandardStreams()) _exit(11);
        _exit(write(STDOUT_FILENO, "still here", 10) == 10 ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TempDir::read(kept), "still here");
}

}  // namespace
}  // namespace tabrelo
