#include "settings/IniStore.h"

#include <mutex>
#include <optional>
#include <unordered_map>

#include "settings/IniPassSnapshot.h"

namespace tabrelo {

namespace {

// Longest time between a file's modification and its next one that a file-system clock may
// still stamp alike (a jiffy on local disks, two seconds on FAT media).
constexpr long long RacyWindowNs = 2'000'000'000LL;
constexpr std::size_t MaxCachedFiles = 32;

struct CachedDocument {
    FileStamp identity;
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

bool OldEnough(const FileStamp& identity, long long readStartNs) {
    return readStartNs - identity.modifiedNs > RacyWindowNs;
}

void Remember(const std::string& path, const CachedDocument& entry) {
    if (Cache().size() >= MaxCachedFiles && Cache().find(path) == Cache().end()) Cache().clear();
    Cache()[path] = entry;
}

// The cache under the lock, the file's own calls outside it: threads that read settings at once
// wait for each other only while they look into or change the cache.
std::optional<IniLoad> CachedIfUnchanged(const std::string& path, const FileStamp& identity) {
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
IniLoad TakeRead(const std::string& path, const FileStamp& before, bool stable, long long readStart,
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
    // The common case, a file unchanged since it was read and long enough ago: one look at its
    // stamp, no open.
    FileStamp seen;
    if (StampOfPath(path, seen) && seen.size <= IniMaxFileSize)
        if (std::optional<IniLoad> cached = CachedIfUnchanged(path, seen)) return *cached;

    const WholeFileReader file(path);
    if (file.status() != WholeFileStatus::Open) {
        Forget(path);
        return {
            file.status() == WholeFileStatus::Missing ? IniLoadStatus::Missing : IniLoadStatus::Unreadable,
            nullptr};
    }
    FileStamp before;
    if (!file.stamp(before) || before.size > IniMaxFileSize) {
        Forget(path);
        return {IniLoadStatus::Unreadable, nullptr};
    }
    if (std::optional<IniLoad> cached = CachedIfUnchanged(path, before)) return *cached;

    const long long readStart = WallClockNs();
    std::string text;
    if (!file.readAll(text, IniMaxFileSize)) {
        Forget(path);
        return {IniLoadStatus::Unreadable, nullptr};
    }
    FileStamp after;
    const bool stable = file.stamp(after) && after == before;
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

void RememberWrittenIniDocument(const std::string& path, const FileStamp& written,
                                std::shared_ptr<const IniDocument> document) {
    DropFromIniSnapshot(path);
    std::lock_guard<std::mutex> lock(CacheMutex());
    // Just written, so never trusted yet: the next load compares the bytes once more.
    Remember(path, {written, std::move(document), false});
}

void ForgetIniDocument(const std::string& path) {
    DropFromIniSnapshot(path);
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache().erase(path);
}

void StandInForIniFile(const std::string& path, std::string text) {
    DropFromIniSnapshot(path);
    std::lock_guard<std::mutex> lock(CacheMutex());
    StandIns()[path] = std::make_shared<const IniDocument>(std::move(text));
}

bool WriteIniStandIn(const std::string& path, std::string_view section, std::string_view key,
                     std::string_view value) {
    DropFromIniSnapshot(path);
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
