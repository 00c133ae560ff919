#include "settings/IniStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace tabrelo {

namespace {

// Longest time between a file's modification and its next one that a file-system clock may
// still stamp alike (a jiffy on local disks, two seconds on FAT media).
constexpr long long RacyWindowNs = 2'000'000'000LL;
constexpr std::size_t MaxCachedFiles = 32;

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct CachedDocument {
    FileIdentity identity;
    std::shared_ptr<const IniDocument> document;
    bool trusted = false;  // the file was already older than the racy window when it was read
};

// Function-local, so that a lookup made while other globals are being built finds them ready.
std::mutex& CacheMutex() {
    static std::mutex mutex;
    return mutex;
}
std::unordered_map<std::string, CachedDocument>& Cache() {
    static std::unordered_map<std::string, CachedDocument> cache;
    return cache;
}
std::unordered_map<std::string, std::shared_ptr<const IniDocument>>& StandIns() {
    static std::unordered_map<std::string, std::shared_ptr<const IniDocument>> standIns;
    return standIns;
}

long long ToNs(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return ToNs(now);
}

bool IdentityOf(int fd, FileIdentity& out, bool& regular) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    regular = S_ISREG(info.st_mode);
    out = {info.st_dev, info.st_ino, info.st_size, ToNs(info.st_mtim)};
    return true;
}

// Reads the whole file; false on a read error or when it grows past the size limit.
bool ReadAll(int fd, std::string& out) {
    out.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(out.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        out.append(buffer, static_cast<std::size_t>(got));
        if (static_cast<long long>(out.size()) > IniMaxFileSize) return false;
    }
}

bool OldEnough(const FileIdentity& identity, long long readStartNs) {
    return readStartNs - identity.mtimeNs > RacyWindowNs;
}

void Remember(const std::string& path, const CachedDocument& entry) {
    if (Cache().size() >= MaxCachedFiles && Cache().find(path) == Cache().end()) Cache().clear();
    Cache()[path] = entry;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The cache under the lock, the file's own calls outside it: threads that read settings at once
// wait for each other only while they look into or change the cache.
std::optional<IniLoad> CachedIfUnchanged(const std::string& path, const FileIdentity& identity) {
    std::lock_guard<std::mutex> lock(CacheMutex());
    const auto standIn = StandIns().find(path);
    if (standIn != StandIns().end()) return IniLoad{IniLoadStatus::Loaded, standIn->second};
    const auto cached = Cache().find(path);
    if (cached != Cache().end() && cached->second.identity == identity && cached->second.trusted)
        return IniLoad{IniLoadStatus::Loaded, cached->second.document};
    return std::nullopt;
}

void Forget(const std::string& path) {
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache().erase(path);
}

// After a read of the whole file: the cached copy when the bytes are the same, else the new one.
IniLoad TakeRead(const std::string& path, const FileIdentity& before, bool stable, long long readStart,
                 std::string text) {
    std::lock_guard<std::mutex> lock(CacheMutex());
    const auto cached = Cache().find(path);
    const bool sameFile = cached != Cache().end() && cached->second.identity == before;
    if (sameFile && stable && text == cached->second.document->text()) {
        cached->second.trusted = OldEnough(before, readStart);
        return {IniLoadStatus::Loaded, cached->second.document};
    }
    auto document = std::make_shared<const IniDocument>(std::move(text));
    if (stable)
        Remember(path, {before, document, OldEnough(before, readStart)});
    else
        Cache().erase(path);  // changed while being read: parse it afresh next time
    return {IniLoadStatus::Loaded, document};
}

IniLoad LoadFromFile(const std::string& path) {
    // O_NONBLOCK: a FIFO named as the settings file must not stall the program.
    FileDescriptor file(path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        Forget(path);
        return {missing ? IniLoadStatus::Missing : IniLoadStatus::Unreadable, nullptr};
    }
    FileIdentity before;
    bool regular = false;
    if (!IdentityOf(file.get(), before, regular) || !regular || before.size > IniMaxFileSize) {
        Forget(path);
        return {IniLoadStatus::Unreadable, nullptr};
    }
    if (std::optional<IniLoad> cached = CachedIfUnchanged(path, before)) return *cached;

    const long long readStart = NowNs();
    std::string text;
    if (!ReadAll(file.get(), text)) {
        Forget(path);
        return {IniLoadStatus::Unreadable, nullptr};
    }
    FileIdentity after;
    const bool stable = IdentityOf(file.get(), after, regular) && after == before;
    return TakeRead(path, before, stable, readStart, std::move(text));
}

}  // namespace

IniLoad LoadIniDocument(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(CacheMutex());
        const auto standIn = StandIns().find(path);
        if (standIn != StandIns().end()) return {IniLoadStatus::Loaded, standIn->second};
    }
    return LoadFromFile(path);
}

void RememberWrittenIniDocument(const std::string& path, int fd,
                                std::shared_ptr<const IniDocument> document) {
    std::lock_guard<std::mutex> lock(CacheMutex());
    FileIdentity identity;
    bool regular = false;
    if (!IdentityOf(fd, identity, regular)) {
        Cache().erase(path);
        return;
    }
    // Just written, so never trusted yet: the next load compares the bytes once more.
    Remember(path, {identity, std::move(document), false});
}

void ForgetIniDocument(const std::string& path) {
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache().erase(path);
}

void StandInForIniFile(const std::string& path, std::string text) {
    std::lock_guard<std::mutex> lock(CacheMutex());
    StandIns()[path] = std::make_shared<const IniDocument>(std::move(text));
}

bool WriteIniStandIn(const std::string& path, std::string_view section, std::string_view key,
                     std::string_view value) {
    std::lock_guard<std::mutex> lock(CacheMutex());
    const auto standIn = StandIns().find(path);
    if (standIn == StandIns().end()) return false;
    standIn->second = std::make_shared<const IniDocument>(standIn->second->withValue(section, key, value));
    return true;
}

void EndIniStandIns() {
    std::lock_guard<std::mutex> lock(CacheMutex());
    StandIns().clear();
}

}  // namespace tabrelo
