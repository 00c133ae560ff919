// The settings file's read and write operations. A write reads the file afresh (or checks its
// parsed copy), changes one line, and lands the whole text atomically: a temporary file in the same
// folder, flushed, given the original's permissions, then renamed over the original.
#include "settings/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/FileSystem.h"
#include "settings/IniStore.h"

namespace tabrelo {

namespace {

// Default permissions of a new settings file, before the process umask.
constexpr mode_t NewFileMode = 0666;

// The file a write must replace: a symbolic link is followed, so that the link stays in place and
// its target gets the new text.
std::string WriteTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : resolved.string();
}

// A file with no write permission at all is read-only even for a privileged user, as the
// read-only attribute is on the desktop the settings format comes from.
bool RefusesWrites(const std::string& target, const struct stat& info) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(target.c_str(), W_OK) != 0;
}

int CreateTemporarySibling(const std::string& target, std::string& name) {
    static std::mt19937_64 generator{std::random_device{}()};
    const std::string stem = FolderOf(target) + "." + FileNameOf(target) + ".tmp";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + std::to_string(generator() % 1000000000u);
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

void FlushFolder(const std::string& target) {
    const std::string folder = FolderOf(target).empty() ? "." : FolderOf(target);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes `text` into a new file beside `target` and renames it over `target`. `original` is the
// target's status when it exists (its permissions and owner are kept), null for a new file.
void ReplaceAtomically(const std::string& path, const std::string& target, const struct stat* original,
                       const std::shared_ptr<const IniDocument>& document) {
    std::string temporary;
    const int fd = CreateTemporarySibling(target, temporary);
    if (fd < 0) throw IniWriteError(path);
    bool ok = WriteAll(fd, document->text());
    if (ok && original != nullptr) {
        ok = ::fchmod(fd, original->st_mode & 07777) == 0;
        if (::fchown(fd, original->st_uid, original->st_gid) != 0) {
            // Only a privileged process may give a file away; the permissions still apply.
        }
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (ok) RememberWrittenIniDocument(path, fd, document);
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temporary.c_str());
        ForgetIniDocument(path);
        throw IniWriteError(path);
    }
    FlushFolder(target);
}

}  // namespace

IniWriteError::IniWriteError(const std::string& path)
    : std::runtime_error("Cannot write the settings file " + path), path_(path) {}

std::string IniRead(const std::string& path, const std::string& section, const std::string& key) {
    const IniLoad load = LoadIniDocument(path);
    if (load.status != IniLoadStatus::Loaded) return {};
    const std::string* value = load.document->find(section, key);
    return value == nullptr ? std::string() : *value;
}

void IniWriteValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    IniWriteValues(path, {IniEntry{section, key, value}});
}

void IniWriteValues(const std::string& path, const std::vector<IniEntry>& entries) {
    if (path.empty()) throw IniWriteError(path);
    // A stand-in for an unusable settings file takes the values in memory; the file is never touched.
    bool standIn = !entries.empty();
    for (const IniEntry& entry : entries)
        standIn = WriteIniStandIn(path, entry.section, entry.key, entry.value) && standIn;
    if (standIn) return;
    const std::string target = WriteTarget(path);
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && (!S_ISREG(info.st_mode) || RefusesWrites(target, info))) throw IniWriteError(path);
    if (!exists && errno != ENOENT) throw IniWriteError(path);

    const IniLoad load = LoadIniDocument(target);
    if (load.status == IniLoadStatus::Unreadable || (exists && load.status != IniLoadStatus::Loaded))
        throw IniWriteError(path);
    auto updated = load.document ? load.document : std::make_shared<const IniDocument>("");
    for (const IniEntry& entry : entries)
        updated =
            std::make_shared<const IniDocument>(updated->withValue(entry.section, entry.key, entry.value));
    if (target != path) ForgetIniDocument(target);
    ReplaceAtomically(path, target, exists ? &info : nullptr, updated);
}

void IniWriteText(const std::string& path, const std::string& text) {
    if (path.empty()) throw IniWriteError(path);
    ReplaceAtomically(path, path, nullptr, std::make_shared<const IniDocument>(text));
}

}  // namespace tabrelo
