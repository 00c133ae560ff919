// One repair of a table, timed, with every check switched on: the repaired file (and any
// rejected records) go to BACKUP_FOLDER under stamped names, the table itself is only read.
//
//   bench_repair TABLE BACKUP_FOLDER [in-place]
//
// "in-place" repairs the table where it is (backup copy first, then the repaired file through a
// temporary file), so the figure includes the copy and the flushes to the device.
// Prints the seconds, the megabytes per second of the table, and the records written.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/MessageCatalogue.h"
#include "platform/FileSystem.h"

namespace {

// Complete for what the repair reads, so that loading the settings writes nothing back (a
// missing deleted-record key is written with two flushes), and left alone when it already holds
// the same text: a settings file written just before the run is read afresh at every lookup.
void WriteSettings(const std::string& path, const std::string& backupFolder, bool inPlace) {
    std::ostringstream text;
    text << "[SETUP]\n"
            "ChkDtErr=Y\nChkDtNull=Y\nChkNmErr=Y\nChkDcErr=Y\nChkNmErr2=Y\nChkChrEr=Y\nChkChrEr2=Y\n"
            "ChkLgcEr=Y\nChkFrstEr=Y\nIndDelInSp=Y\nInfFmtNum=N\n"
            "ErInDate=3\nErCdDtNull=3\nErInNum=4\nErInNum2=4\nErInChar=2\nErInChar2=2\nErInLgc=7\n"
            "NrMaxAcEr=5\nNrToAllowErr=100000000\nNrToShowErr=100\nNrLogRecLoad=All\nChkCQntRec=1\n"
            "InclRDel=Y\nExclDelRec=N\nRestDelRec=N\nIndCreCopy="
         << (inPlace ? "Y" : "N") << "\n[Path]\nOldDBF Path=" << backupFolder << "\nLog Path=" << backupFolder
         << "\n";
    std::ifstream current(path, std::ios::binary);
    const std::string existing((std::istreambuf_iterator<char>(current)), std::istreambuf_iterator<char>());
    if (existing == text.str()) return;
    std::ofstream ini(path, std::ios::trunc | std::ios::binary);
    ini << text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TABLE BACKUP_FOLDER [in-place]\n", argv[0]);
        return 2;
    }
    const std::string table = argv[1];
    const std::string backup = argv[2];
    const bool inPlace = argc > 3 && std::string(argv[3]) == "in-place";
    const std::string settings = tabrelo::MessageCatalogue::DirSlash(backup) + "bench_repair.ini";
    WriteSettings(settings, backup, inPlace);

    tabrelo::Engine engine(tabrelo::MessageCatalogue::DirSlash(backup));
    const auto start = std::chrono::steady_clock::now();
    engine.IniFileName = settings;
    engine.LoadSettings(settings);
    engine.OpenDbf(table);
    engine.CloseDbf();
    engine.RepairData();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::ifstream in(table, std::ios::binary | std::ios::ate);
    const double megabytes = static_cast<double>(in.tellg()) / 1e6;
    std::printf("repair%s: %.3f s, %.1f MB/s, %lld records written, %lld rejected, %lld faults%s\n",
                inPlace ? " in place" : "", seconds, seconds > 0 ? megabytes / seconds : 0.0,
                engine.LastPassResult().repair.written, engine.LastPassResult().repair.rejected,
                engine.LastPassResult().records.faults,
                engine.LastPassResult().repair.failed ? " (FAILED)" : "");
    return engine.LastPassResult().repair.failed ? 1 : 0;
}
