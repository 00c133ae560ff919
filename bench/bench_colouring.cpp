// Throughput of the line writer: typical report lines (several spans each) with a colour file of
// 50 keywords, appended to the in-memory pane. Prints lines per second for 10,000 and 100,000
// lines (median of several runs) and for the last 10,000 lines of the long run, so that a cost
// per line that grows with the pane's size would show as a falling figure.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "colouring/PaneColourer.h"
#include "platform/MemoryLogPane.h"

namespace {

using Clock = std::chrono::steady_clock;

// Builds the colour file text: a first line "[]|[]|N", then one line per word with five
// '|'-separated fields. The colour cycles through six letters (i % 6) and the scope through three
// (i % 3); the fourth field is "B" for odd i, and the fifth is "A" when i is a multiple of 4,
// otherwise "W". For example, i = 0 gives "Error|R|A|N|A" and i = 1 gives "Errors|A|R|B|W".
std::string ColourFileOf50Keywords() {
    const char* words[] = {
        "Error",   "Errors",  "Warning", "field", "Field",  "record", "Record", "date",     "Date",
        "numeric", "Numeric", "logical", "char",  "header", "Header", "length", "decimal",  "deleted",
        "blank",   "value",   "values",  "file",  "File",   "repair", "check",  "replaced", "invalid",
        "missing", "total",   "Total",   "code",  "Code",   "memo",   "index",  "flag",     "version",
        "bytes",   "offset",  "count",   "name",  "type",   "size",   "backup", "log",      "start",
        "end",     "OK",      "'",       "<@!@>", "--"};
    const char* scopes[] = {"A", "R", "C"};
    const char* colours[] = {"R", "A", "G", "M", "O", "L"};
    std::string file = "[]|[]|N\n";
    for (std::size_t i = 0; i < std::size(words); ++i) {
        file += std::string(words[i]) + "|" + colours[i % 6] + "|" + scopes[i % 3] + "|" +
                (i % 2 ? "B" : "N") + "|" + (i % 4 == 0 ? "A" : "W") + "\n";
    }
    return file;
}

// Returns 192 lines, three per round for 64 rounds. Each round carries the number n = 1000 + 37 *
// i (i = 2 gives 1074) inside several "<^X>...^>" spans, so every line has more than one span to
// colour.
std::vector<std::string> TypicalLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 64; ++i) {
        const std::string n = std::to_string(1000 + i * 37);
        lines.push_back("Record <^M>" + n +
                        "^> field <^A>CUSTNAME^> : <^R>Error^> in date value <^ni>'31.02.2024'^>" +
                        " replaced by <^N>blank^>");
        lines.push_back("<^G>" + n + "^> records checked, <^R>" + std::to_string(i) +
                        "^> with errors -- total " + n);
        lines.push_back("Header: version <^A>0x30^>, length <^n>" + n + "^>, record size <^n>" + n +
                        "^> (<^ni>offset " + n + "^>)");
    }
    return lines;
}

// A new pane and colourer are made for each call, so every run starts on an empty pane. The
// function returns 0 when the colour file cannot be attached. Lines are taken in turn from the 192
// typical ones.
double LinesPerSecond(std::size_t count, const std::string& colourPath, const std::vector<std::string>& lines,
                      double* lastTenThousandRate) {
    tabrelo::MemoryLogPane pane;
    tabrelo::PaneColourer pars;
    pars.ColorParsFile = colourPath;
    if (!pars.AttachPane(pane).ok) return 0;
    const auto start = Clock::now();
    auto sliceStart = start;
    for (std::size_t i = 0; i < count; ++i) {
        // Starts the tail timer when exactly 10,000 lines remain. For a count of 10,000 this
        // happens at i = 0, so the tail figure covers the whole run.
        if (i + 10000 == count) sliceStart = Clock::now();
        pars.AddLine(lines[i % lines.size()]);
    }
    const auto end = Clock::now();
    if (lastTenThousandRate != nullptr) {
        *lastTenThousandRate = 10000 / std::chrono::duration<double>(end - sliceStart).count();
    }
    return static_cast<double>(count) / std::chrono::duration<double>(end - start).count();
}

// Sorts a copy and takes the element at size / 2: index 3 of the seven runs.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    const std::filesystem::path colourPath =
        std::filesystem::temp_directory_path() / "tabrelo_bench_Pars.txt";
    // The colour file is written once, before all runs, and every colourer reads it from this
    // path.
    std::ofstream(colourPath, std::ios::binary) << ColourFileOf50Keywords();
    const std::vector<std::string> lines = TypicalLines();

    constexpr int kRuns = 7;
    // Each count gets seven runs, and the overall and tail figures are given as separate medians.
    for (const std::size_t count : {std::size_t{10000}, std::size_t{100000}}) {
        std::vector<double> rates;
        std::vector<double> tailRates;
        for (int run = 0; run < kRuns; ++run) {
            double tail = 0;
            rates.push_back(LinesPerSecond(count, colourPath.string(), lines, &tail));
            tailRates.push_back(tail);
        }
        std::printf("%7zu lines: median %10.0f lines/s  (last 10,000 lines: %10.0f lines/s)\n", count,
                    Median(rates), Median(tailRates));
    }
    // The temporary colour file is deleted only after both counts have finished.
    std::filesystem::remove(colourPath);
    return 0;
}
