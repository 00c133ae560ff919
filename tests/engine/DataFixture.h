#pragma once
// Shared pieces of the record reader, data check and record display tests: a table file and a
// settings file in a temporary folder, an engine reading through a counting opener, and a report
// sink that keeps every line as the engine handed it over.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/TCmpDbfG.h"
#include "platform/ByteStream.h"
#include "platform/MemoryLogPane.h"
#include "platform/ReportSink.h"
#include "support/DbfBuilder.h"
#include "support/IniBuilder.h"
#include "support/TempDir.h"

namespace tabrelo::data_test {

// Counts the reads of every stream it opens; from read call number `failFrom` on (1-based, over
// all streams) every read reports a failure.
class CountingOpener : public FileOpener {
public:
    std::unique_ptr<ByteStream> open(const std::string& path, OpenMode mode) override {
        auto inner = DefaultFileOpener().open(path, mode);
        if (!inner) return nullptr;
        return std::make_unique<Stream>(std::move(inner), *this);
    }
    int reads = 0;
    int failFrom = 0;  // 0: never fail

private:
    class Stream : public ByteStream {
    public:
        Stream(std::unique_ptr<ByteStream> inner, CountingOpener& owner)
            : inner_(std::move(inner)), owner_(owner) {}
        std::int64_t size() override { return inner_->size(); }
        std::int64_t readAt(std::int64_t offset, void* buffer, std::size_t n) override {
            ++owner_.reads;
            if (owner_.failFrom > 0 && owner_.reads >= owner_.failFrom) return -1;
            return inner_->readAt(offset, buffer, n);
        }
        bool writeAt(std::int64_t offset, const void* buffer, std::size_t n) override {
            return inner_->writeAt(offset, buffer, n);
        }
        bool flush() override { return inner_->flush(); }

    private:
        std::unique_ptr<ByteStream> inner_;
        CountingOpener& owner_;
    };
};

class LineSink : public ReportSink {
public:
    void AddLine(const std::string& line) override {
        lines.push_back(line);
        pane.appendLine(line);
    }
    void ClearPane() override {
        lines.clear();
        pane.clear();
    }
    bool HasPane() const override { return true; }
    void ScrollToTop() override {}
    const LogPane* Pane() const override { return &pane; }

    std::vector<std::string> lines;
    MemoryLogPane pane;
};

// An engine over a temporary folder, reading through a CountingOpener.
struct EngineInTempDir {
    TempDir dir;
    CountingOpener opener;
    TCmpDbfG engine{dir.path() + "/", opener};
    LineSink sink;

    EngineInTempDir() { engine.ParsCmpG = &sink; }

    // Writes the table as T.DBF and opens it.
    bool open(const DbfBuilder& table, const std::string& name = "T.DBF") {
        table.writeTo(dir.file(name));
        return engine.OpenDbf(dir.file(name));
    }
    bool open(const std::string& bytes, const std::string& name = "T.DBF") {
        dir.write(name, bytes);
        return engine.OpenDbf(dir.file(name));
    }
};

}  // namespace tabrelo::data_test
