#pragma once
// Wraps a real opener and makes byte streams fail after a budget of bytes, as a disk that fills up
// (writes) or a medium that breaks (reads) in the middle of a pass:
//
//   FailingFileOpener opener;
//   opener.failWritesAfter(4096);   // the first 4096 bytes written (over all streams) succeed
//   TCmpDbfG engine(folder, opener);
//
// A write that needs a byte beyond the budget writes the bytes that still fit and returns false;
// a read that needs a byte beyond the budget returns -1. Opens can be refused by a predicate, and
// flush() can be made to fail. Streams refer to their opener: it must outlive them.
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
    std::int64_t bytesWritten_ = 0;
    std::int64_t bytesRead_ = 0;
    int failedWrites_ = 0;
    int failedReads_ = 0;
};

}  // namespace tabrelo
