// libFuzzer entry: take this buffer as a table file and repair it, with the installed settings
// and one of eight variants of the repair options (chosen from the bytes, so mutation moves
// between them). The table, its backup, the repaired and rejected-records files and the log live in
// the target's own folder, emptied before every input.
//   scripts/fuzz repair [SECONDS]
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>

#include "FuzzFolder.h"
#include "colouring/PaneColourer.h"
#include "engine/Engine.h"
#include "platform/ByteStream.h"
#include "platform/MemoryLogPane.h"
#include "settings/IniDocument.h"
#include "settings/InstalledDefaults.h"

namespace {

using tabrelo::ByteStream;
using tabrelo::FileOpener;
using tabrelo::OpenMode;

// The real files, without waiting for the device at each flush: a crash of the machine is not
// what this target looks for, and a sync per input would cost most of its speed.
class UnsyncedStream final : public ByteStream {
public:
    explicit UnsyncedStream(std::unique_ptr<ByteStream> inner) : inner_(std::move(inner)) {}
    std::int64_t size() override { return inner_->size(); }
    std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) override {
        return inner_->readAt(offset, buffer, n);
    }
    bool writeAt(std::int64_t offset, const void* buffer, std::size_t n) override {
        return inner_->writeAt(offset, buffer, n);
    }
    bool flush() override { return true; }

private:
    std::unique_ptr<ByteStream> inner_;
};

class UnsyncedOpener final : public FileOpener {
public:
    std::unique_ptr<ByteStream> open(const std::string& path, OpenMode mode) override {
        auto stream = tabrelo::DefaultFileOpener().open(path, mode);
        return stream ? std::make_unique<UnsyncedStream>(std::move(stream)) : nullptr;
    }
};

constexpr int Variants = 8;

// Variant bits: 1 repair in place, 2 deleted records left out (else recovered), 4 surplus bytes
// into a new field, numbers right-aligned, a record range and a low fault limit.
std::string VariantSettings(int variant, const tabrelo::fuzz::FuzzFolder& folder) {
    std::string text = tabrelo::InstalledDefaultSettings();
    const auto set = [&text](const char* section, const char* key, const std::string& value) {
        text = tabrelo::IniDocument(text).withValue(section, key, value);
    };
    set("Path", "OldDBF Path", folder.path("backup"));
    set("Path", "Log Path", folder.path("logs"));
    set("SETUP", "IndToCrLogR", "Y");
    set("SETUP", "IndCreCopy", (variant & 1) ? "Y" : "N");
    set("SETUP", "InclRDel", (variant & 2) ? "N" : "Y");
    set("SETUP", "ExclDelRec", (variant & 2) ? "Y" : "N");
    set("SETUP", "RestDelRec", (variant & 2) ? "N" : "Y");
    set("SETUP", "CreateNewFld", (variant & 4) ? "Y" : "N");
    set("SETUP", "InfFmtNum", (variant & 4) ? "Y" : "N");
    set("SETUP", "NrLogRecSkip", (variant & 4) ? "1" : "0");
    set("SETUP", "NrLogRecLoad", (variant & 4) ? "3" : "All");
    set("SETUP", "NrToAllowErr", (variant & 4) ? "2" : "100000");
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tabrelo::fuzz::FuzzFolder folder("fuzz_repair");
    static tabrelo::MemoryLogPane pane;
    static tabrelo::PaneColourer pars;
    static const bool prepared = [] {
        // No colour file: the report is painted black, every line still passes through.
        pars.ColorParsFile = folder.path("no colour file");
        static_cast<void>(pars.AttachPane(pane));
        folder.makeFolder("in");
        folder.makeFolder("backup");
        folder.makeFolder("logs");
        for (int v = 0; v < Variants; ++v)
            folder.write("settings" + std::to_string(v) + ".ini", VariantSettings(v, folder));
        return true;
    }();
    static_cast<void>(prepared);
    static UnsyncedOpener opener;
    static tabrelo::Engine engine(folder.path(), opener);

    folder.empty("in");
    folder.empty("backup");
    folder.empty("logs");
    const std::string table = folder.path("in/TABLE.DBF");
    folder.write("in/TABLE.DBF", std::string(reinterpret_cast<const char*>(data), size));
    const unsigned sum = std::accumulate(data, data + size, 0u);
    const std::string ini = folder.path("settings" + std::to_string(sum % Variants) + ".ini");

    engine.IniFileName = ini;
    engine.LoadSettings(ini);
    engine.AttachOutputs({.ParsCmpG = &pars, .ClearRichEdit = true});
    engine.OpenDbf(table);
    engine.CloseDbf();
    engine.RepairData();
    return 0;
}
