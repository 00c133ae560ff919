// Reference for the data-check benchmark: reads a file in blocks of the record reader's size through
// the same byte stream and counts its NUL bytes, which is about the least any pass over the
// records can cost.
//
//   bench_blockscan FILE
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/Engine.h"
#include "platform/ByteStream.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    auto stream = tabrelo::DefaultFileOpener().open(argv[1], tabrelo::OpenMode::ReadShared);
    if (!stream) {
        std::fprintf(stderr, "%s: cannot be opened\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> block(tabrelo::RecordBlockSize);
    long long offset = 0;
    long long nuls = 0;
    for (;;) {
        const long long got = stream->readAt(offset, block.data(), block.size());
        if (got < 0) {
            std::fprintf(stderr, "%s: read failed at %lld\n", argv[1], offset);
            return 1;
        }
        if (got == 0) break;
        for (long long i = 0; i < got; ++i) nuls += block[static_cast<std::size_t>(i)] == 0;
        offset += got;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld bytes, %lld NUL bytes, %.3f s, %.1f MB/s\n", offset, nuls, seconds,
                seconds > 0 ? offset / seconds / 1e6 : 0.0);
    return 0;
}
