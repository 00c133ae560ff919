// Whole-file reading and atomic replacement on POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>

#include "platform/FileSystem.h"
#include "platform/WholeFile.h"

namespace tabrelo {

namespace {

// Default permissions of a new file, before the process umask.
constexpr mode_t NewFileMode = 0666;

// Folds seconds and nanoseconds into one count: 2 s and 5 ns give 2000000005.
std::int64_t ToNs(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// Takes the stamp from fstat on the open descriptor, so it describes the file actually opened even
// if its name has since changed; a file that is not regular gives false.
bool StampOf(int fd, FileStamp& out) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    out = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), info.st_size,
           ToNs(info.st_mtim)};
    return true;
}

bool RefusesWrites(const std::string& target, const struct stat& info) {
    // A file with no write bit at all is refused before access is asked, because access reports a
    // privileged process as able to write whatever the bits say.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(target.c_str(), W_OK) != 0;
}

int CreateTemporarySibling(const std::string& target, std::string& name) {
    static std::mt19937_64 generator{std::random_device{}()};
    const std::string stem = FolderOf(target) + "." + FileNameOf(target) + ".tmp";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + std::to_string(generator() % 1000000000u);
        // O_EXCL makes the create fail on a name that already exists rather than open that file.
        // Only EEXIST tries a new number, up to 100 times, and any other error returns the
        // negative descriptor at once.
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried, while a write of zero bytes counts as failure so the
        // loop cannot spin.
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The new name must survive a crash too: flush the folder that holds it.
void FlushFolder(const std::string& target) {
    const std::string folder = FolderOf(target).empty() ? "." : FolderOf(target);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The permissions and owner of the file being replaced.
bool KeepAttributes(int fd, const std::string& target) {
    struct stat original {};
    // A missing target is no failure: the new file simply keeps the permissions it was created
    // with.
    if (::stat(target.c_str(), &original) != 0) return errno == ENOENT;
    if (::fchmod(fd, original.st_mode & 07777) != 0) return false;
    if (::fchown(fd, original.st_uid, original.st_gid) != 0) {
        // Only a privileged process may give a file away; the permissions still apply.
    }
    return true;
}

}  // namespace

std::int64_t WallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return ToNs(now);
}

bool StampOfPath(const std::string& path, FileStamp& out) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    out = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), info.st_size,
           ToNs(info.st_mtim)};
    return true;
}

// O_NONBLOCK: a FIFO named as the file must not stall the program.
WholeFileReader::WholeFileReader(const std::string& path) {
    // An empty path is never opened and ends as Unreadable, since Missing needs a non-empty path;
    // ENOTDIR (a path part that is not a folder) counts as missing.
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const bool missing = !path.empty() && (errno == ENOENT || errno == ENOTDIR);
        status_ = missing ? WholeFileStatus::Missing : WholeFileStatus::Unreadable;
        return;
    }
    handle_ = fd;
    status_ = WholeFileStatus::Open;
}

WholeFileReader::~WholeFileReader() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool WholeFileReader::stamp(FileStamp& out) const {
    return handle_ >= 0 && StampOf(static_cast<int>(handle_), out);
}

bool WholeFileReader::readAll(std::string& out, std::int64_t maxSize) const {
    out.clear();
    if (handle_ < 0) return false;
    char buffer[65536];
    for (;;) {
        // pread at offset out.size() reads from the start whatever the descriptor's position, and
        // each chunk goes on where the text so far ends.
        const ssize_t got =
            ::pread(static_cast<int>(handle_), buffer, sizeof buffer, static_cast<off_t>(out.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        out.append(buffer, static_cast<std::size_t>(got));
        // The limit is checked after each chunk, so reading stops within 65536 bytes past the
        // limit, and out then holds only part of the text.
        if (static_cast<std::int64_t>(out.size()) > maxSize) return false;
    }
}

std::string ReplacementTarget(const std::string& path) {
    struct stat info {};
    // Anything that is not a link, or that cannot be examined, is its own target; an unresolvable
    // chain also falls back to the path.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : resolved.string();
}

namespace {

constexpr int MaxLinkHops = 40;  // as many as the system itself follows

// Where a chain of links ends, followed by hand so that a link to nothing still names its end.
std::optional<std::filesystem::path> EndOfLinks(std::filesystem::path path) {
    std::error_code ec;
    // Stops after 40 hops, so a loop of links gives nullopt instead of running on.
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        if (!std::filesystem::is_symlink(path, ec)) return ec ? std::nullopt : std::optional(path);
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) return std::nullopt;
        // A relative link target is read relative to the folder that holds the link.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

}  // namespace

bool LinkLeavesItsFolder(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return false;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return true;
    // The link's own folder is made canonical so it compares with the canonical target; the link
    // itself is not followed here.
    const std::filesystem::path folder = std::filesystem::canonical(absolute.parent_path(), ec);
    const std::optional<std::filesystem::path> end = EndOfLinks(absolute);
    if (ec || !end) return true;
    const std::filesystem::path target = std::filesystem::weakly_canonical(*end, ec);
    if (ec) return true;
    const std::filesystem::path inside = target.lexically_relative(folder);
    // With folder /a, the target /a/b/c gives "b/c" and stays inside, while /x gives "../x" and
    // leaves; an empty result, as with no common root, also leaves.
    return inside.empty() || *inside.begin() == "..";
}

ReplaceableState StateForReplacement(const std::string& target) {
    if (target.empty()) return ReplaceableState::Refused;
    struct stat info {};
    // stat follows links, so this judges the file a link leads to; a missing file may still be
    // created.
    if (::stat(target.c_str(), &info) != 0)
        return errno == ENOENT ? ReplaceableState::Missing : ReplaceableState::Refused;
    if (!S_ISREG(info.st_mode) || RefusesWrites(target, info)) return ReplaceableState::Refused;
    return ReplaceableState::Writable;
}

bool ReplaceWholeFile(const std::string& target, const std::string& text, FileStamp& written) {
    std::string temporary;
    // The temporary file is placed in the target's folder so that the rename below can replace the
    // target in one step.
    const int fd = CreateTemporarySibling(target, temporary);
    if (fd < 0) return false;
    // The order is text, then attributes, then fsync, all before the rename, so the target's name
    // only ever points to a complete file with its final permissions.
    bool ok = WriteAll(fd, text) && KeepAttributes(fd, target);
    ok = ok && ::fsync(fd) == 0;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    // fd still refers to the renamed file, so its stamp is what the target now shows.
    if (ok && !StampOf(fd, written)) written = FileStamp{};  // matches no file: read afresh next time
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    FlushFolder(target);
    return true;
}

}  // namespace tabrelo
