#pragma once
// A file system held in memory, behind the same seam as the disk: for tests that need a state the
// disk cannot easily give (another owner, a file changing at a chosen moment, a rename that fails)
// and for fuzz targets that must touch no disk at all. Header only, so fuzz targets can use it
// without the test libraries.
//
//   MemoryFileSystem fs;
//   fs.put("/data/T.DBF", tableBytes);
//   fs.beforeRename = [&](const std::string& from, const std::string& to) { return true; };
//   Engine engine("/prog/", fs);
//
// Paths are plain strings: no "." or ".." resolution, folders exist implicitly as prefixes (see
// addFolder for an empty one). Symbolic links are a map from a name to the name it leads to.
// Where the system takes "\\" as well as "/" (Windows), both name the same file: names are kept
// with "/", so a test writes its paths alike for every system.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ByteStream.h"
#include "platform/FileSystem.h"

namespace tabrelo {

class MemoryFileSystem : public FileOpener {
public:
    struct File {
        std::string bytes;
        FileFacts facts;
        int holders = 0;  // live CreatePrivate streams
    };

    // Hooks: return false to make the operation fail (the file system stays as it was).
    std::function<bool(const std::string& from, const std::string& to)> beforeRename;
    std::function<bool(const std::string& path, OpenMode mode)> beforeOpen;
    std::function<bool(const std::string& path)> beforeSetOwner;
    std::uint32_t user = 1000;                       // the running user
    std::int64_t clock = 1'000'000'000'000'000'000;  // advances by one per write

    File& put(const std::string& path, const std::string& bytes, std::uint32_t permissions = 0644) {
        File& f = files_[key(path)];
        f.bytes = bytes;
        f.facts.Inode = ++nextInode_;
        f.facts.Size = static_cast<std::int64_t>(bytes.size());
        f.facts.LastWrite = ++clock;
        f.facts.Permissions = permissions;
        f.facts.Owner = f.facts.Group = user;
        f.facts.Regular = true;
        return f;
    }
    File* find(const std::string& path) {
        const auto it = files_.find(resolve(path));
        return it == files_.end() ? nullptr : &it->second;
    }
    std::string bytes(const std::string& path) {
        File* f = find(path);
        return f == nullptr ? std::string() : f->bytes;
    }
    void symlink(const std::string& name, const std::string& target) { links_[key(name)] = key(target); }
    // A second name for the same file (the two names share nothing here but the link count).
    void countLinks(const std::string& path, std::uint64_t links) { find(path)->facts.Links = links; }
    void addFolder(const std::string& folder) { folders_.insert(key(folder)); }
    std::vector<std::string> paths() const {
        std::vector<std::string> all;
        for (const auto& [path, file] : files_) all.push_back(path);
        return all;
    }

