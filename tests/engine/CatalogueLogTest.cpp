/*
 * Tests PassLog, which saves a line sink's lines to a time-stamped file in a log folder and
 * reports problems through the MessageCatalogue into the same sink. LogSetup gives each case a
 * temporary folder, a catalogue bound to a settings file there, and a four-line pane. SaveLog is
 * called with the folder, the table path and a one-letter kind; the test then inspects the folder,
 * the sink and TakeFailures. FailingFileOpener replaces the default opener where opens, writes or
 * flushes must fail or be watched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/MessageCatalogue.h"
#include "engine/PassLog.h"
#include "engine/SettingsSnapshot.h"
#include "platform/FileSystem.h"
#include "support/FailingFileOpener.h"
#include "support/IniBuilder.h"
#include "support/LineSink.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// Returns bare file names, not paths, in directory order. The tests use it on folders expected to
// hold at most one file.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// A pane with four lines (one hidden), a log folder and the settings file of the report texts.
struct LogSetup {
    // Member order matters: logs and iniPath are initialised from dir, and catalogue is built from
    // iniPath, settings and dateFormat, all declared before it.
    TempDir dir;
    std::string logs = dir.path() + "/logs";
    std::string iniPath = dir.file("Tabrelo.ini");
    PassSettings settings;
    UserDateFormat dateFormat;
    // The settings file need not exist yet. Tests write it afterwards where a text is needed, and
    // the catalogue still picks that text up when SaveLog reports.
    MessageCatalogue catalogue{iniPath, settings, dateFormat};
    LineSink sink;

    LogSetup() {
        std::filesystem::create_directory(logs);
        // The second line holds <#-#>, which hides it, so the saved log holds "first", an empty
        // line and "last".
        for (const char* line : {"first", "shown only <#-#>", "", "last"}) sink.AddLine(line);
    }
    std::string table(const std::string& name) const { return dir.path() + "/" + name; }
};

TEST(CatalogueLog, PaneLinesWithoutHiddenOnesUnderATimeStampedName) {
    struct Case {
        const char* table;
        char kind;
        const char* stem;
    };
    // The stem is the name up to its first dot: A.B.DBF gives A, and a name with no dot is used
    // whole.
    for (const Case& c :
         {Case{"CLIENTS.DBF", 'S', "CLIENTS"}, {"A.B.DBF", 'R', "A"}, {"NODOT", 'V', "NODOT"}}) {
        LogSetup setup;
        PassLog log(DefaultFileOpener(), setup.catalogue);
        // Blanks around the folder are trimmed before the folder is used.
        log.SaveLog(&setup.sink, "  " + setup.logs + "  ", setup.table(c.table), c.kind);
        const std::vector<std::string> names = FilesIn(setup.logs);
        ASSERT_EQ(names.size(), 1u) << c.table;
        // The name is the stem, then _yymmdd_hhmmss, then the kind letter and ".Log".
        const std::regex pattern(std::string(c.stem) + "_\\d{6}_\\d{6}" + c.kind + "\\.Log");
        EXPECT_TRUE(std::regex_match(names[0], pattern)) << names[0];
        const std::string end = TextLineEnd();
        // The hidden line is dropped, and each kept line ends with the platform's text line end.
        EXPECT_EQ(TempDir::read(setup.logs + "/" + names[0]), "first" + end + end + "last" + end);
        EXPECT_EQ(setup.sink.lines.size(), 4u);  // nothing reported
        EXPECT_TRUE(log.TakeFailures().empty());
    }
}

TEST(CatalogueLog, NameFollowsTheGivenMoment) {
    EXPECT_EQ(
        PassLog::LogFilePath("/var/logs", "/data/CLIENTS.DBF", 'S', DateTime{Date{2025, 3, 12}, 14, 5, 9, 0}),
        "/var/logs" + std::string(1, PathSeparator()) + "CLIENTS_250312_140509S.Log");
}

TEST(CatalogueLog, MissingFolderIsReportedAndNothingWritten) {
    LogSetup setup;
    // Text 23 of File Header is the missing-folder message; its <#1#> takes the trimmed folder, as
    // the expected line shows.
    IniBuilder().section("File Header").key("23", "No log folder <#1#>").writeTo(setup.iniPath);
    const std::string missing = setup.dir.path() + "/absent";
    PassLog log(DefaultFileOpener(), setup.catalogue);
    log.SaveLog(&setup.sink, missing + " ", setup.table("T.DBF"), 'D');
    // The four pane lines plus one report line.
    ASSERT_EQ(setup.sink.lines.size(), 5u);
    EXPECT_EQ(setup.sink.lines.back(), "No log folder " + missing);
    EXPECT_TRUE(FilesIn(setup.logs).empty());
    // A missing folder is reported as a line in the pane, not collected as a failure.
    EXPECT_TRUE(log.TakeFailures().empty());
}

// A log that is missing or cut short is said in the report; the operation's result stands.
TEST(CatalogueLog, UnwritableLogIsOneLineInTheReport) {
    struct Case {
        const char* what;
        bool refuseOpen;
        std::int64_t writeBudget;
        bool failFlush;
        bool textInSettings;
    };
    // The cases are a refused open, writes failing after a budget of 3, and a failing flush. The
    // last case has no LogWriteErr text, so the built-in wording is expected.
    for (const Case& c : {Case{"refused", true, -1, false, true},
                          {"disk full", false, 3, false, true},
                          {"flush fails", false, -1, true, true},
                          {"older settings file", false, 3, false, false}}) {
        LogSetup setup;
        FailingFileOpener opener;
        if (c.refuseOpen) opener.failOpenWhen([](const std::string&, OpenMode) { return true; });
        opener.failWritesAfter(c.writeBudget);
        opener.failFlush(c.failFlush);
        if (c.textInSettings)
            IniBuilder().section("Other").key("LogWriteErr", "Log cut <#1#>").writeTo(setup.iniPath);
        PassLog log(opener, setup.catalogue);
        EXPECT_NO_THROW(log.SaveLog(&setup.sink, "  " + setup.logs + "  ", setup.table("T.DBF"), 'S'))
            << c.what;
        // Each kind of failure adds exactly one line.
        ASSERT_EQ(setup.sink.lines.size(), 5u) << c.what;
        const std::vector<std::string> failures = log.TakeFailures();
        ASSERT_EQ(failures.size(), 1u) << c.what;
        const std::string& path = failures[0];
        // The failure names the intended path: the trimmed folder, then the table's stem followed
        // by "_".
        EXPECT_EQ(path.rfind(setup.logs + PathSeparator() + "T_", 0), 0u) << path;
        EXPECT_EQ(
            setup.sink.lines.back(),
            (c.textInSettings ? "Log cut " : "The log file could not be written; none was left: ") + path)
            << c.what;
        // TakeFailures empties the list, so a second call returns nothing.
        EXPECT_TRUE(log.TakeFailures().empty()) << "taken once";
        // Complete or not there: neither a cut log under its name nor its temporary file.
        EXPECT_EQ(FilesIn(setup.logs), std::vector<std::string>{}) << c.what;
    }
}

// A log holds the table's values: it is exactly as readable as the table, and never more so on the
// way there, whatever the process's file-creation mask.
TEST(CatalogueLog, LogTakesTheTablesPermissionBitsFromTheStart) {
    if (!HasPermissionBits()) GTEST_SKIP() << "no permission bits on this system";
    // With the creation mask cleared, the process mask cannot narrow the log's bits, so any
    // narrowing must come from PassLog itself.
    const ScopedCreationMask noMask(0);
    for (const std::uint32_t bits : {0600u, 0640u, 0604u, 0644u, 0400u}) {
        SCOPED_TRACE(std::to_string(bits));
        LogSetup setup;
        const std::string table = setup.dir.write("T.DBF", "table");
        ASSERT_TRUE(SetPermissionBits(table, bits));
        FailingFileOpener opener;
        bool widerOnTheWay = false;
        // After every write, any file in the log folder with group or other bits set (mask 077)
        // marks it as wider than allowed on the way.
        opener.afterWrite([&](std::int64_t) {
            for (const std::string& name : FilesIn(setup.logs))
                widerOnTheWay = widerOnTheWay || (PermissionBitsOf(setup.logs + "/" + name) & 077) != 0;
        });
        PassLog log(opener, setup.catalogue);
        log.SaveLog(&setup.sink, setup.logs, table, 'D');
        const std::vector<std::string> names = FilesIn(setup.logs);
        ASSERT_EQ(names.size(), 1u);
        // The finished log carries exactly the table's bits, so 0604 stays 0604.
        EXPECT_EQ(PermissionBitsOf(setup.logs + "/" + names[0]), bits);
        EXPECT_FALSE(widerOnTheWay);
        EXPECT_TRUE(log.TakeFailures().empty());
    }
}

}  // namespace
}  // namespace tabrelo
