/*
 * Wraps each stream the inner opener returns in a counting stream whose budgets and counters all
 * live in the opener, so limits apply to all streams together. open() asks the refuse predicate
 * first, and rename and renameNew ask beforeRename before passing through to the inner opener.
 */
#include "FailingFileOpener.h"

#include <cstddef>

namespace tabrelo {

class FailingByteStream : public ByteStream {
public:
    FailingByteStream(std::unique_ptr<ByteStream> inner, FailingFileOpener& owner)
        : inner_(std::move(inner)), owner_(owner) {}

    std::int64_t size() override { return inner_->size(); }

    // A read whose full n would pass the budget fails whole with -1, even if the file holds fewer
    // bytes; only bytes actually returned are counted, so budget 100 with 90 read refuses a
    // 20-byte read.
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) override {
        const std::int64_t budget = owner_.readBudget_;
        if (budget >= 0 && owner_.bytesRead_ + static_cast<std::int64_t>(n) > budget) {
            ++owner_.failedReads_;
            return -1;
        }
        const std::int64_t got = inner_->readAt(offset, buffer, n);
        if (got > 0) owner_.bytesRead_ += got;
        return got;
    }

    // With budget 100 and 90 written, a 20-byte write stores the first 10, counts them and returns
    // false; afterWrite runs only for writes that fully succeed, and a failed inner write counts
    // nothing.
    bool writeAt(std::int64_t offset, const void* buffer, std::size_t n) override {
        const std::int64_t budget = owner_.writeBudget_;
        const std::int64_t wanted = static_cast<std::int64_t>(n);
        if (budget < 0 || owner_.bytesWritten_ + wanted <= budget) {
            if (!inner_->writeAt(offset, buffer, n)) return false;
            owner_.bytesWritten_ += wanted;
            if (owner_.afterWrite_) owner_.afterWrite_(owner_.bytesWritten_);
            return true;
        }
        const std::int64_t fits = budget > owner_.bytesWritten_ ? budget - owner_.bytesWritten_ : 0;
        if (fits > 0 && inner_->writeAt(offset, buffer, static_cast<std::size_t>(fits)))
            owner_.bytesWritten_ += fits;
        ++owner_.failedWrites_;
        return false;
    }

    bool flush() override { return !owner_.failFlush_ && inner_->flush(); }

private:
    std::unique_ptr<ByteStream> inner_;
    FailingFileOpener& owner_;
};

std::unique_ptr<ByteStream> FailingFileOpener::open(const std::string& path, OpenMode mode) {
    if (refuseOpen_ && refuseOpen_(path, mode)) return nullptr;
    auto stream = inner_.open(path, mode);
    if (!stream) return nullptr;
    return std::make_unique<FailingByteStream>(std::move(stream), *this);
}

bool FailingFileOpener::rename(const std::string& from, const std::string& to) {
    if (beforeRename_ && !beforeRename_(from, to)) return false;
    return inner_.rename(from, to);
}

RenameOutcome FailingFileOpener::renameNew(const std::string& from, const std::string& to) {
    if (beforeRename_ && !beforeRename_(from, to)) return RenameOutcome::Failed;
    return inner_.renameNew(from, to);
}

}  // namespace tabrelo
