// libFuzzer entry: a table and its memo file from one buffer, checked with the memo pointer and
// memo structure checks on, and the memo file rebuilt for the table.
//   scripts/fuzz memo [SECONDS]
// Input: byte 0 chooses the memo file (even: TABLE.FPT, odd: TABLE.DBT), bytes 1-2 the table's
// length (little-endian), then the table's bytes, then the memo file's.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "FuzzFolder.h"
#include "engine/Engine.h"
#include "engine/MemoRebuild.h"
#include "engine/MemoStructure.h"
#include "platform/FileSystem.h"

namespace {

// Files held in memory by name (the disk says which names exist); writes go into the bytes.
class BytesStream : public tabrelo::ByteStream {
public:
    explicit BytesStream(std::string& bytes) : bytes_(bytes) {}
    std::int64_t size() override { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) override {
        if (offset < 0 || offset >= size() || n == 0) return 0;
        const std::size_t count = std::min(n, bytes_.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, bytes_.data() + offset, count);
        return static_cast<std::int64_t>(count);
    }
    bool writeAt(std::int64_t offset, const void* buffer, std::size_t n) override {
        if (offset < 0) return false;
        const auto at = static_cast<std::size_t>(offset);
        if (bytes_.size() < at + n) bytes_.resize(at + n, '\0');
        std::memcpy(bytes_.data() + at, buffer, n);
        return true;
    }
    bool flush() override { return true; }

private:
    std::string& bytes_;
};

class NamedBytesOpener : public tabrelo::FileOpener {
public:
    std::unique_ptr<tabrelo::ByteStream> open(const std::string& path, tabrelo::OpenMode) override {
        const auto file = files.find(tabrelo::FileNameOf(path));
        if (file == files.end() || !isFile(path)) return nullptr;
        return std::make_unique<BytesStream>(file->second);
    }
    std::map<std::string, std::string> files;
};

std::string MemoSettings() {
    return "[SETUP]\nChkMemoEr=Y\nErInMemo=1\nChkMemoFile=Y\nErInMemoFile=2\nChkLgcEr=Y\nErInLgc=3\n"
           "NrMaxAcEr=5\nNrToAllowErr=1000\nNrToShowErr=1000\nNrShowRecord=2\nNrLogRecLoad=All\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tabrelo::fuzz::FuzzFolder folder("fuzz_memo");
    static const std::string path = [] {
        folder.write("TABLE.DBF", "");
        folder.write("Tabrelo.ini", MemoSettings());
        return folder.path("TABLE.DBF");
    }();
    static const std::string ini = folder.path("Tabrelo.ini");
    static NamedBytesOpener opener;
    static tabrelo::Engine engine(folder.path(), opener);
    if (size < 3) return 0;
    const bool fpt = data[0] % 2 == 0;
    const std::size_t tableLength = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
    const std::string memoName = fpt ? "TABLE.FPT" : "TABLE.DBT";
    std::filesystem::remove(folder.path(fpt ? "TABLE.DBT" : "TABLE.FPT"));
    folder.write(memoName, "");
    opener.files.clear();
    opener.files["TABLE.DBF"].assign(reinterpret_cast<const char*>(data + 3), tableLength);
    opener.files[memoName].assign(reinterpret_cast<const char*>(data + 3 + tableLength),
                                  size - 3 - tableLength);
    opener.files["Tabrelo.ini"] = MemoSettings();

    engine.LoadSettings(ini);
    engine.OpenDbf(path);
    engine.CheckData();
    engine.CloseDbf();
    engine.OpenDbf(path);
    engine.ShowRecord();
    engine.CloseDbf();

    // The rebuild reads the table's pointers and writes them back: on a copy.
    const int version = tableLength > 0 ? data[3] : 0;
    std::unique_ptr<tabrelo::MemoStructure> memo =
        tabrelo::MemoStructure::Open(opener, folder.path(memoName), version);
    if (memo != nullptr) {
        std::string table = opener.files["TABLE.DBF"];
        std::string rebuilt;
        BytesStream tableStream(table), out(rebuilt);
        tabrelo::RebuildMemo(tableStream, *memo, out);
    }
    return 0;
}
