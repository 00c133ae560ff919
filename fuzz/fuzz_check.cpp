// libFuzzer entry: open this buffer as a table file and run the data check and the record display
// over it with every check switched on.
//   clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -Isrc fuzz/fuzz_header.cpp \
//       <engine, settings and platform sources> -o fuzz_header
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <fstream>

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
        char name[] = "/tmp/fuzz_check_XXXXXX.DBF";
        const int fd = mkstemps(name, 4);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    // Every check on, hexadecimal display on, a second record shown.
    static const std::string ini = [] {
        const std::string iniPath = path + ".ini";
        std::ofstream out(iniPath);
        out << "[SETUP]\n";
        for (const char* flag : {"ChkDtErr", "ChkDtNull", "ChkDtLess", "ChkDtMore", "ChkNmErr", "ChkNmErr2",
                                 "ChkDcErr", "ChkChrEr", "ChkChrEr2", "ChkLgcEr", "ChkFrstEr", "IndRezInHex",
                                 "AfSuplMsg", "CreateNewFld"})
            out << flag << "=Y\n";
        out << "ErInDate=1\nErCdDtNull=2\nDtIsLess=3\nDtIsMore=4\nErInNum=5\nErInNum2=6\nErInChar=7\n"
               "ErInChar2=8\nErInLgc=9\nNrMaxAcEr=5\nNrToAllowErr=1000\nNrToShowErr=1000\nNrShowRecord=2\n"
               "DateLess=01.01.1900\nDateMore=31.12.2099\nNrLogRecLoad=All\n";
        return iniPath;
    }();
    static BufferOpener opener;
    static tabrelo::TCmpDbfG engine("/tmp/", opener);
    opener.input.assign(reinterpret_cast<const char*>(data), size);
    engine.LoadSettings(ini);
    engine.OpenDbf(path);
    engine.CheckData();
    engine.CloseDbf();
    engine.OpenDbf(path);
    engine.ShowRecord();
    engine.CloseDbf();
    return 0;
}
