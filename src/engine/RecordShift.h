#pragma once
// Records that do not start where the header puts them. Every record begins with its deletion
// flag (a blank or "*"), so when the data area does not divide into whole records from the
// header's length, the flags tell where the records really are:
//
//   whole area   the data starts a few bytes away from the header length (a header length that
//                is off): from the found offset every record start holds a flag, while the
//                header's offset gives none at most record starts;
//   from K on    bytes were inserted into or lost from the middle of the data area: from record K
//                on every record start moved by the same number of bytes holds a flag, while the
//                header's placement gives none at most of them; record K - 1 lies across the
//                damage (it holds the inserted bytes, or lost some of its own).
//
// The records of a shifted placement end exactly where the data ends (before the end-of-file
// byte), and only one placement modulo the record length can: that is the one candidate tested.
// A table whose data area divides into whole records from the header's length is never
// searched, so the search costs sound tables nothing, and a few faulty flags or a blank inside
// the data are never taken for a shift.
#include <cstdint>

#include "platform/ByteStream.h"

namespace tabrelo {

struct RecordShifts {
    std::int32_t FromRecord = 0;   // the first record that moved; 1: the whole data area; 0: none
    std::int32_t Bytes = 0;        // how far it moved; below 0: towards the header
    std::int32_t RecordCount = 0;  // whole records of the data area with the shift applied

    bool Found() const { return FromRecord > 0; }
    // The record that lies across the damage (0: none, also when the whole area moved).
    std::int32_t AcrossDamage() const { return FromRecord > 1 ? FromRecord - 1 : 0; }
    // Where the data area begins when the whole area moved, relative to the header length.
    std::int32_t StartOffset() const { return FromRecord == 1 ? Bytes : 0; }
    // How far record k lies from where the header puts it.
    std::int64_t OffsetOf(std::int64_t k) const { return FromRecord > 0 && k >= FromRecord ? Bytes : 0; }
};

struct ShiftSearch {
    std::int64_t HeaderLength = 0;  // where the header puts record 1
    std::int64_t RecordLength = 0;  // the length the passes step by
    std::int64_t FileSize = 0;
    std::int64_t EarliestStart = 0;  // the first byte after the field descriptors' terminator
    std::int64_t HeaderCount = 0;    // the header's record count: tells an insertion from a loss
    bool EndsWithMarker = false;     // the file's last byte is the end-of-file byte 0x1A
};

// The shift the flags show, or none (also when the input cannot be read).
RecordShifts FindRecordShift(const ShiftSearch& table, ByteStream& input);

}  // namespace tabrelo
