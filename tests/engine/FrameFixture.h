#pragma once
// Shared pieces of the engine-frame and catalogue tests: a settings file in a temporary folder
// and a report sink that keeps every line handed to it.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/MemoryLogPane.h"
#include "platform/ReportSink.h"
#include "support/EngineTestAccess.h"
#include "support/IniBuilder.h"
#include "support/LineSink.h"
#include "support/TempDir.h"

namespace tabrelo::frame_test {

// An engine whose settings file is `ini` in a fresh temporary folder.
struct EngineWithSettings {
    TempDir dir;
    std::string iniPath = dir.file("Tabrelo.ini");
    Engine engine{dir.path() + "/"};
    LineSink sink;

    explicit EngineWithSettings(const IniBuilder& ini = IniBuilder()) {
        if (!ini.text().empty()) ini.writeTo(iniPath);
        engine.IniFileName = iniPath;
        ChangeOutputs(engine, [&](EngineOutputs& o) { o.ParsCmpG = &sink; });
    }
    void load() { engine.LoadSettings(iniPath); }
};

inline std::string Fallback(const std::string& section, const std::string& key) {
    return "Error in INI-file: ([" + section + "]," + key + ")";
}

}  // namespace tabrelo::frame_test
