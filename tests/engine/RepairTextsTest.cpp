// The installed settings file holds the texts of our own that the repair reports failures with,
// each with only the placeholders the repair fills.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "settings/IniFile.h"

namespace tabrelo {
namespace {

std::set<std::string> PlaceholdersIn(const std::string& text) {
    std::set<std::string> found;
    for (std::size_t at = text.find("<#"); at != std::string::npos; at = text.find("<#", at + 2)) {
        const std::size_t end = text.find("#>", at + 2);
        if (end == std::string::npos) break;
        found.insert(text.substr(at + 2, end - at - 2));
    }
    return found;
}

TEST(RepairTexts, FailureTextsAreInstalledWithTheirPlaceholders) {
    struct Case {
        const char* section;
        const char* key;
        std::set<std::string> placeholders;
    };
    const std::vector<Case> cases = {
        {"Other", "CopyErr", {"1", "2"}},            // the table or its memo file, the backup copy
        {"Other", "WriteErr", {"1"}},                // the repaired table
        {"Other", "LayoutErr", {"1"}},               // the repaired table
        {"Other", "MemoCopyErr", {"1", "2"}},        // the memo file, its copy
        {"Other", "MemoMissing", {}},                // said once, names nothing
        {"File Header", "MemoWritten", {"1", "2"}},  // folder and name of the memo copy
        {"Other", "CpgCopyErr", {"1", "2"}},         // the code page file, its copy
        {"Other", "ShapeTable", {"1", "2"}},         // the shape index, the shape count
        {"Other", "ShapeNoCount", {"1"}},            // the shape index
        {"Other", "ShapeExtra", {"1", "2"}},         // first and last record past the shapes
        {"Other", "ShapeFill", {"1"}},               // how many blank records were added
        {"Other", "ShapeKeptRec", {"1"}},            // the accepted code
        {"Other", "ShapeKept", {"1"}},               // how many records were kept for their shapes
    };
    const std::string ini = std::string(TABRELO_BIN_DIR) + "/Tabrelo.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string text = IniRead(ini, c.section, c.key);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(PlaceholdersIn(text), c.placeholders) << text;
    }
}

}  // namespace
}  // namespace tabrelo
