// A settings file the programs cannot work with is told apart from one they can, and the window's
// stand-in for it keeps the file as the user left it.
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/IniFile.h"
#include "settings/IniStore.h"
#include "settings/InstalledDefaults.h"
#include "settings/SettingsUsable.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace tabrelo {
namespace {

// The report text sections every settings file of the program holds.
const std::string ReportTexts = "[File Header]\n1=Header of <#1#>\n[Other]\n6=Yes\n[Parametri]\n1=<#1#>\n";

TEST(SettingsUsable, FilesWithoutSettingsAreUnusable) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        SettingsFault fault;
    } cases[] = {
        {"empty", "", SettingsFault::NoSetupSection},
        {"junk",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0[SETUP",
                     15),
         SettingsFault::NoSetupSection},
        {"cr_only", "[SETUP]\rChkDtErr=Y\rErInDate=3\r", SettingsFault::NoSetupSection},
        {"other_sections_only", "[Path]\nLog Path=/x\n[Other]\n91=n\n", SettingsFault::NoSetupSection},
        {"setup_without_keys", "[SETUP]\n; nothing here\nno equals sign\n[Path]\nA=1\n",
         SettingsFault::NoSetupSection},
        {"setup_key_before_any_section", "ChkDtErr=Y\n[SETUP]\n", SettingsFault::NoSetupSection},
        // Another program's file with a section of that name: its keys, none of the report texts.
        {"setup_only", "[SETUP]\nChkDtErr=Y\n", SettingsFault::NoReportTexts},
        {"other_program", "[SETUP]\nListen=8080\n[Other]\nuser=x\n[Database]\nName=db\n",
         SettingsFault::NoReportTexts},
        {"a_report_section_without_texts",
         "[SETUP]\nChkDtErr=Y\n[File Header]\n1=a\n[Other]\n6=b\n[Parametri]\n",
         SettingsFault::NoReportTexts},
        {"usable", "[SETUP]\nChkDtErr=Y\n" + ReportTexts, SettingsFault::None},
        {"usable_crlf_lower_case",
         "\xEF\xBB\xBF[setup]\r\nChkDtErr = N\r\n[file "
         "header]\r\n1=a\r\n[OTHER]\r\n6=b\r\n[parametri]\r\n1=c\r\n",
         SettingsFault::None},
        {"usable_empty_value", "[Path]\n[SETUP]\nMask_DBF=\n" + ReportTexts, SettingsFault::None},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write(c.name, c.text);
        EXPECT_EQ(JudgeSettingsFile(path), c.fault) << c.name;
    }
}

TEST(SettingsUsable, FilesThatCannotBeReadAreUnusable) {
    TempDir dir;
    EXPECT_EQ(JudgeSettingsFile(dir.file("absent.ini")), SettingsFault::Missing);
    EXPECT_EQ(JudgeSettingsFile(dir.path()), SettingsFault::Unreadable);
    // Above 64 MiB, however sound its first lines: a sparse file costs no disk space.
    const std::string huge = dir.write("huge.ini", "[SETUP]\nChkDtErr=Y\n");
    std::filesystem::resize_file(huge, 64ull * 1024 * 1024 + 1);
    EXPECT_EQ(JudgeSettingsFile(huge), SettingsFault::Unreadable);
    if (PermissionBitsBind()) {  // a privileged user reads it anyway, and Windows has no such bits
        const std::string locked = dir.write("locked.ini", "[SETUP]\nChkDtErr=Y\n");
        ASSERT_TRUE(SetPermissionBits(locked, 0));
        EXPECT_EQ(JudgeSettingsFile(locked), SettingsFault::Unreadable);
    }
}

TEST(SettingsUsable, TheLineNamesTheFileAndTheReason) {
    EXPECT_EQ(SettingsFaultLine("/a/b.ini", SettingsFault::None), "");
    const std::string line = SettingsFaultLine("/a/b.ini", SettingsFault::NoSetupSection);
    EXPECT_EQ(line, "the settings file /a/b.ini cannot be used: it holds no [SETUP] section with settings");
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(SettingsFaultLine("/a/b.ini", SettingsFault::NoReportTexts),
              "the settings file /a/b.ini cannot be used: it lacks the report texts of a settings file "
              "([File Header], [Other], [Parametri])");
}

TEST(SettingsUsable, InstalledDefaultsAreUsableAndSwitchChecksOn) {
    const IniDocument defaults(InstalledDefaultSettings());
    EXPECT_EQ(JudgeSettingsText(defaults), SettingsFault::None);
    ASSERT_NE(defaults.find("SETUP", "ChkDtErr"), nullptr);
    EXPECT_EQ(*defaults.find("SETUP", "ChkDtErr"), "Y");
    ASSERT_NE(defaults.find("Other", "91"), nullptr);  // the report texts come with them
}

TEST(SettingsUsable, AStandInIsReadAndWrittenWithoutTouchingTheFile) {
    TempDir dir;
    const std::string junk = "garbage\r\r\r";
    const std::string path = dir.write("Tabrelo.ini", junk);
    StandInForIniFile(path, "[SETUP]\nChkDtErr=Y\n" + ReportTexts);
    EXPECT_EQ(JudgeSettingsFile(path), SettingsFault::None);
    EXPECT_EQ(IniRead(path, "SETUP", "ChkDtErr"), "Y");
    IniWriteValue(path, "SETUP", "ChkDtErr", "N");
    IniWriteValue(path, "Path", "Log Path", "/logs");
    EXPECT_EQ(IniRead(path, "SETUP", "ChkDtErr"), "N");
    EXPECT_EQ(IniRead(path, "Path", "Log Path"), "/logs");
    EXPECT_EQ(TempDir::read(path), junk);
    EndIniStandIns();
    EXPECT_EQ(IniRead(path, "SETUP", "ChkDtErr"), "");
}

}  // namespace
}  // namespace tabrelo
