// The real file system behind the FileOpener operations other than open(): POSIX calls, every
// failure a result, never an exception.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/ByteStream.h"

namespace tabrelo {

namespace {

std::int64_t Nanoseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
}

struct timespec Timespec(std::int64_t ns) {
    struct timespec t {};
    t.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    t.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    if (t.tv_nsec < 0) {
        t.tv_nsec += 1'000'000'000;
        --t.tv_sec;
    }
    return t;
}

// Without replacing anything, by a hard link and the removal of the old name, for file systems
// whose rename cannot refuse an existing target.
RenameOutcome RenameByLink(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno == EEXIST ? RenameOutcome::Taken : RenameOutcome::Failed;
    ::unlink(from.c_str());
    return RenameOutcome::Done;
}

}  // namespace

std::optional<FileFacts> FileOpener::facts(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    FileFacts f;
    f.Device = static_cast<std::uint64_t>(info.st_dev);
    f.Inode = static_cast<std::uint64_t>(info.st_ino);
    f.Size = static_cast<std::int64_t>(info.st_size);
    f.LastWrite = Nanoseconds(info.st_mtim);
    f.Permissions = static_cast<std::uint32_t>(info.st_mode & 0777);
    f.Owner = static_cast<std::uint32_t>(info.st_uid);
    f.Group = static_cast<std::uint32_t>(info.st_gid);
    f.Links = static_cast<std::uint64_t>(info.st_nlink);
    f.Regular = S_ISREG(info.st_mode);
    return f;
}

bool FileOpener::exists(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;
}

bool FileOpener::isFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileOpener::remove(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

bool FileOpener::rename(const std::string& from, const std::string& to) {
    return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

RenameOutcome FileOpener::renameNew(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return RenameOutcome::Failed;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return RenameOutcome::Done;
    if (errno == EEXIST) return RenameOutcome::Taken;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return RenameOutcome::Failed;
#endif
    return RenameByLink(from, to);
}

bool FileOpener::setLastWrite(const std::string& path, std::int64_t time) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, Timespec(time)};
    return !path.empty() && ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool FileOpener::setPermissions(const std::string& path, std::uint32_t bits) {
    return !path.empty() && ::chmod(path.c_str(), static_cast<mode_t>(bits & 0777)) == 0;
}

bool FileOpener::setOwner(const std::string& path, std::uint32_t owner, std::uint32_t group) {
    return !path.empty() && ::chown(path.c_str(), static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0;
}

std::string FileOpener::realPath(const std::string& path) {
    if (path.empty()) return {};
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

bool FileOpener::mayWrite(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), W_OK) == 0;
}

std::vector<std::string> FileOpener::fileNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// The CreatePrivate stream holds an exclusive flock for its whole life; the lock dies with the
// process, so a file nobody holds belongs to no live run.
bool FileOpener::inUse(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// The test and the removal under one lock: a run that has just created the file and not yet
// locked it blocks on the lock until the name is gone, and then makes its file anew.
bool FileOpener::removeIfUnused(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return false;
    bool removed = false;
    struct stat held {
    }, named{};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

std::uint32_t FileOpener::userId() { return static_cast<std::uint32_t>(::geteuid()); }

}  // namespace tabrelo
