// How the record reader cuts records and fields out of the table file:
//
//   Record k      file offset = the file's own header length + (k - 1) * RecLenUsed, moved by the
//                 shift the header check found (from its first shifted record on)
//   Record text   RecLenUsed bytes of record k + PadAfterRec
//   Field value   Length bytes of the record text from the field's 1-based position (shorter where
//                 the text ends first); the last field gets PadBeforeLast in front, on every read
//
// The block holds the records CacheFirstRec .. CacheLastRec completely. A record the file cuts short
// is never counted as held, so asking for it again reads it again; whatever bytes of it exist are
// still handed out, and ReadStatus tells the caller that the record is not whole. The one record
// the table ends inside of (HeaderState::LastRecordCut) is completed with blanks: the passes check
// and write it like any other record, so the bytes that survived the cut are kept. A block holds
// no record past the last one before a shift.
#include "engine/RecordReader.h"

#include <algorithm>
#include <cstring>

#include "engine/Engine.h"

namespace tabrelo {

namespace {

bool BlockHolds(std::int32_t first, std::int32_t last, std::int32_t k) {
    return first >= 1 && k >= first && k <= last;
}

}  // namespace

void RecordReader::ReadField(int i, std::int32_t k) {
    bool reloaded = false;
    bool failed = false;
    if (!BlockHolds(cacheFirstRec_, cacheLastRec_, k)) {
        failed = !LoadRecordBlock(k);
        reloaded = true;
    }
    // The record text is rebuilt at the start of each record, so a caller that changed CurRecord in
    // between never sees its own change served back as file data.
    if (reloaded || i == 1 || k != curRecordNo_) TakeRecordText(k, failed);
    TakeFieldValue(i);
}

std::string_view RecordReader::RecordView(std::int32_t k) {
    if (!hdr_.PadAfterRec.empty() || !hdr_.PadBeforeLast.empty()) return {};
    if (!BlockHolds(cacheFirstRec_, cacheLastRec_, k) && !LoadRecordBlock(k)) return {};
    if (!BlockHolds(cacheFirstRec_, cacheLastRec_, k)) return {};  // the file ends inside record k
    const auto recLen = static_cast<std::size_t>(hdr_.RecLenUsed);
    const auto start = static_cast<std::size_t>(k - cacheFirstRec_) * recLen;
    return {recordBlock_.data() + start, recLen};
}

// Reads the block that starts at record k. A record longer than the standard block still fits:
// the block grows to one whole record. False when there is no input or it reports a failure.
bool RecordReader::LoadRecordBlock(std::int32_t k) {
    cacheFirstRec_ = 0;
    cacheLastRec_ = 0;
    blockBytes_ = 0;
    const std::int64_t recLen = hdr_.RecLenUsed;
    if (input_ == nullptr || recLen < 1 || k < 1) return false;

    const std::size_t blockSize = std::max<std::size_t>(RecordBlockSize, static_cast<std::size_t>(recLen));
    if (recordBlock_.size() < blockSize) recordBlock_.resize(blockSize);

    const std::int64_t offset = static_cast<std::int64_t>(hdr_.HdrLen) +
                                (static_cast<std::int64_t>(k) - 1) * recLen + hdr_.Shift.OffsetOf(k);
    // No more than the file held at the header check of this open (at least one record): a read
    // that stops short of what it asked for asks once more to learn that the file ends. A file
    // grown since is still read to its new end, as a record past the block starts a block of its
    // own; an unknown size (or none checked yet) asks for the whole block.
    const std::int64_t known = hdr_.FileSize;
    const std::size_t wanted = known > offset
                                   ? static_cast<std::size_t>(std::clamp<std::int64_t>(
                                         known - offset, recLen, static_cast<std::int64_t>(blockSize)))
                                   : blockSize;
    const std::int64_t got = input_->readAt(offset, recordBlock_.data(), wanted);
    if (got < 0) return false;
    blockBytes_ = std::min<std::int64_t>(got, static_cast<std::int64_t>(blockSize));

    std::int64_t whole = blockBytes_ / recLen;
    if (k < hdr_.Shift.FromRecord) whole = std::min<std::int64_t>(whole, hdr_.Shift.FromRecord - k);
    if (whole > 0) {
        cacheFirstRec_ = k;
        cacheLastRec_ = static_cast<std::int32_t>(std::min<std::int64_t>(k + whole - 1, INT32_MAX));
    }
    return true;
}

// The record text of record k from the block: whole, cut short by the end of the file, or empty.
// Record k is either held by the block or is the block's first record (just read).
void RecordReader::TakeRecordText(std::int32_t k, bool readFailed) {
    curRecordNo_ = k;
    curRecord_.clear();
    completionBlanks_ = 0;
    const std::int64_t recLen = hdr_.RecLenUsed;
    if (readFailed || recLen < 1) {
        readStatus_ = RecordReadStatus::Failed;
    } else {
        const std::int64_t start = BlockHolds(cacheFirstRec_, cacheLastRec_, k)
                                       ? (static_cast<std::int64_t>(k) - cacheFirstRec_) * recLen
                                       : 0;
        const std::int64_t available = std::clamp<std::int64_t>(blockBytes_ - start, 0, recLen);
        curRecord_.append(recordBlock_.data() + start, static_cast<std::size_t>(available));
        readStatus_ = available == recLen ? RecordReadStatus::Whole : RecordReadStatus::Partial;
        if (readStatus_ == RecordReadStatus::Partial && available > 0 && IsCutLastRecord(k)) {
            completionBlanks_ = static_cast<std::size_t>(recLen - available);
            curRecord_.append(completionBlanks_, ' ');
            readStatus_ = RecordReadStatus::Completed;
        }
        curRecord_.append(hdr_.PadAfterRec);
    }
    firstByteText_.assign(curRecord_.empty() ? 0 : 1, curRecord_.empty() ? ' ' : curRecord_.front());
    recDeleted_ = !curRecord_.empty() && curRecord_.front() == '*';
}

bool RecordReader::IsCutLastRecord(std::int32_t k) const {
    return hdr_.LastRecordCut &&
           static_cast<std::int64_t>(k) == static_cast<std::int64_t>(hdr_.RecCountBySize) + 1;
}

std::string_view RecordReader::FieldValueIn(const FieldEntry& field, std::string_view record) {
    const std::size_t start =
        std::min(field.Position > 1 ? static_cast<std::size_t>(field.Position - 1) : 0, record.size());
    const std::size_t length =
        field.Length > 0 ? std::min(static_cast<std::size_t>(field.Length), record.size() - start) : 0;
    return record.substr(start, length);
}

void RecordReader::TakeFieldValue(int i) {
    if (i < 1 || static_cast<std::size_t>(i) > fields_.size()) {
        curValue_.clear();
        return;
    }
    const std::string_view value = FieldValueIn(fields_[static_cast<std::size_t>(i - 1)], curRecord_);
    if (static_cast<std::size_t>(i) == fields_.size() && !hdr_.PadBeforeLast.empty()) {
        curValue_.assign(hdr_.PadBeforeLast);
        curValue_.append(value);
    } else {
        curValue_.assign(value);
    }
}

}  // namespace tabrelo
