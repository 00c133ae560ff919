// libFuzzer entry: open this buffer as a table file and run the structure check over it.
//   clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -Isrc fuzz/fuzz_header.cpp \
//       <engine, settings and platform sources> -o fuzz_header
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/TCmpDbfG.h"

namespace {

class BufferStream : public tabrelo::ByteStream {
public:
    explicit BufferStream(std::string bytes) : bytes_(std::move(bytes)) {}
    std::int64_t size() override { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) override {
        if (offset < 0 || static_cast<std::size_t>(offset) >= bytes_.size()) return 0;
        const std::size_t count = std::min(n, bytes_.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, bytes_.data() + offset, count);
        return static_cast<std::int64_t>(count);
    }
    bool writeAt(std::int64_t, const void*, std::size_t) override { return false; }
    bool flush() override { return true; }

private:
    std::string bytes_;
};

// Serves the current input for any path; the path itself must exist, so one empty file is made.
class BufferOpener : public tabrelo::FileOpener {
public:
    std::unique_ptr<tabrelo::ByteStream> open(const std::string&, tabrelo::OpenMode) override {
        return std::make_unique<BufferStream>(input);
    }
    std::string input;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        char name[] = "/tmp/fuzz_header_XXXXXX.DBF";
        const int fd = mkstemps(name, 4);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    static BufferOpener opener;
    static tabrelo::TCmpDbfG engine("/tmp/", opener);
    opener.input.assign(reinterpret_cast<const char*>(data), size);
    engine.OpenDbf(path);
    engine.CheckHeader(tabrelo::OpStructure);
    engine.CloseDbf();
    return 0;
}
