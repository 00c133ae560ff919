// Writes a plain table for the data-check benchmark: 155-byte records of character, numeric (with
// and without decimals), date and logical fields, all sound, or with one record in every
// `faultEvery` carrying one fault (a wrong date, logical value, number, control byte or deletion
// flag, in turn). With "fpt" the table (FoxPro 2 with memo, 0xF5) also has a memo field, 165-byte
// records, and a memo file OUT.FPT beside it: one 64-byte block a record, every pointer leading to
// its own memo, so the memo check reads once per record.
//
//   gen_table OUT.DBF [RECORDS [FAULT_EVERY [fpt [BLOCKS]]]]   RECORDS default 1000000; FAULT_EVERY 0 =
//   sound;
//                                                    BLOCKS: 64-byte blocks a memo takes (default 1)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct FieldLayout {
    const char* name;
    char type;
    int length;
    int decimals;
};

// 1 + 40 + 40 + 30 + 10 + 5 + 12 + 8 + 8 + 1 = 155 bytes a record.
const FieldLayout kFields[] = {
    {"NAME", 'C', 40, 0}, {"STREET", 'C', 40, 0}, {"CITY", 'C', 30, 0},
    {"CODE", 'C', 10, 0}, {"NOTE", 'C', 5, 0},    {"AMOUNT", 'N', 12, 2},
    {"QTY", 'N', 8, 0},   {"BORN", 'D', 8, 0},    {"ACTIVE", 'L', 1, 0},
};
constexpr int kFieldCount = sizeof kFields / sizeof kFields[0];
const FieldLayout kMemoField = {"MEMO", 'M', 10, 0};
constexpr std::uint32_t kMemoBlockSize = 64;
constexpr std::uint32_t kMemoFirstBlock = 512 / kMemoBlockSize;  // the blocks behind the memo header

void PutLe(std::string& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) out[at + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
}

void PutBe(char* at, std::uint32_t value) {
    for (int b = 0; b < 4; ++b) at[b] = static_cast<char>((value >> (8 * (3 - b))) & 0xFF);
}

std::string Header(std::uint32_t records, int recordLength, bool memo) {
    const int fieldCount = kFieldCount + (memo ? 1 : 0);
    const int headerLength = 32 * fieldCount + 33;
    std::string h(static_cast<std::size_t>(headerLength), '\0');
    h[0] = static_cast<char>(memo ? 0xF5 : 0x03);
    h[1] = 124;  // 2024-06-30
    h[2] = 6;
    h[3] = 30;
    PutLe(h, 4, records, 4);
    PutLe(h, 8, static_cast<std::uint32_t>(headerLength), 2);
    PutLe(h, 10, static_cast<std::uint32_t>(recordLength), 2);
    for (int i = 0; i < fieldCount; ++i) {
        const FieldLayout& f = i < kFieldCount ? kFields[i] : kMemoField;
        const std::size_t at = 32 * static_cast<std::size_t>(i + 1);
        std::memcpy(&h[at], f.name, std::strlen(f.name));
        h[at + 11] = f.type;
        h[at + 16] = static_cast<char>(f.length);
        h[at + 17] = static_cast<char>(f.decimals);
    }
    h[32 * static_cast<std::size_t>(fieldCount + 1)] = 0x0D;
    return h;
}

// The memo file: header (next free block, block size; both big-endian), then record k's memo in
// block kMemoFirstBlock + (k - 1) * blocks (block header: type 1, length; the text, which fills the
// memo's blocks).
bool WriteMemoFile(const std::string& path, std::uint32_t records, std::uint32_t blocks) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    std::vector<char> block(kMemoBlockSize * std::max(kMemoFirstBlock, blocks), 0);
    PutBe(block.data(), kMemoFirstBlock + records * blocks);
    block[7] = static_cast<char>(kMemoBlockSize);
    bool ok = std::fwrite(block.data(), 1, kMemoBlockSize * kMemoFirstBlock, out) ==
              kMemoBlockSize * kMemoFirstBlock;
    const std::size_t memoBytes = kMemoBlockSize * blocks;
    for (std::uint32_t k = 1; ok && k <= records; ++k) {
        std::fill(block.begin(), block.end(), 0);
        std::string text = "Memo text of record " + std::to_string(k);
        if (blocks > 1) text.resize(memoBytes - 8, '.');
        PutBe(block.data(), 1);
        PutBe(block.data() + 4, static_cast<std::uint32_t>(text.size()));
        std::memcpy(block.data() + 8, text.data(), text.size());
        ok = std::fwrite(block.data(), 1, memoBytes, out) == memoBytes;
    }
    return std::fclose(out) == 0 && ok;
}

// A small deterministic generator, so every run writes the same bytes.
struct Lcg {
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    std::uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
};

void PutText(char* at, int width, const std::string& text) {
    std::memset(at, ' ', static_cast<std::size_t>(width));
    std::memcpy(at, text.data(), std::min<std::size_t>(text.size(), static_cast<std::size_t>(width)));
}

