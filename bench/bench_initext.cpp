// Message lookups per second through Engine::IniText, the call made for every report line:
//   1. on an unchanged settings file (settled, and written less than the clock tick ago);
//   2. right after a write to the same file (each lookup must see the edit).
//
// Usage: bench_initext [SETTINGS_FILE]
// Default: the installed Tabrelo.ini beside the programs (../bin/ from this program's folder);
// when that is missing or nearly empty, a generated file of about 60 KB. The file is copied to a
// temporary folder first, so the installed one is never written.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/MessageCatalogue.h"
#include "engine/SettingsFileReader.h"
#include "platform/FileSystem.h"
#include "settings/IniFile.h"
#include "support/IniKeys.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int Rounds = 7;
constexpr int UnchangedLookups = 200000;
constexpr int FreshLookups = 20000;
constexpr int WrittenLookups = 300;
constexpr std::uintmax_t MinimalContent = 4096;

struct Lookup {
    std::string section, key;
};

std::string GeneratedSettings() {
    std::ostringstream text;
    text << "[SETUP]\r\n";
    for (int i = 0; i < 60; ++i) text << "Option" << i << "=Y\r\n";
    for (const char* section : {"File Header", "Other", "Parametri", "Err_Msg", "Control DBF File"}) {
        text << "[" << section << "]\r\n";
        for (int i = 1; i <= 110; ++i) {
            text << i << "=<^N>Message " << i << " of " << section
                 << "^> with a value <#1#> and another <#2#>, "
                 << "long enough to look like a real report line\r\n";
        }
    }
    return text.str();
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Lookup> LookupsOf(const std::string& path) {
    std::vector<Lookup> lookups;
    for (const char* section : {"Other", "File Header", "Parametri", "Control DBF File", "Language Driver"}) {
        for (const std::string& key : tabrelo::IniSectionKeys(path, section))
            lookups.push_back({section, key});
    }
    if (lookups.empty()) lookups.push_back({"Other", "1"});
    return lookups;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double UnchangedRate(const tabrelo::Engine& engine, const std::vector<Lookup>& lookups, std::size_t& sink,
                     int count) {
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        const Lookup& l = lookups[static_cast<std::size_t>(i) % lookups.size()];
        sink += engine.Catalogue().IniText(l.section, l.key).size();
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    return count / elapsed.count();
}

// The settings layer alone, to show what IniText adds on top of it.
double RawReadRate(const std::string& path, const std::vector<Lookup>& lookups, std::size_t& sink) {
    const auto start = Clock::now();
    for (int i = 0; i < UnchangedLookups; ++i) {
        const Lookup& l = lookups[static_cast<std::size_t>(i) % lookups.size()];
        sink += tabrelo::IniRead(path, l.section, l.key).size();
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    return UnchangedLookups / elapsed.count();
}

struct WrittenFigures {
    double lookupRate = 0;
    double pairRate = 0;
    int unseen = 0;
};

// Each round writes a new value, then looks it up: only the lookup is timed for the lookup rate.
WrittenFigures AfterWriteRate(const tabrelo::Engine& engine, const std::vector<Lookup>& lookups) {
    WrittenFigures figures;
    std::chrono::duration<double> lookupTime{0};
    const auto start = Clock::now();
    for (int i = 0; i < WrittenLookups; ++i) {
        const std::string value = "edited " + std::to_string(i);
        tabrelo::SettingsFileReader(engine.SettingsPath()).IniWrite("Bench", "Edited", value);
        const Lookup& l = lookups[static_cast<std::size_t>(i) % lookups.size()];
        const auto before = Clock::now();
        const std::string other = engine.Catalogue().IniText(l.section, l.key);
        const std::string seen = engine.Catalogue().IniText("Bench", "Edited");
        lookupTime += Clock::now() - before;
        if (seen != value || other.empty()) ++figures.unseen;
    }
    const std::chrono::duration<double> total = Clock::now() - start;
    figures.lookupRate = 2 * WrittenLookups / lookupTime.count();
    figures.pairRate = WrittenLookups / total.count();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path source =
        argc > 1 ? fs::path(argv[1]) : fs::path(tabrelo::ExeFolder()) / ".." / "bin" / "Tabrelo.ini";
    std::error_code error;
    const bool installed =
        fs::is_regular_file(source, error) && fs::file_size(source, error) >= MinimalContent;
    const fs::path folder = fs::temp_directory_path() / ("bench_initext_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path settings = folder / "Tabrelo.ini";
    std::ofstream(settings, std::ios::binary) << (installed ? Slurp(source) : GeneratedSettings());

    tabrelo::Engine engine(folder.string() + "/");
    engine.LoadSettings(settings.string());
    const std::vector<Lookup> lookups = LookupsOf(settings.string());
    std::printf("settings file: %s (%ju bytes, %zu keys looked up in turn)\n",
                installed ? source.string().c_str() : "generated", fs::file_size(settings), lookups.size());

    std::size_t sink = 0;
    std::vector<double> settled, raw, fresh, afterWrite, pairs;
    int unseen = 0;
    for (int round = 0; round < Rounds; ++round) {
        // A file last written well in the past: the reader trusts its parsed copy after one check.
        fs::last_write_time(settings, fs::file_time_type::clock::now() - std::chrono::seconds(30), error);
        settled.push_back(UnchangedRate(engine, lookups, sink, UnchangedLookups));
        raw.push_back(RawReadRate(settings.string(), lookups, sink));
        // A file written a moment ago: within the file-system clock's tick the reader compares the
        // bytes before it trusts its copy.
        tabrelo::SettingsFileReader(engine.SettingsPath()).IniWrite("Bench", "Fresh", std::to_string(round));
        fresh.push_back(UnchangedRate(engine, lookups, sink, FreshLookups));
        const WrittenFigures written = AfterWriteRate(engine, lookups);
        afterWrite.push_back(written.lookupRate);
        pairs.push_back(written.pairRate);
        unseen += written.unseen;
    }
    std::printf("unchanged file, settled:        median %.0f lookups/s (%d rounds of %d)\n", Median(settled),
                Rounds, UnchangedLookups);
    std::printf("settings reader alone (IniRead): median %.0f lookups/s; IniText/IniRead = %.2f\n",
                Median(raw), Median(settled) / Median(raw));
    std::printf("unchanged file, written <2 s ago: median %.0f lookups/s (%d rounds of %d)\n", Median(fresh),
                Rounds, FreshLookups);
    std::printf(
        "after each write:               median %.0f lookups/s (lookups only), %.0f write+lookup pairs/s\n",
        Median(afterWrite), Median(pairs));
    std::printf("edits not seen at the next lookup: %d of %d\n", unseen, Rounds * WrittenLookups);
    std::printf("(checksum %zu)\n", sink);
    fs::remove_all(folder, error);
    return unseen == 0 ? 0 : 1;
}
