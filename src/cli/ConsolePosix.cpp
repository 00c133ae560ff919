#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

#include "cli/Console.h"

namespace tabrelo {

// A reader that leaves early (a closed pipe) makes the writes fail instead of ending the program by
// SIGPIPE in the middle of a pass: the run goes on to its end and says the report was lost.
void PrepareConsole() { std::signal(SIGPIPE, SIG_IGN); }

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

bool IsColourTerminal(std::FILE* stream) { return IsTerminal(stream); }

std::size_t TerminalColumns(std::FILE* stream) {
    winsize size{};
    if (ioctl(fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace tabrelo
