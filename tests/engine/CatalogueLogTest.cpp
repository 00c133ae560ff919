#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/FileSystem.h"
#include "support/EngineTestAccess.h"
#include "support/FailingFileOpener.h"
#include "support/IniBuilder.h"

namespace tabrelo {
namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

struct LogSetup {
    TempDir dir;
    std::string logs = dir.path() + "/logs";
    LineSink sink;

    LogSetup() { std::filesystem::create_directory(logs); }
    void prepare(TCmpDbfG& engine, const std::string& table) {
        engine.LogDir = "  " + logs + "  ";
        engine.CurFileName = dir.path() + "/" + table;
        engine.IniFileName = dir.file("Tabrelo.ini");
        ChangeOutputs(engine, [&](TEngineOutputs& o) { o.ParsCmpG = &sink; });
        for (const char* line : {"first", "shown only <#-#>", "", "last"}) sink.AddLine(line);
    }
};

TEST(CatalogueLog, PaneLinesWithoutHiddenOnesUnderATimeStampedName) {
    struct Case {
        const char* table;
        char kind;
        const char* stem;
    };
    for (const Case& c :
         {Case{"CLIENTS.DBF", 'S', "CLIENTS"}, {"A.B.DBF", 'R', "A"}, {"NODOT", 'V', "NODOT"}}) {
        LogSetup setup;
        TCmpDbfG engine(setup.dir.path() + "/");
        setup.prepare(engine, c.table);
        engine.SaveLog(c.kind);
        const std::vector<std::string> names = FilesIn(setup.logs);
        ASSERT_EQ(names.size(), 1u) << c.table;
        const std::regex pattern(std::string(c.stem) + "_\\d{6}_\\d{6}" + c.kind + "\\.Log");
        EXPECT_TRUE(std::regex_match(names[0], pattern)) << names[0];
        const std::string end = TextLineEnd();
        EXPECT_EQ(TempDir::read(setup.logs + "/" + names[0]), "first" + end + end + "last" + end);
        EXPECT_EQ(setup.sink.lines.size(), 4u);  // nothing reported
    }
}

TEST(CatalogueLog, NameFollowsTheGivenMoment) {
    TCmpDbfG engine("/nowhere/");
    engine.LogDir = "/var/logs";
    engine.CurFileName = "/data/CLIENTS.DBF";
    EXPECT_EQ(engine.LogFilePath('S', DateTime{Date{2025, 3, 12}, 14, 5, 9, 0}),
              "/var/logs" + std::string(1, PathSeparator()) + "CLIENTS_250312_140509S.Log");
}

TEST(CatalogueLog, MissingFolderIsReportedAndNothingWritten) {
    LogSetup setup;
    TCmpDbfG engine(setup.dir.path() + "/");
    setup.prepare(engine, "T.DBF");
    IniBuilder().section("File Header").key("23", "No log folder <#1#>").writeTo(engine.IniFileName);
    const std::string missing = setup.dir.path() + "/absent";
    engine.LogDir = missing + " ";
    engine.SaveLog('D');
    ASSERT_EQ(setup.sink.lines.size(), 5u);
    EXPECT_EQ(setup.sink.lines.back(), "No log folder " + missing);
    EXPECT_TRUE(FilesIn(setup.logs).empty());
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
    for (const Case& c : {Case{"refused", true, -1, false, true},
                          {"disk full", false, 3, false, true},
                          {"flush fails", false, -1, true, true},
                          {"older settings file", false, 3, false, false}}) {
        LogSetup setup;
        FailingFileOpener opener;
        if (c.refuseOpen) opener.failOpenWhen([](const std::string&, OpenMode) { return true; });
        opener.failWritesAfter(c.writeBudget);
        opener.failFlush(c.failFlush);
        TCmpDbfG engine(setup.dir.path() + "/", opener);
        setup.prepare(engine, "T.DBF");
        if (c.textInSettings)
            IniBuilder().section("Other").key("LogWriteErr", "Log cut <#1#>").writeTo(engine.IniFileName);
        EXPECT_NO_THROW(engine.SaveLog('S')) << c.what;
        ASSERT_EQ(setup.sink.lines.size(), 5u) << c.what;
        ASSERT_EQ(engine.LogFailures.size(), 1u) << c.what;
        const std::string& path = engine.LogFailures[0];
        EXPECT_EQ(path.rfind(setup.logs + PathSeparator() + "T_", 0), 0u) << path;
        EXPECT_EQ(setup.sink.lines.back(),
                  (c.textInSettings ? "Log cut " : "The log file could not be written in full: ") + path)
            << c.what;
    }
}

}  // namespace
}  // namespace tabrelo
