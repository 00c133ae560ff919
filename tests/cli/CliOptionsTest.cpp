// The command line of tabrelo-cli.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliOptions.h"

namespace tabrelo {
namespace {

TEST(CliOptions, AcceptsTheContract) {
    // Each case gives the words and the expected command, file, settings path, format, record
    // number and group folder; an unset optional means the option was not given.
    struct Case {
        std::vector<std::string> args;
        CliCommand command;
        std::string file;
        std::string settings;
        std::optional<OutputFormat> format;
        std::optional<int> record;
        std::optional<std::string> folder;
    } cases[] = {
        {{"structure", "a.dbf"},
         CliCommand::Structure,
         "a.dbf",
         "",
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {{"--settings", "s.ini", "check", "a.dbf"},
         CliCommand::Check,
         "a.dbf",
         "s.ini",
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {{"--format=markup", "repair", "a.dbf"},
         CliCommand::Repair,
         "a.dbf",
         "",
         OutputFormat::Markup,
         std::nullopt,
         std::nullopt},
        {{"show", "a.dbf", "42", "--format", "ansi"},
         CliCommand::Show,
         "a.dbf",
         "",
         OutputFormat::Ansi,
         42,
         std::nullopt},
        {{"show", "a.dbf"}, CliCommand::Show, "a.dbf", "", std::nullopt, std::nullopt, std::nullopt},
        {{"group"}, CliCommand::Group, "", "", std::nullopt, std::nullopt, std::nullopt},
        {{"--settings=x.ini", "group", "dir"},
         CliCommand::Group,
         "",
         "x.ini",
         std::nullopt,
         std::nullopt,
         std::string("dir")},
        {{"check", "--", "-odd.dbf"},
         CliCommand::Check,
         "-odd.dbf",
         "",
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {{"--format", "plain", "--help"}, CliCommand::Help, "", "", std::nullopt, std::nullopt, std::nullopt},
    };
    // The cases put options before the command and after its arguments, use both the "--name
    // value" and "--name=value" forms, show that "--" ends the options so "-odd.dbf" is read as a
    // file, and show that --help wins over the other words.
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        // ASSERT stops at the first case that fails to parse; args[0] only labels the case and may
        // be an option rather than the command.
        ASSERT_TRUE(parsed.ok) << c.args[0] << ": " << parsed.error;
        const CliOptions& o = parsed.options;
        EXPECT_EQ(o.command, c.command) << c.args[0];
        // For --help only the command is compared.
        if (c.command == CliCommand::Help) continue;
        EXPECT_EQ(o.file, c.file) << c.args[0];
        EXPECT_EQ(o.settingsPath, c.settings) << c.args[0];
        EXPECT_EQ(o.format, c.format) << c.args[0];
        EXPECT_EQ(o.showRecord, c.record) << c.args[0];
        EXPECT_EQ(o.groupFolder, c.folder) << c.args[0];
    }
}

TEST(CliOptions, RejectsWrongCommandLines) {
    // Refused: no words, an unknown command, a missing or extra file, a record number that is
    // zero, too large, negative or followed by letters, two group folders, an unknown format, an
    // option without its value or with an empty value after "=", an unknown option and an empty
    // file name.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"structure"},
        {"structure", "a.dbf", "b.dbf"},
        {"show", "a.dbf", "0"},
        {"show", "a.dbf", "1000000000"},
        {"show", "a.dbf", "12x"},
        {"show", "a.dbf", "-3"},
        {"group", "a", "b"},
        {"--format", "html", "check", "a.dbf"},
        {"--format"},
        {"--settings"},
        {"--settings=", "check", "a.dbf"},
        {"--verbose", "check", "a.dbf"},
        {"check", ""},
    };
    for (const auto& args : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(args);
        // The empty case has no args[0], so it gets its own label.
        EXPECT_FALSE(parsed.ok) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(parsed.error.empty());
    }
}

TEST(CliOptions, JobsAreAWholeNumberForTheGroupRunOnly) {
    // Accepted job counts run from 1 to 64 in these cases, and --jobs may stand before the
    // command, after group or after the folder; without it, jobs stays unset.
    const std::vector<std::pair<std::vector<std::string>, std::optional<int>>> accepted = {
        {{"group"}, std::nullopt},
        {{"group", "--jobs", "2"}, 2},
        {{"--jobs=1", "group", "dir"}, 1},
        {{"group", "dir", "--jobs", "64"}, 64},
    };
    for (const auto& [args, jobs] : accepted) {
        const ParsedCommandLine parsed = ParseCommandLine(args);
        ASSERT_TRUE(parsed.ok) << args.back() << ": " << parsed.error;
        EXPECT_EQ(parsed.options.jobs, jobs) << args.back();
    }
    // Zero, 65, 99999, a negative count, trailing letters, an empty value and a missing value are
    // refused, and so is --jobs with check.
    const std::vector<std::vector<std::string>> rejected = {
        {"group", "--jobs"},          {"group", "--jobs", "0"},
        {"group", "--jobs", "65"},    {"group", "--jobs", "-2"},
        {"group", "--jobs=2x"},       {"group", "--jobs="},
        {"group", "--jobs", "99999"}, {"check", "a.dbf", "--jobs", "2"},
    };
    for (const auto& args : rejected) {
        const ParsedCommandLine parsed = ParseCommandLine(args);
        EXPECT_FALSE(parsed.ok) << args.back();
        EXPECT_FALSE(parsed.error.empty());
    }
}

TEST(CliOptions, TemplateIsATableForTheRepairOnly) {
    // The template table may come before or after the command and is kept apart from the table
    // being repaired.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"repair", "--template", "GOOD.DBF", "T.DBF"}, {"--template=GOOD.DBF", "repair", "T.DBF"}}) {
        const ParsedCommandLine parsed = ParseCommandLine(args);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.options.templateTable, "GOOD.DBF");
        EXPECT_EQ(parsed.options.file, "T.DBF");
    }
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"repair", "T.DBF", "--template"},
                                               {"repair", "--template=", "T.DBF"},
                                               {"check", "--template", "G.DBF", "T.DBF"}}) {
        const ParsedCommandLine parsed = ParseCommandLine(args);
        EXPECT_FALSE(parsed.ok) << args.back();
        EXPECT_FALSE(parsed.error.empty());
    }
}

}  // namespace
}  // namespace tabrelo
