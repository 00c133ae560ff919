#pragma once
// Windows only: file times as the program counts them, nanoseconds since 1970-01-01 UTC, from and
// to FILETIME (100 ns steps since 1601). Counted from 1601 the nanoseconds would not fit 64 bits.
#include <windows.h>

#include <cstdint>

namespace tabrelo {

// FILETIME steps between 1601-01-01 and 1970-01-01.
constexpr std::int64_t FileTimeStepsBefore1970 = 116444736000000000;

inline std::int64_t NsOfFileTime(const FILETIME& t) {
    const std::uint64_t steps = (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return (static_cast<std::int64_t>(steps) - FileTimeStepsBefore1970) * 100;
}

// False for a time before 1601, which FILETIME cannot hold.
inline bool FileTimeOfNs(std::int64_t ns, FILETIME& out) {
    const std::int64_t steps = ns / 100 + FileTimeStepsBefore1970;
    if (steps < 0) return false;
    out.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(steps) & 0xffffffffu);
    out.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(steps) >> 32);
    return true;
}

}  // namespace tabrelo
