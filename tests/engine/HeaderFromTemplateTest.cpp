// A table whose header is destroyed, rebuilt with the header of a template table: the first bytes
// zeroed, the first 300 bytes cut off (records before the first whole one are lost), a template
// whose record length does not fit (refused, nothing written), a template without a sound header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HeaderFromTemplate.h"
#include "support/DbfBuilder.h"
#include "support/MemoryFileSystem.h"

namespace tabrelo {
namespace {

// A plain table of 40 records (record length 21) with a language driver, and its header length.
DbfBuilder Orders(std::uint8_t languageDriver = 0x57) {
    DbfBuilder b;
    b.version(0x03)
        .languageDriver(languageDriver)
        .field("NAME", 'C', 10)
        .field("AMOUNT", 'N', 8, 2)
        .field("PAID", 'L', 1)
        .field("X", 'C', 1);
    for (int k = 1; k <= 40; ++k)
        b.record({"Name " + std::to_string(k), std::to_string(k) + ".50", k % 2 == 0 ? "T" : "F", "x"});
    return b;
}

struct Layout {
    std::size_t headerLength, recordLength, records;
};

Layout LayoutOf(const std::string& table) {
    const auto le = [&](std::size_t at, int n) {
        std::size_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(table[at + static_cast<std::size_t>(i)]);
        return v;
    };
    return {le(8, 2), le(10, 2), le(4, 4)};
}

std::string Records(const std::string& table) {
    const Layout l = LayoutOf(table);
    return table.substr(l.headerLength, l.records * l.recordLength);
}

const Date Today{2026, 12, 14};

TEST(HeaderFromTemplate, DestroyedHeadersAreRebuilt) {
    const std::string sound = Orders().build();
    const Layout l = LayoutOf(sound);
    // The template: an older copy with other records, and another language driver byte.
    DbfBuilder older = Orders(0x03);
    const std::string templ = older.build();
    std::string zeroed = sound;
    std::fill(zeroed.begin(), zeroed.begin() + 64, '\0');
    std::string overwritten = sound;
    for (std::size_t i = 0; i < l.headerLength; ++i) overwritten[i] = static_cast<char>('A' + i % 26);
    const std::string cut = sound.substr(300);
    // Cut 300 bytes: the header and the records up to the first whole one after byte 300 are lost.
    const std::size_t firstWhole = (300 - l.headerLength + l.recordLength - 1) / l.recordLength;
    struct Case {
        const char* name;
        std::string damaged;
        std::size_t start;
        std::string records;  // what the rebuilt table holds
    };
    const std::vector<Case> cases = {
        {"first 64 bytes zeroed", zeroed, l.headerLength, Records(sound)},
        {"the whole header overwritten", overwritten, l.headerLength, Records(sound)},
        {"first 300 bytes cut off", cut, l.headerLength + firstWhole * l.recordLength - 300,
         Records(sound).substr(firstWhole * l.recordLength)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem fs;
        fs.put("/d/T.DBF", c.damaged);
        fs.put("/d/GOOD.DBF", templ);
        const HeaderRebuildResult r =
            RebuildHeaderFromTemplate(fs, "/d/GOOD.DBF", "/d/T.DBF", "/b/T_1.DBF", Today, 0644);
        ASSERT_EQ(r.outcome, HeaderRebuildResult::Outcome::Written);
        EXPECT_EQ(static_cast<std::size_t>(r.placement.start), c.start);
        const std::string rebuilt = fs.bytes("/b/T_1.DBF");
        const Layout got = LayoutOf(rebuilt);
        EXPECT_EQ(got.records, c.records.size() / l.recordLength);
        EXPECT_EQ(Records(rebuilt), c.records);
        EXPECT_EQ(rebuilt.back(), '\x1A');
        // The template's header: version, descriptors, its language driver; today's date.
        EXPECT_EQ(rebuilt.substr(8, l.headerLength - 8), templ.substr(8, l.headerLength - 8));
        EXPECT_EQ(rebuilt.substr(0, 4), std::string("\x03\x7E\x0C\x0E", 4));
        EXPECT_EQ(rebuilt[29], '\x03');
        EXPECT_EQ(fs.bytes("/d/T.DBF"), c.damaged) << "the damaged table stays as it was";
    }
}

TEST(HeaderFromTemplate, TemplatesThatDoNotFitAreRefused) {
    std::string zeroed = Orders().build();
    std::fill(zeroed.begin(), zeroed.begin() + 64, '\0');
    DbfBuilder wider;
    wider.version(0x03).field("NAME", 'C', 13).field("AMOUNT", 'N', 8, 2).record({"a", "1"});
    std::string unsound = Orders().build();
    unsound[10] = 50;  // a record length its fields do not fill
    struct Case {
        const char* name;
        std::string templ;
        HeaderRebuildResult::Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"another record length", wider.build(), HeaderRebuildResult::Outcome::DoesNotFit},
        {"a template without a sound header", unsound, HeaderRebuildResult::Outcome::TemplateUnusable},
        {"no template at all", "", HeaderRebuildResult::Outcome::TemplateUnusable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem fs;
        fs.put("/d/T.DBF", zeroed);
        if (!c.templ.empty()) fs.put("/d/GOOD.DBF", c.templ);
        const HeaderRebuildResult r =
            RebuildHeaderFromTemplate(fs, "/d/GOOD.DBF", "/d/T.DBF", "/b/T_1.DBF", Today, 0644);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_FALSE(fs.exists("/b/T_1.DBF")) << "nothing written";
    }
}

}  // namespace
}  // namespace tabrelo
