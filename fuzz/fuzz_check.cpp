// libFuzzer entry: open this buffer as a table file and run the data check and the record display
// over it with every check switched on.
//   scripts/fuzz fuzz_check [SECONDS]
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/TCmpDbfG.h"
#include "platform/MemoryFile.h"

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
        for (const char* flag :
             {"ChkDtErr", "ChkDtNull", "ChkDtLess", "ChkDtMore", "ChkNmErr", "ChkNmErr2", "ChkDcErr",
              "ChkChrEr", "ChkChrEr2", "ChkLgcEr", "ChkFrstEr", "IndRezInHex", "AfSuplMsg", "CreateNewFld"})
            out << flag << "=Y\n";
        out << "ErInDate=1\nErCdDtNull=2\nDtIsLess=3\nDtIsMore=4\nErInNum=5\nErInNum2=6\nErInChar=7\n"
               "ErInChar2=8\nErInLgc=9\nNrMaxAcEr=5\nNrToAllowErr=1000\nNrToShowErr=1000\nNrShowRecord=2\n"
               "DateLess=01.01.1900\nDateMore=31.12.2099\nNrLogRecLoad=All\n";
        return iniPath;
    }();
    static tabrelo::MemoryOpener opener;
    static tabrelo::TCmpDbfG engine("/tmp/", opener);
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
