// tabrelo-cli: the command-line face of Tabrelo (see CliOptions.h for the command line).
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliApp.h"

int main(int argc, char** argv) {
    // Dates are shown in the user's own format, which the C library takes from the locale.
    std::setlocale(LC_ALL, "");
    std::vector<std::string> args(argv + 1, argv + argc);
    return tabrelo::RunCli(args, stdout, stderr);
}
