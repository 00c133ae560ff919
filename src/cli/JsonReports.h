#pragma once
// The objects tabrelo-cli prints with --format json (their description is in the manual page):
// a finding, the closing summary of a single-file command, a table of a group run, and its totals.
#include <string>
#include <vector>

#include "commands/GroupRun.h"
#include "commands/SingleFileCommands.h"
#include "engine/Engine.h"

namespace tabrelo {

// A report text without its colour marks, on one line.
std::string WithoutColourMarks(std::string text);

std::string FindingJson(const FieldFinding& finding);
std::string SummaryJson(const std::string& command, const std::string& file, const PassOutcome& outcome,
                        long long findings, int exitStatus, const std::vector<std::string>& report);
std::string TableJson(const GroupFileReport& table, long long rejected);
std::string TotalsJson(const GroupRunResult& result, int exitStatus);

}  // namespace tabrelo
