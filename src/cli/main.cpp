// tabrelo-cli: the command-line face of Tabrelo (see CliOptions.h for the command line).
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliApp.h"
#include "cli/Console.h"
#include "platform/StandardStreams.h"

int main(int argc, char** argv) {
    // Before any file is opened: a stream the program was started without must not become a file.
    if (!tabrelo::GuardStandardStreams()) return tabrelo::ExitFailure;
    // Dates are shown in the user's own format, which the C library takes from the locale.
    std::setlocale(LC_ALL, "");
    tabrelo::PrepareConsole();
    return tabrelo::RunCli(tabrelo::Utf8Arguments(argc, argv), stdout, stderr);
}
