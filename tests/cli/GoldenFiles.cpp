/*
 * Compares program output with expected files kept under GoldenFolder(), or rewrites those files
 * when TABRELO_UPDATE_GOLDEN is exactly "1". A mismatch is reported as full text, or for binary
 * content as the two sizes and the first differing byte. WithRoot and ReplacedAll strip the run's
 * temporary folder from output before comparison, so one expected file fits every run and system.
 */
#include "GoldenFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace tabrelo {

std::string GoldenFolder() { return std::string(TABRELO_SOURCE_DIR) + "/tests/cli/expected/"; }

bool UpdatingGoldenFiles() {
    const char* update = std::getenv("TABRELO_UPDATE_GOLDEN");
    // Only "1" turns updating on; unset, empty or any other value compares.
    return update != nullptr && std::string(update) == "1";
}

::testing::AssertionResult MatchesGoldenFile(const std::string& name, const std::string& actual) {
    const std::filesystem::path path = GoldenFolder() + name;
    if (UpdatingGoldenFiles()) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(actual.data(), static_cast<std::streamsize>(actual.size()));
        if (!out) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    // A missing expected file fails instead of counting as an empty expectation.
    if (!std::filesystem::exists(path))
        return ::testing::AssertionFailure() << name << " is missing; run scripts/update-golden";
    const std::string expected = TempDir::read(path.string());
    if (expected == actual) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure()
                   << name << " differs (scripts/update-golden rewrites it after a deliberate change)\n";
    // Text holding a NUL is not printed. For example "abc" against "abd" gives first difference at
    // byte 2; when one is a prefix of the other, the offset is the shorter size.
    if (expected.find('\0') != std::string::npos || actual.find('\0') != std::string::npos) {
        std::size_t at = 0;
        while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
        return failure << "sizes " << expected.size() << " and " << actual.size()
                       << ", first difference at byte " << at;
    }
    return failure << "--- expected\n" << expected << "\n--- actual\n" << actual;
}

std::string WithRoot(const std::string& text, const std::string& root) {
    static const std::string RootMark = "<ROOT>";
    std::string shown = ReplacedAll(text, root, RootMark);
    if (PathSeparator() == '/') return shown;
    // A path ends at the line's end or at a character no name can hold (markup marks start with one).
    static const std::string PathEnds = "\r\n\"<>|*?^";
    // After each mark, separators are turned into "/" up to the first character in PathEnds. The
    // next search starts past that stretch.
    for (auto at = shown.find(RootMark); at != std::string::npos; at = shown.find(RootMark, at)) {
        at += RootMark.size();
        for (; at < shown.size() && PathEnds.find(shown[at]) == std::string::npos; ++at)
            if (shown[at] == PathSeparator()) shown[at] = '/';
    }
    return shown;
}

std::string ReplacedAll(std::string text, const std::string& from, const std::string& to) {
    // An empty `from` would match everywhere and never advance.
    if (from.empty()) return text;
    // Searching resumes after the inserted `to`, so a `to` containing `from` is not replaced
    // again. For example, "aa" with "a"→"ab" gives "abab".
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace tabrelo
