// Settings lookups per second: on an unchanged ~50 KB file (the parsed copy is reused after one
// open-and-check per lookup), on a file written less than two seconds ago (the copy is compared
// with the file's bytes), and for the first lookup after each write (the file is new).
//
//   bench_settings [SETTINGS_FILE]   (default: a generated file of about 50 KB; a given file is
//                                     copied to a temporary folder first and never written)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "settings/IniFile.h"

namespace {

using namespace tabrelo;
using Clock = std::chrono::steady_clock;

struct Key {
    std::string section;
    std::string key;
};

// Appends each key to `keys` as its line is written, so the key list matches the generated text
// without reading it back. That is 798 keys in all (80 + 390 + 90 + 60 + 40 + 30 + 60 + 3 * 16).
// Lines end in CRLF, and a blank line follows each section.
std::string GeneratedSettings(std::vector<Key>& keys) {
    std::string text;
    auto section = [&](const std::string& name, int count, const std::string& valueStem) {
        text += "[" + name + "]\r\n";
        for (int i = 1; i <= count; ++i) {
            // Keys in SETUP are "Option1" to "Option80"; every other section numbers its keys from
            // "1", and each value is the stem followed by that number.
            const std::string key = name == "SETUP" ? "Option" + std::to_string(i) : std::to_string(i);
            text += key + "=" + valueStem + std::to_string(i) + "\r\n";
            keys.push_back({name, key});
        }
        text += "\r\n";
    };
    section("SETUP", 80, "Y");
    section("Other", 390, "<^R>Message text with a placeholder <#1#> and some more words for length^> ");
    section("File Header", 90, "<^A>Header report line <#1#> of <#2#>, colour marks around parts^> ");
    section("Parametri", 60, "Listing line of one option: <#1#> ");
    section("Err_Msg", 40, "Fault explanation for the user, about this long ");
    section("Control DBF File", 30, "dBASE variant description ");
    section("Language Driver", 60, "Code page description ");
    for (const char* table : {"Table1", "Table2", "Table3"})
        section(table, 16, "000102030405060708090A0B0C0D0E");
    return text;
}

// Reads a given file line by line and drops a trailing CR. A line that starts with '[' and holds a
// ']' opens a section; any other line with '=' that does not start with ';' gives the text before
// its first '=' as a key, untrimmed. Lines before the first section are skipped.
std::vector<Key> KeysOf(const std::string& path) {
    std::vector<Key> keys;
    std::ifstream in(path, std::ios::binary);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[' && line.find(']') != std::string::npos)
            section = line.substr(1, line.find(']') - 1);
        else if (!section.empty() && line.find('=') != std::string::npos && line.front() != ';')
            keys.push_back({section, line.substr(0, line.find('='))});
    }
    return keys;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lookups per second over `count` lookups cycling through the keys.
double LookupRate(const std::string& path, const std::vector<Key>& keys, int count) {
    std::size_t checksum = 0;
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        const Key& k = keys[static_cast<std::size_t>(i) % keys.size()];
        checksum += IniRead(path, k.section, k.key).size();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (checksum == 0) std::printf("  (warning: every lookup came back empty)\n");
    return count / seconds;
}

// Moves the file's last write time back so that the lookups that follow see a file that was not
// just written. Nothing changes when LastWriteTime gives no value.
void AgeFile(const std::string& path) {
    if (const auto now = LastWriteTime(path)) SetLastWriteTime(path, *now - 60'000'000'000LL);
}

// The order matters. The recent-write figures come first, because each run writes just before it
// times. The file is aged only after that loop, since every write in it renews the time, and then
// the unchanged figures are taken.
void Run(const std::string& path, const std::vector<Key>& keys) {
    std::printf("file: %s, %ju bytes, %zu keys\n", path.c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(path)), keys.size());

    std::vector<double> fresh;
    for (int run = 0; run < 5; ++run) {
        IniWriteValue(path, "SETUP", "BenchMark", std::to_string(run));  // a write less than 2 s ago
        fresh.push_back(LookupRate(path, keys, 20000));
    }
    std::printf("  written < 2 s ago:     %12.0f lookups/s (median of 5 x 20000)\n", Median(fresh));

    AgeFile(path);
    std::vector<double> unchanged;
    for (int run = 0; run < 5; ++run) unchanged.push_back(LookupRate(path, keys, 200000));
    std::printf("  unchanged:             %12.0f lookups/s (median of 5 x 200000)\n", Median(unchanged));

    std::vector<double> afterWrite, writes;
    std::size_t checksum = 0;
    for (int run = 0; run < 5; ++run) {
        const int rounds = 500;
        double lookupSeconds = 0, writeSeconds = 0;
        // The write and the lookup that follows it are timed apart, so the lookup rate holds no
        // write cost. For example, 500 lookups taking 0.25 s in total give 2,000 lookups/s.
        for (int i = 0; i < rounds; ++i) {
            const auto t0 = Clock::now();
            IniWriteValue(path, "SETUP", "BenchMark", std::to_string(i));
            const auto t1 = Clock::now();
            const Key& k = keys[static_cast<std::size_t>(i) % keys.size()];
            checksum += IniRead(path, k.section, k.key).size();
            const auto t2 = Clock::now();
            writeSeconds += std::chrono::duration<double>(t1 - t0).count();
            lookupSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
        afterWrite.push_back(rounds / lookupSeconds);
        writes.push_back(rounds / writeSeconds);
    }
    if (checksum == 0) std::printf("  (warning: every lookup came back empty)\n");
    std::printf("  first lookup after each write: %12.0f lookups/s (median of 5 x 500)\n",
                Median(afterWrite));
    std::printf("  writes (atomic, flushed):      %12.0f writes/s\n", Median(writes));
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // The folder name carries the process id, so runs at the same time do not share a settings
    // file.
    const fs::path folder = fs::temp_directory_path() / ("tabrelo-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "Tabrelo.ini").string();
    std::vector<Key> keys;
    if (argc > 1) {
        // A given file is copied and only the copy is written. Its keys come from parsing the
        // copy.
        fs::copy_file(argv[1], path, fs::copy_options::overwrite_existing);
        keys = KeysOf(path);
    } else {
        std::ofstream(path, std::ios::binary) << GeneratedSettings(keys);
    }
    // LookupRate indexes with i % keys.size(), so the run stops here when there are no keys.
    if (keys.empty()) {
        std::fprintf(stderr, "no keys in %s\n", path.c_str());
        fs::remove_all(folder);
        return 2;
    }
    Run(path, keys);
    fs::remove_all(folder);
    return 0;
}
