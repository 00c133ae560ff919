#pragma once
// Shared pieces of the header and descriptor tests: a small settings file whose every text names
// its own key (so whole reports can be written down line by line), a sink that keeps the raw
// lines, an in-memory table file, and an engine wired to all three.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/ByteStream.h"
#include "platform/FileSystem.h"
#include "platform/MemoryFile.h"
#include "platform/ReportSink.h"
#include "support/EngineTestAccess.h"
#include "support/IniBuilder.h"
#include "support/MemoryDialogs.h"
#include "support/TempDir.h"

namespace tabrelo::header_test {

class RecordingSink : public ReportSink {
public:
    void AddLine(const std::string& line) override { lines.push_back(line); }
    void ClearPane() override { lines.clear(); }
    bool HasPane() const override { return true; }
    void ScrollToTop() override {}
    const LogPane* Pane() const override { return nullptr; }
    std::vector<std::string> lines;
};

using Settings = std::map<std::string, std::string>;  // section SETUP

// Every text is its key with a letter in front: labels "Lnn", titles "Tnn <#1#>|<#2#>", lines of
// section Other "Onn", with their placeholders in parentheses.
inline IniBuilder Catalogue(const Settings& setup = {}) {
    IniBuilder ini;
    ini.section("File Header");
    for (const char* key :
         {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "15", "27"})
        ini.key(key, std::string("L") + key);
    for (const char* key : {"14", "16", "17", "19", "20", "21"})
        ini.key(key, std::string("T") + key + " <#1#>|<#2#>");
    for (const char* key : {"13", "18", "24", "26", "28", "29", "49"}) ini.key(key, std::string("H") + key);
    ini.key("23", "H23 <#1#>");
    ini.key("ReadAsPlain", "HRP");
    ini.section("Other");
    for (const char* key : {"1", "2", "4", "10", "17", "22", "85", "86"})
        ini.key(key, std::string("O") + key);
    for (const char* key : {"3", "5", "11", "12", "13", "14", "15", "16"})
        ini.key(key, std::string("O") + key + "(<#1#>)");
    for (const char* key : {"18", "19", "48"}) ini.key(key, std::string("|O") + key + "(<#1#>)");
    for (const char* key : {"23", "25", "54"}) ini.key(key, std::string("O") + key + "(<#1#>,<#2#>)");
    ini.key("38", "O38[<#3#>]");
    ini.section("Err_Msg").key("4", "E4");
    ini.section("Control DBF File")
        .key("0x03", "V03")
        .key("0x30", "V30")
        .key("0x8B", "V8B")
        .key("0xXX", "VXX(<#1#>)");
    ini.section("Index Exists").key("0x00", "I00(<#1#>)").key("0x01", "I01(<#1#>)").key("0x10", "I10");
    ini.key("0xXX", "IXX(<#1#>)");
    ini.section("Language Driver").key("0x00", "D00").key("0x57", "D57").key("0xXX", "DXX(<#1#>)");
    ini.section("Ctrl DBF Fi CB")
        .key("1", "03 plain")
        .key("2", "30 vfp")
        .key("3", "31 vfp")
        .key("4", "8B plain");
    ini.section("SETUP");
    for (const auto& [key, value] : setup) ini.key(key, value);
    return ini;
}

inline std::string Label(const std::string& key) {
    std::string label = "L" + key;
    label.resize(42, '.');
    return label + " ";
}
inline std::string Value(const std::string& key, const std::string& value) {
    return Label(key) + "<^M>" + value + "^>";
}

// An engine over an in-memory table file "T.DBF" (an empty file of that name exists on disk, so
// that opening finds it), reporting into a RecordingSink.
struct HeaderRun {
    TempDir dir;
    MemoryOpener opener;
    RecordingSink sink;
    MemoryDialogs dialogs;
    Engine engine{dir.path() + "/", opener};
    std::string path = dir.write("T.DBF", "");

    explicit HeaderRun(const Settings& setup = {}) {
        const std::string ini = Catalogue(setup).writeTo(dir.file("Tabrelo.ini"));
        engine.IniFileName = ini;
        engine.LoadSettings(ini);
        ChangeOutputs(engine, [&](EngineOutputs& o) {
            o.ParsCmpG = &sink;
            o.MessageBoxes = &dialogs;
            o.MsgInRichEdit = true;
        });
    }
    std::string Title(const std::string& key) const {
        return "T" + key + " " + dir.path() + PathSeparator() + "|T.DBF";
    }
    void Open(const std::string& bytes) {
        opener.bytes = bytes;
        engine.OpenDbf(path);
    }
    const std::vector<std::string>& Check(const std::string& bytes,
                                          const std::string& operation = OpStructure) {
        Open(bytes);
        engine.CheckHeader(operation);
        return sink.lines;
    }
};

}  // namespace tabrelo::header_test
