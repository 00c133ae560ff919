// The class of a numeric value. The data check and the repair ask it of every number of a table,
// and nearly every one is valid: that shape is judged on all bytes at once, and only a value it
// does not fit is read byte by byte to say what is wrong with it.
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/NumberValues.h"
#include "platform/Text.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace tabrelo {

namespace {

// No class yet: the value is read byte by byte.
constexpr int Unsettled = 1 << 30;

// Bit k set when byte k of a value of 1..64 bytes is a digit, or a blank.
struct ByteKinds {
    std::uint64_t digits = 0;
    std::uint64_t blanks = 0;
};

#if defined(__SSE2__) || defined(_M_X64)

std::uint64_t LoadWord(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

std::uint32_t LoadHalf(const char* at) {
    std::uint32_t half;
    std::memcpy(&half, at, sizeof half);
    return half;
}

// The `count` (1..8) bytes at `at` in the low bytes of a word, zero bytes above. The loads
// overlap; a byte read twice lands on itself.
std::uint64_t LoadUpTo8(const char* at, std::size_t count) {
    if (count == 8) return LoadWord(at);
    const auto byte = [at](std::size_t k) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(at[k]));
    };
    if (count >= 4)
        return LoadHalf(at) | (static_cast<std::uint64_t>(LoadHalf(at + count - 4)) << (8 * (count - 4)));
    return byte(0) | (byte(count / 2) << (8 * (count / 2))) | (byte(count - 1) << (8 * (count - 1)));
}

// The `count` (1..16) bytes at `at`, zero bytes above, read without touching a byte past them.
__m128i LoadUpTo16(const char* at, std::size_t count) {
    if (count <= 8) return _mm_cvtsi64_si128(static_cast<long long>(LoadUpTo8(at, count)));
    const std::uint64_t rest = LoadWord(at + count - 8) >> (8 * (16 - count));
    return _mm_set_epi64x(static_cast<long long>(rest), static_cast<long long>(LoadWord(at)));
}

std::uint64_t DigitMask(__m128i bytes) {
    // A byte minus '0' is at most 9 exactly for a digit.
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset)));
}

std::uint64_t BlankMask(__m128i bytes) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
}

ByteKinds KindsOf(std::string_view value) {
    const std::size_t n = value.size();
    if (n <= 16) {
        const __m128i bytes = LoadUpTo16(value.data(), n);
        return {DigitMask(bytes), BlankMask(bytes)};
    }
    // Sixteen bytes at a time, the last sixteen overlapping those before: a byte judged twice
    // gives the same bit.
    ByteKinds kinds;
    const auto add = [&kinds, &value](std::size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data() + at));
        kinds.digits |= DigitMask(bytes) << at;
        kinds.blanks |= BlankMask(bytes) << at;
    };
    for (std::size_t at = 0; at + 16 < n; at += 16) add(at);
    add(n - 16);
    return kinds;
}

#else

ByteKinds KindsOf(std::string_view value) {
    ByteKinds kinds;
    for (std::size_t k = 0; k < value.size(); ++k) {
        kinds.digits |= std::uint64_t{IsAsciiDigit(value[k])} << k;
        kinds.blanks |= std::uint64_t{value[k] == ' '} << k;
    }
    return kinds;
}

#endif

// The valid shape: blanks, an optional minus, then digits, with a point before the last
// `decimals` digits when there are decimals and none without. So every byte that is no digit
// (the point set aside) belongs to one unbroken run at the start, all blanks but for a minus at
// its end. Blanks only are NumBlank; every other value is Unsettled.
int ClassifyByKinds(std::string_view value, int decimals) {
    const std::size_t n = value.size();
    if (n == 0 || n > 64) return Unsettled;
    const ByteKinds kinds = KindsOf(value);
    const std::uint64_t all = ~std::uint64_t{0} >> (64 - n);
    if (kinds.digits == 0) return kinds.blanks == all ? NumBlank : Unsettled;
    std::uint64_t others = all & ~kinds.digits;
    if (decimals > 0) {
        const long long point = static_cast<long long>(n) - decimals - 1;
        if (point < 0 || value[static_cast<std::size_t>(point)] != '.') return Unsettled;
        others &= ~(std::uint64_t{1} << point);
    }
    if ((others & (others + 1)) != 0) return Unsettled;  // a byte that is no digit after a digit
    const std::uint64_t notBlank = others & ~kinds.blanks;
    if (notBlank == 0) return NumValid;
    // Only the last byte of the run may be other than a blank, and only a minus.
    const std::uint64_t lastOfRun = others ^ (others >> 1);
    return notBlank == lastOfRun && value[static_cast<std::size_t>(std::countr_zero(lastOfRun))] == '-'
               ? NumValid
               : Unsettled;
}

int ClassFromShape(std::string_view value, int decimals, int points, bool trailingBlanks) {
    if (points > 1) return NumManyPoints;
    if (trailingBlanks) {
        if (points == 0) return decimals == 0 ? NumLeftAligned : NumTrailNoPoint;
        return decimals == 0 ? NumTrailPointNoDec : NumLeftAligned;
    }
    if (points == 0) return decimals == 0 ? NumValid : NumNoPoint;
    if (decimals == 0) return NumPointNoDec;
    const auto pointAt = static_cast<long long>(value.size()) - decimals;  // 1-based
    return pointAt >= 1 && value[static_cast<std::size_t>(pointAt - 1)] == '.' ? NumValid : NumPointMisplaced;
}

// One pass: leading blanks, a sign, the digits and points, then nothing but blanks.
int ClassifyByteByByte(std::string_view value, int decimals) {
    const std::size_t n = value.size();
    std::size_t k = 0;
    while (k < n && value[k] == ' ') ++k;
    if (k == n) return NumBlank;
    if (value[k] == '-') {
        ++k;
        // A sign with nothing but blanks after it is a lone minus.
        std::size_t next = k;
        while (next < n && value[next] == ' ') ++next;
        if (next == n) return static_cast<int>(n) + 1;
    }
    int points = 0;
    for (; k < n; ++k) {
        const char c = value[k];
        if (IsAsciiDigit(c)) continue;
        if (c == '.') {
            ++points;
        } else if (c == ' ') {
            break;
        } else {
            return static_cast<int>(k) + 1;
        }
    }
    const bool trailingBlanks = k < n;
    for (; k < n; ++k) {
        if (value[k] != ' ') return static_cast<int>(k) + 1;
    }
    return ClassFromShape(value, decimals, points, trailingBlanks);
}

}  // namespace

int ClassifyNumber(std::string_view value, int decimals) {
    const int d = decimals > 0 ? decimals : 0;
    const int byKinds = ClassifyByKinds(value, d);
    return byKinds != Unsettled ? byKinds : ClassifyByteByByte(value, d);
}

}  // namespace tabrelo
