#pragma once
// tabrelo-cli: runs one command of the command layer and prints the pane it fills.
#include <cstdio>
#include <string>
#include <vector>

namespace tabrelo {

inline constexpr int ExitClean = 0;
inline constexpr int ExitFaults = 1;
inline constexpr int ExitFailure = 2;

// `args` without the program name. Reports go to `out`, messages and status to `err`.
int RunCli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace tabrelo