void PutRight(char* at, int width, const char* text) {
    const int n = static_cast<int>(std::strlen(text));
    std::memset(at, ' ', static_cast<std::size_t>(width));
    std::memcpy(at + (width > n ? width - n : 0), text, static_cast<std::size_t>(std::min(n, width)));
}

void SoundRecord(char* r, std::uint32_t k, Lcg& rng) {
    static const char* const kWords[] = {"Alder", "Birch", "Cedar", "Elm",
                                         "Hazel", "Larch", "Maple", "Rowan"};
    char number[32];
    r[0] = ' ';
    char* f = r + 1;
    PutText(f, 40,
            std::string(kWords[rng.next() % 8]) + " " + kWords[rng.next() % 8] + " " + std::to_string(k));
    f += 40;
    PutText(f, 40, std::to_string(rng.next() % 999 + 1) + " " + kWords[rng.next() % 8] + " Road");
    f += 40;
    PutText(f, 30, std::string(kWords[rng.next() % 8]) + "ton");
    f += 30;
    std::snprintf(number, sizeof number, "%08u", rng.next() % 100000000u);
    PutText(f, 10, number);
    f += 10;
    PutText(f, 5, k % 7 == 0 ? "VIP" : "");
    f += 5;
    std::snprintf(number, sizeof number, "%.2f", static_cast<double>(rng.next() % 10000000) / 100.0);
    PutRight(f, 12, number);
    f += 12;
    std::snprintf(number, sizeof number, "%u", rng.next() % 100000);
    PutRight(f, 8, number);
    f += 8;
    std::snprintf(number, sizeof number, "%04u%02u%02u", 1930 + rng.next() % 90, 1 + rng.next() % 12,
                  1 + rng.next() % 28);
    std::memcpy(f, number, 8);
    f += 8;
    *f = "TFYN"[rng.next() % 4];
}

// Field offsets inside the record (deletion flag at 0).
constexpr int kCodeAt = 1 + 40 + 40 + 30;
constexpr int kAmountAt = kCodeAt + 10 + 5;
constexpr int kBornAt = kAmountAt + 12 + 8;
constexpr int kActiveAt = kBornAt + 8;

void SpoilRecord(char* r, std::uint32_t faultNumber) {
    switch (faultNumber % 5) {
        case 0:
            std::memcpy(r + kBornAt, "20230230", 8);
            break;
        case 1:
            r[kActiveAt] = 'X';
            break;
        case 2:
            PutRight(r + kAmountAt, 12, "12,50");
            break;
        case 3:
            r[kCodeAt + 2] = '\x01';
            break;
        default:
            r[0] = '?';
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.DBF [RECORDS [FAULT_EVERY [fpt]]]\n", argv[0]);
        return 2;
    }
    const std::uint32_t records =
        argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1000000u;
    const std::uint32_t faultEvery =
        argc > 3 ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 0u;
    const bool memo = argc > 4 && std::strcmp(argv[4], "fpt") == 0;
    const std::uint32_t memoBlocks =
        argc > 5 ? std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10)))
                 : 1u;
    int recordLength = 1 + (memo ? kMemoField.length : 0);
    for (const FieldLayout& f : kFields) recordLength += f.length;

    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string header = Header(records, recordLength, memo);
    bool ok = std::fwrite(header.data(), 1, header.size(), out) == header.size();

    // Records go out in batches of about 1 MB.
    const std::uint32_t perBatch = 1u << 20 >> 7;
    std::vector<char> batch(static_cast<std::size_t>(perBatch) * static_cast<std::size_t>(recordLength));
    Lcg rng;
    std::uint32_t faults = 0;
    for (std::uint32_t k = 1; ok && k <= records;) {
        std::uint32_t n = 0;
        for (; n < perBatch && k <= records; ++n, ++k) {
            char* r = batch.data() + static_cast<std::size_t>(n) * static_cast<std::size_t>(recordLength);
            SoundRecord(r, k, rng);
            if (memo) {
                const std::string block = std::to_string(kMemoFirstBlock + (k - 1) * memoBlocks);
                PutRight(r + kActiveAt + 1, kMemoField.length, block.c_str());
            }
            if (faultEvery > 0 && k % faultEvery == 0) SpoilRecord(r, faults++);
        }
        const std::size_t bytes = static_cast<std::size_t>(n) * static_cast<std::size_t>(recordLength);
        ok = std::fwrite(batch.data(), 1, bytes, out) == bytes;
    }
    ok = ok && std::fputc(0x1A, out) != EOF;
    ok = std::fclose(out) == 0 && ok;
    if (ok && memo) {
        std::string memoPath = argv[1];
        memoPath = memoPath.substr(0, memoPath.rfind('.')) + ".FPT";
        ok = WriteMemoFile(memoPath, records, memoBlocks);
    }
    if (!ok) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%s: %u records of %d bytes, %u faulty\n", argv[1], records, recordLength, faults);
    return 0;
}
