// Damaged variants of every sample table (cut at the places a reader trips over, header counts and
// lengths set to absurd values, bytes overwritten) through every command of tabrelo-cli, in this
// process: each run must end with a status of the contract, never a crash. The same test runs in
// the Windows build, where it covers the Windows file layer with hostile input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cli/CliApp.h"
#include "settings/IniFile.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

namespace fs = std::filesystem;

struct Variant {
    std::string name;
    std::string bytes;
};

void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width && at + static_cast<std::size_t>(i) < bytes.size(); ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::vector<Variant> VariantsOf(const std::string& original) {
    std::vector<Variant> out;
    const std::size_t headerLength = original.size() > 9 ? static_cast<unsigned char>(original[8]) |
                                                               (static_cast<unsigned char>(original[9]) << 8)
                                                         : 0;
    for (const std::size_t cut :
         {std::size_t{0}, std::size_t{1}, std::size_t{31}, std::size_t{32}, std::size_t{33}, headerLength - 1,
          headerLength, headerLength + 1, original.size() / 2, original.size() - 1})
        if (cut < original.size()) out.push_back({"cut at " + std::to_string(cut), original.substr(0, cut)});
    const std::pair<const char*, std::pair<std::size_t, std::pair<std::uint32_t, int>>> fields[] = {
        {"record count 0xFFFFFFFF", {4, {0xFFFFFFFFu, 4}}},
        {"header length 0xFFFF", {8, {0xFFFFu, 2}}},
        {"header length 0", {8, {0u, 2}}},
        {"record length 0", {10, {0u, 2}}},
        {"record length 0xFFFF", {10, {0xFFFFu, 2}}},
        {"field length 0", {32 + 16, {0u, 1}}},
        {"field length 255", {32 + 16, {255u, 1}}},
        {"field type NUL", {32 + 11, {0u, 1}}}};
    for (const auto& [name, change] : fields) {
        std::string bytes = original;
        PutLittleEndian(bytes, change.first, change.second.first, change.second.second);
        out.push_back({name, bytes});
    }
    std::mt19937 random(20261213);
    for (int round = 0; round < 4; ++round) {
        std::string bytes = original;
        for (int flip = 0; flip < 16 && !bytes.empty(); ++flip)
            bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        out.push_back({"random bytes " + std::to_string(round), bytes});
    }
    return out;
}

int RunQuietly(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (out == nullptr || err == nullptr) return -1;
    const int status = RunCli(args, out, err);
    std::fclose(out);
    std::fclose(err);
    return status;
}

// Every damaged table; TABRELO_HOSTILE_STRIDE=N takes one in N where each run is slow, as under an
// emulator. The count of variants per sample is not a multiple of small strides, so the tables
// taken move through the kinds of damage from sample to sample, and every sample still runs.
int HostileStride() {
    const char* asked = std::getenv("TABRELO_HOSTILE_STRIDE");
    const long stride = asked != nullptr ? std::strtol(asked, nullptr, 10) : 0;
    return stride > 1 ? static_cast<int>(stride) : 1;
}

TEST(HostileTables, EveryCommandEndsWithAStatusOfTheContract) {
    const int stride = HostileStride();
    TempDir dir;
    const std::string settings = dir.file("Tabrelo.ini");
    fs::copy_file(std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini", settings);
    fs::create_directories(dir.file("backup"));
    IniWriteValue(settings, "Path", "OldDBF Path", dir.file("backup"));
    IniWriteValue(settings, "Path", "Log Path", dir.path());
    std::vector<std::string> samples;
    for (const auto& entry : fs::directory_iterator(std::string(TABRELO_SOURCE_DIR) + "/samples"))
        samples.push_back(entry.path().string());
    std::sort(samples.begin(), samples.end());
    ASSERT_FALSE(samples.empty());
    int runs = 0, variants = 0;
    for (const std::string& sample : samples) {
        for (const Variant& variant : VariantsOf(TempDir::read(sample))) {
            if (variants++ % stride != 0) continue;
            const std::string table = dir.write("HOSTILE.DBF", variant.bytes);
            for (const char* command : {"structure", "check", "show", "repair"}) {
                SCOPED_TRACE(sample + ", " + variant.name + ", " + command);
                const int status = RunQuietly({"--settings", settings, "--format", "plain", command, table});
                EXPECT_TRUE(status >= 0 && status <= 2) << status;
                ++runs;
            }
            fs::remove(table);
        }
    }
    EXPECT_GT(runs, 500 / stride);
}

}  // namespace
}  // namespace tabrelo
