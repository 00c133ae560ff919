// Text helpers of the group run: placeholders, elapsed times, folder paths, the list log.
#include <gtest/gtest.h>

#include <filesystem>

#include "colouring/PaneColourer.h"
#include "commands/ListLog.h"
#include "commands/ReportTexts.h"
#include "platform/FileSystem.h"
#include "platform/MemoryLogPane.h"
#include "support/FailingFileOpener.h"
#include "support/IniBuilder.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// Builds a DateTime from its parts, with milliseconds at 0 unless given.
DateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    DateTime t;
    t.date = {y, mo, d};
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.millisecond = ms;
    return t;
}

// Each <#n#> token is replaced in one left-to-right pass. Inserted text, and the joint between an
// inserted value and the text after it, is never searched again.
TEST(ReplPrm, ReplacesEveryOccurrenceWithoutRescanningInsertedValues) {
    struct Case {
        const char* text;
        const char* value;
        int n;
        const char* expected;
    } cases[] = {
        {"a<#1#>b<#1#>", "X", 1, "aXbX"},
        {"<#10#> <#1#>", "one", 1, "<#10#> one"},  // <#1#> never inside <#10#>
        {"<#10#> <#1#>", "ten", 10, "ten <#1#>"},
        {"<#1#>|<#1#>", "<#1#>", 1, "<#1#>|<#1#>"},  // the value is not searched again
        {"<#1#><#1#>", "<#1", 1, "<#1<#1"},          // nor its joint with the next one
        {"none", "X", 1, "none"},
        {"", "X", 1, ""},
        {"<#2#>", "", 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Repl_Prm(c.text, c.value, c.n), c.expected) << c.text << " / " << c.n;
}

// The whole difference is truncated to seconds, so 0.4 s across a second boundary is 0. The hours
// wrap at 24, so 25 h shows "1:00:00". A negative difference shows zero.
TEST(FrmTmS, WholeSecondsOfTheDifferenceBelowOneDay) {
    struct Case {
        DateTime from, to;
        const char* expected;
    } cases[] = {
        {At(2026, 3, 1, 10, 0, 0, 100), At(2026, 3, 1, 10, 0, 0, 900), "0:00:00"},  // same second
        {At(2026, 3, 1, 10, 0, 0, 800), At(2026, 3, 1, 10, 0, 1, 200), "0:00:00"},  // 0.4 s across
        {At(2026, 3, 1, 10, 0, 0, 500), At(2026, 3, 1, 10, 0, 1, 500), "0:00:01"},
        {At(2026, 3, 1, 10, 0, 0), At(2026, 3, 1, 11, 2, 5), "1:02:05"},    // 3725 s
        {At(2026, 3, 1, 10, 0, 0), At(2026, 3, 2, 11, 0, 0), "1:00:00"},    // 25 h
        {At(2026, 2, 28, 23, 59, 59), At(2026, 3, 1, 0, 0, 1), "0:00:02"},  // across a month
        {At(2026, 3, 1, 10, 0, 5), At(2026, 3, 1, 10, 0, 1), "0:00:00"},    // clock went back
    };
    for (const auto& c : cases) EXPECT_EQ(FrmTmS(c.from, c.to), c.expected) << c.expected;
}

// Key 38 is used when the hours are zero, otherwise key 37. <#1#> and <#2#> take the hours and
// minutes without leading zeros, and <#3#> takes the seconds as given. Empty elapsed text falls to
// key 37 with empty parts. A missing INI file gives "".
TEST(FrmTmLg, ChoosesTheTemplateAndDropsLeadingZerosOfHoursAndMinutes) {
    TempDir dir;
    const std::string ini = IniBuilder()
                                .section("File Header")
                                .key("37", "[<#1#>|<#2#>|<#3#>]")
                                .key("38", "{<#1#>|<#2#>|<#3#>}")
                                .writeTo(dir.file("t.ini"));
    struct Case {
        const char* elapsed;
        const char* expected;
    } cases[] = {
        {"0:05:07", "{0|5|07}"}, {"1:00:30", "[1|0|30]"},    {"12:34:56", "[12|34|56]"},
        {"0:00:00", "{0|0|00}"}, {"23:10:09", "[23|10|09]"}, {"", "[||]"},
    };
    for (const auto& c : cases) EXPECT_EQ(FrmTmLg(ini, c.elapsed), c.expected) << c.elapsed;
    EXPECT_EQ(FrmTmLg(dir.file("missing.ini"), "1:02:03"), "");
}

TEST(AddSlsh, OneTrailingSeparator) {
    // The text is trimmed and ends with exactly one separator. A trailing '/' is kept as it
    // stands, and blank text becomes the separator alone.
    const std::string sep(1, PathSeparator());
    struct Case {
        std::string path, expected;
    } cases[] = {{"/data/x", "/data/x" + sep},
                 {"  /data/x/ ", "/data/x/"},
                 {"", sep},
                 {"   ", sep},
                 {"rel", "rel" + sep}};
    for (const auto& c : cases) EXPECT_EQ(AddSlsh(c.path), c.expected) << '"' << c.path << '"';
}

TEST(DtStrOS, DateAndTimeInTheUsersFormats) {
    const DateTime t = At(2026, 12, 3, 9, 5, 7);
    // Field order and width follow the pattern, so "m/d/yyyy" gives the unpadded "3". The
    // separators come from the format, and the time parts are always two digits.
    EXPECT_EQ(DtStrOS("00", t, UserDateFormat{"dd.mm.yyyy", '.', ':'}), "03.12.2026 09:05:07");
    EXPECT_EQ(DtStrOS("00", t, UserDateFormat{"m/d/yyyy", '-', '.'}), "12-3-2026 09.05.07");
}

TEST(WriteMemoL, WritesThePaneWithoutHiddenLinesUnderAStampedName) {
    TempDir dir;
    MemoryLogPane pane;
    PaneColourer pars;
    pars.ColorParsFile = dir.file("none.txt");
    (void)pars.AttachPane(pane);
    pars.AddLine("<^R>first^> line");
    pars.AddLine("hidden <#-#>");
    pars.AddLine("last\tline");
    const std::string ini =
        IniBuilder().section("File Header").key("23", "no folder <#1#>").writeTo(dir.file("t.ini"));

    // The folder is passed with blanks around it, which must be trimmed.
    WriteMemoL(pars, " " + dir.path() + " ", ini, "ListDBF.x", 'L', At(2026, 12, 12, 9, 30, 15));

    // The name is the base before the dot, "_yymmdd_hhmmss", the kind letter, then ".Log". Colour
    // tags are removed, the line marked <#-#> is skipped, the tab becomes '?', and lines end with
    // CRLF.
    EXPECT_EQ(TempDir::read(dir.file("ListDBF_261212_093015L.Log")), "first line\r\nlast?line\r\n");
    // Writing the log leaves the pane's three lines in place.
    EXPECT_EQ(pane.lineCount(), 3u);
}

TEST(WriteMemoL, MissingFolderGivesTheWarningLineAndNoFile) {
    TempDir dir;
    MemoryLogPane pane;
    PaneColourer pars;
    (void)pars.AttachPane(pane);
    const std::string ini =
        IniBuilder().section("File Header").key("23", "no folder <#1#>").writeTo(dir.file("t.ini"));
    // No file is written, and key 23 is filled with the missing folder and added to the pane.
    WriteMemoL(pars, dir.file("absent"), ini, "ListDBF", 'L', At(2026, 1, 2, 3, 4, 5));
    ASSERT_EQ(pane.lineCount(), 1u);
    EXPECT_EQ(pane.lineText(0), "no folder " + dir.file("absent"));
}

TEST(WriteMemoL, WithoutAPaneLeavesNoEmptyLogBehind) {
    TempDir dir;
    PaneColourer pars;  // no pane attached
    const std::string ini =
        IniBuilder().section("File Header").key("23", "no folder <#1#>").writeTo(dir.file("t.ini"));
    // With no pane attached there is nothing to write, so no log file appears.
    WriteMemoL(pars, dir.path(), ini, "ListDBF", 'L', At(2026, 1, 2, 3, 4, 5));
    EXPECT_FALSE(FileExists(dir.file("ListDBF_260102_030405L.Log")));
}

TEST(WriteMemoL, ALogThatCannotBeWrittenInFullIsOneLineInThePane) {
    TempDir dir;
    MemoryLogPane pane;
    PaneColourer pars;
    (void)pars.AttachPane(pane);
    pars.AddLine("first line");
    pars.AddLine("second line");
    const std::string ini =
        IniBuilder().section("Other").key("LogWriteErr", "log cut <#1#>").writeTo(dir.file("t.ini"));
    FailingFileOpener opener;
    opener.failWritesAfter(5);
    // Writing fails after 5 bytes. The call returns false and adds the LogWriteErr text with the
    // log's full path as a third pane line.
    EXPECT_FALSE(WriteMemoL(pars, dir.path(), ini, "ListDBF", 'L', At(2026, 1, 2, 3, 4, 5), opener));
    ASSERT_EQ(pane.lineCount(), 3u);
    EXPECT_EQ(pane.lineText(2), "log cut " + dir.file("ListDBF_260102_030405L.Log"));
    // Nothing cut short is left, under its name or a temporary one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "only t.ini";
}

}  // namespace
}  // namespace tabrelo
