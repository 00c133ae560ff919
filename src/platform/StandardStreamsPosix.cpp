// Descriptors 0, 1 and 2: a closed one is opened on /dev/null, the usual guard of Unix programs.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/StandardStreams.h"

namespace tabrelo {

namespace {

bool IsOpen(int descriptor) { return fcntl(descriptor, F_GETFD) != -1 || errno != EBADF; }

// The lowest free descriptor is the one asked for, as every lower one is open by now; dup2 only
// in case the system hands out another.
bool OpenNullDeviceAs(int descriptor) {
    const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened < 0) return false;
    if (opened == descriptor) return true;
    const bool moved = dup2(opened, descriptor) == descriptor;
    close(opened);
    return moved;
}

}  // namespace

bool GuardStandardStreams() {
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (!IsOpen(descriptor) && !OpenNullDeviceAs(descriptor)) return false;
    }
    return true;
}

}  // namespace tabrelo
