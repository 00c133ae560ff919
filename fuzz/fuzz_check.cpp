// libFuzzer entry: open this buffer as a table file and run the data check and the record display
// over it with every check switched on.
//   scripts/fuzz fuzz_check [SECONDS]
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "engine/Engine.h"
#include "platform/MemoryFile.h"

namespace {

// Every check on, hexadecimal display on, a second record shown.
std::string AllChecksSettings() {
    std::string ini = "[SETUP]\n";
    for (const char* flag :
         {"ChkDtErr", "ChkDtNull", "ChkDtLess", "ChkDtMore", "ChkNmErr", "ChkNmErr2", "ChkDcErr", "ChkChrEr",
          "ChkChrEr2", "ChkLgcEr", "ChkFrstEr", "IndRezInHex", "AfSuplMsg", "CreateNewFld"})
        ini += std::string(flag) + "=Y\n";
    ini +=
        "ErInDate=1\nErCdDtNull=2\nDtIsLess=3\nDtIsMore=4\nErInNum=5\nErInNum2=6\nErInChar=7\n"
        "ErInChar2=8\nErInLgc=9\nNrMaxAcEr=5\nNrToAllowErr=1000\nNrToShowErr=1000\nNrShowRecord=2\n"
        "DateLess=01.01.1900\nDateMore=31.12.2099\nNrLogRecLoad=All\n";
    return ini;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The table's name and the settings file live in the target's own folder; the table's bytes
    // come from memory.
    static const tabrelo::fuzz::FuzzFolder folder("fuzz_check");
    static const std::string path = [] {
        folder.write("TABLE.DBF", "");
        folder.write("Tabrelo.ini", AllChecksSettings());
        return folder.path("TABLE.DBF");
    }();
    static const std::string ini = folder.path("Tabrelo.ini");
    static tabrelo::MemoryOpener opener;
    static tabrelo::Engine engine(folder.path(), opener);
    opener.bytes.assign(reinterpret_cast<const char*>(data), size);
    engine.LoadSettings(ini);
    engine.OpenDbf(path);
    engine.CheckData();
    engine.CloseDbf();
    engine.OpenDbf(path);
    engine.ShowRecord();
    engine.CloseDbf();
    return 0;
}