    std::unique_ptr<ByteStream> open(const std::string& path, OpenMode mode) override {
        if (beforeOpen && !beforeOpen(path, mode)) return nullptr;
        const std::string real = resolve(path);
        const bool creates = mode == OpenMode::CreateNew || mode == OpenMode::CreatePrivate;
        if (creates && exists(path)) return nullptr;
        if (!creates && mode != OpenMode::CreateTruncate && files_.count(real) == 0) return nullptr;
        if (creates || mode == OpenMode::CreateTruncate) {
            const std::uint32_t bits = mode == OpenMode::CreatePrivate ? 0600 : 0644;
            if (files_.count(real) == 0) put(real, {}, bits);
            files_[real].bytes.clear();
            files_[real].facts.Size = 0;
        }
        return std::make_unique<Stream>(*this, real, mode == OpenMode::ReadShared,
                                        mode == OpenMode::CreatePrivate);
    }
    std::optional<FileFacts> facts(const std::string& path) override {
        File* f = find(path);
        if (f == nullptr) return std::nullopt;
        return f->facts;
    }
    bool exists(const std::string& path) override {
        const std::string name = key(path);
        return files_.count(name) > 0 || links_.count(name) > 0 || folders_.count(name) > 0;
    }
    bool isFile(const std::string& path) override { return find(path) != nullptr; }
    bool remove(const std::string& path) override {
        if (links_.erase(key(path)) > 0) return true;
        return files_.erase(key(path)) > 0;
    }
    bool rename(const std::string& from, const std::string& to) override {
        if (beforeRename && !beforeRename(from, to)) return false;
        const auto it = files_.find(key(from));
        if (it == files_.end()) return false;
        File moved = it->second;
        files_.erase(it);
        links_.erase(key(to));
        files_[key(to)] = moved;
        return true;
    }
    RenameOutcome renameNew(const std::string& from, const std::string& to) override {
        if (exists(to)) return RenameOutcome::Taken;
        return rename(from, to) ? RenameOutcome::Done : RenameOutcome::Failed;
    }
    bool setLastWrite(const std::string& path, std::int64_t time) override {
        File* f = find(path);
        if (f != nullptr) f->facts.LastWrite = time;
        return f != nullptr;
    }
    bool setPermissions(const std::string& path, std::uint32_t bits) override {
        File* f = find(path);
        if (f != nullptr) f->facts.Permissions = bits & 0777;
        return f != nullptr;
    }
    bool setOwner(const std::string& path, std::uint32_t owner, std::uint32_t group) override {
        File* f = find(path);
        if (f == nullptr || (beforeSetOwner && !beforeSetOwner(path))) return false;
        // As on a real system: only root gives a file away.
        if (user != 0 && (owner != f->facts.Owner || group != f->facts.Group)) return false;
        f->facts.Owner = owner;
        f->facts.Group = group;
        return true;
    }
    std::string realPath(const std::string& path) override {
        const std::string real = resolve(path);
        return files_.count(real) > 0 ? real : std::string();
    }
    bool mayWrite(const std::string& path) override {
        File* f = find(path);
        if (f == nullptr) return false;
        if (user == 0) return true;
        return (f->facts.Permissions & (f->facts.Owner == user ? 0200u : 0002u)) != 0;
    }
    std::vector<std::string> fileNames(const std::string& folder) override {
        std::string prefix = key(folder);
        if (!prefix.empty() && prefix.back() != '/') prefix += '/';
        std::vector<std::string> names;
        auto take = [&](const std::string& path) {
            if (path.compare(0, prefix.size(), prefix) != 0) return;
            const std::string rest = path.substr(prefix.size());
            if (!rest.empty() && rest.find('/') == std::string::npos) names.push_back(rest);
        };
        for (const auto& [path, file] : files_) take(path);
        for (const auto& [path, target] : links_) take(path);
        return names;
    }
    bool inUse(const std::string& path) override {
        File* f = find(path);
        return f != nullptr && f->holders > 0;
    }
    bool removeIfUnused(const std::string& path) override { return !inUse(path) && remove(path); }
    std::uint32_t userId() override { return user; }

private:
    class Stream : public ByteStream {
    public:
        Stream(MemoryFileSystem& fs, std::string path, bool readOnly, bool holds)
            : fs_(fs), path_(std::move(path)), readOnly_(readOnly), holds_(holds) {
            File& f = fs_.files_[path_];
            inode_ = f.facts.Inode;
            if (holds_) ++f.holders;
        }
        ~Stream() override {
            File* f = file();
            if (holds_ && f != nullptr) --f->holders;
        }
        std::int64_t size() override {
            File* f = file();
            return f == nullptr ? -1 : static_cast<std::int64_t>(f->bytes.size());
        }
        std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) override {
            File* f = file();
            if (f == nullptr || offset < 0) return -1;
            if (offset >= static_cast<std::int64_t>(f->bytes.size())) return 0;
            const std::size_t count = std::min(n, f->bytes.size() - static_cast<std::size_t>(offset));
            std::memcpy(buffer, f->bytes.data() + offset, count);
            return static_cast<std::int64_t>(count);
        }
        bool writeAt(std::int64_t offset, const void* buffer, std::size_t n) override {
            File* f = file();
            if (f == nullptr || readOnly_ || offset < 0 || offset > (std::int64_t{1} << 31)) return false;
            const auto end = static_cast<std::size_t>(offset) + n;
            if (f->bytes.size() < end) f->bytes.resize(end, '\0');
            std::memcpy(f->bytes.data() + offset, buffer, n);
            f->facts.Size = static_cast<std::int64_t>(f->bytes.size());
            f->facts.LastWrite = ++fs_.clock;
            return true;
        }
        bool flush() override { return file() != nullptr; }

    private:
        // A file renamed while open is followed by its new name, as a descriptor follows its file.
        File* file() {
            if (fs_.files_.count(path_) == 0) {
                for (auto& [path, f] : fs_.files_) {
                    if (f.facts.Inode == inode_) path_ = path;
                }
            }
            const auto it = fs_.files_.find(path_);
            if (it == fs_.files_.end()) return nullptr;
            inode_ = it->second.facts.Inode;
            return &it->second;
        }
        MemoryFileSystem& fs_;
        std::string path_;
        bool readOnly_;
        bool holds_;
        std::uint64_t inode_ = 0;
    };

    // The name a path is kept under.
    static std::string key(std::string path) {
        if (PathSeparator() != '/') std::replace(path.begin(), path.end(), PathSeparator(), '/');
        return path;
    }

    std::string resolve(const std::string& path) const {
        std::string current = key(path);
        for (int hops = 0; hops < 40; ++hops) {
            const auto it = links_.find(current);
            if (it == links_.end()) return current;
            current = it->second;
        }
        return {};  // a loop
    }

    std::map<std::string, File> files_;
    std::map<std::string, std::string> links_;
    std::set<std::string> folders_;
    std::uint64_t nextInode_ = 0;
};

}  // namespace tabrelo
