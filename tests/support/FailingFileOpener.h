#pragma once
// Wraps a real opener and makes byte streams fail after a budget of bytes, as a disk that fills up
// (writes) or a medium that breaks (reads) in the middle of a pass:
//
//   FailingFileOpener opener;
//   opener.failWritesAfter(4096);   // the first 4096 bytes written (over all streams) succeed
//   Engine engine(folder, opener);
//
// A write that needs a byte beyond the budget writes the bytes that still fit and returns false;
// a read that needs a byte beyond the budget returns -1. Opens can be refused by a predicate, and
// flush() can be made to fail. A hook runs before every rename (it may change the files, as another
// program would, or refuse the rename). Everything else goes to the wrapped opener. Streams refer
// to their opener: it must outlive them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ByteStream.h"

namespace tabrelo {

class FailingFileOpener : public FileOpener {
public:
    explicit FailingFileOpener(FileOpener& inner = DefaultFileOpener()) : inner_(inner) {}

    std::unique_ptr<ByteStream> open(const std::string& path, OpenMode mode) override;
    std::optional<FileFacts> facts(const std::string& path) override { return inner_.facts(path); }
    bool exists(const std::string& path) override { return inner_.exists(path); }
    bool isFile(const std::string& path) override { return inner_.isFile(path); }
    bool remove(const std::string& path) override { return inner_.remove(path); }
    bool rename(const std::string& from, const std::string& to) override;
    RenameOutcome renameNew(const std::string& from, const std::string& to) override;
    bool setLastWrite(const std::string& path, std::int64_t time) override {
        return inner_.setLastWrite(path, time);
    }
    bool setPermissions(const std::string& path, std::uint32_t bits) override {
        return inner_.setPermissions(path, bits);
    }
    bool setOwner(const std::string& path, std::uint32_t owner, std::uint32_t group) override {
        return inner_.setOwner(path, owner, group);
    }
    std::string realPath(const std::string& path) override { return inner_.realPath(path); }
    bool mayWrite(const std::string& path) override { return inner_.mayWrite(path); }
    std::vector<std::string> fileNames(const std::string& folder) override {
        return inner_.fileNames(folder);
    }
    bool inUse(const std::string& path) override { return inner_.inUse(path); }
    bool removeIfUnused(const std::string& path) override { return inner_.removeIfUnused(path); }
    std::uint32_t userId() override { return inner_.userId(); }

    // Runs after each successful write with the bytes written so far (over all streams).
    void afterWrite(std::function<void(std::int64_t bytesWritten)> hook) { afterWrite_ = std::move(hook); }
    // Runs before each rename (replacing or not); false makes the rename fail.
    void beforeRename(std::function<bool(const std::string& from, const std::string& to)> hook) {
        beforeRename_ = std::move(hook);
    }

    void failWritesAfter(std::int64_t bytes) { writeBudget_ = bytes; }
    void failReadsAfter(std::int64_t bytes) { readBudget_ = bytes; }
    void failOpenWhen(std::function<bool(const std::string& path, OpenMode mode)> refuse) {
        refuseOpen_ = std::move(refuse);
    }
    void failFlush(bool fail) { failFlush_ = fail; }

    std::int64_t bytesWritten() const { return bytesWritten_; }
    std::int64_t bytesRead() const { return bytesRead_; }
    int failedWrites() const { return failedWrites_; }
    int failedReads() const { return failedReads_; }

private:
    friend class FailingByteStream;
    FileOpener& inner_;
    std::int64_t writeBudget_ = -1;  // -1: no limit
    std::int64_t readBudget_ = -1;
    std::function<bool(const std::string&, OpenMode)> refuseOpen_;
    bool failFlush_ = false;
    std::function<bool(const std::string&, const std::string&)> beforeRename_;
    std::function<void(std::int64_t)> afterWrite_;
    std::int64_t bytesWritten_ = 0;
    std::int64_t bytesRead_ = 0;
    int failedWrites_ = 0;
    int failedReads_ = 0;
};

}  // namespace tabrelo
