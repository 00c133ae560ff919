#pragma once
// A table whose records can be moved: the shift tests and the peer-reader tests damage it by a
// header length that is off, or by bytes inserted into or lost from its data area.
#include <cstddef>
#include <string>

#include "support/DbfBuilder.h"

namespace tabrelo::shift_test {

// NAME C 8, BORN D 8, CITY C 12, QTY N 10.2, OK L 1, NOTE C 12: records of 52 bytes. A record
// start moved by 40 bytes (or by 12 back) falls on a date digit, so the header's placement misses
// the flags of moved records; record k carries its number in NAME, CITY and NOTE.
inline constexpr std::size_t RecordLength = 52;

// Records 1 ... count, without record `left` (0: none).
inline DbfBuilder Towns(int count, int left = 0) {
    DbfBuilder b;
    b.field("NAME", 'C', 8)
        .field("BORN", 'D', 8)
        .field("CITY", 'C', 12)
        .field("QTY", 'N', 10, 2)
        .field("OK", 'L', 1)
        .field("NOTE", 'C', 12);
    for (int k = 1; k <= count; ++k) {
        if (k == left) continue;
        const std::string n = std::to_string(k);
        b.record({"Name" + n, "2024011" + std::to_string(k % 10), "Town" + n, n + ".25", k % 2 ? "T" : "F",
                  "Note" + n + "-abcdef"});
    }
    return b;
}

inline std::size_t RecordStart(std::size_t k) {
    return Towns(0).computedHeaderLength() + (k - 1) * RecordLength;
}

// Ten records with `bytes` inserted after record `after`.
inline std::string Inserted(std::size_t after, const std::string& bytes) {
    std::string file = Towns(10).build();
    return file.insert(RecordStart(after + 1), bytes);
}

// Ten records with `count` bytes lost from the middle of record `k`.
inline std::string Lost(std::size_t k, std::size_t count) {
    std::string file = Towns(10).build();
    return file.erase(RecordStart(k) + 20, count);
}

}  // namespace tabrelo::shift_test
