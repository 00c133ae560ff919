#pragma once
// What tabrelo-cli needs of the console it runs in; one implementation per system.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace tabrelo {

// Readies the console before anything is printed: on Windows UTF-8 output, byte-exact streams
// (no LF to CRLF translation) and the console's virtual-terminal mode where it has one; on POSIX
// systems a closed pipe fails the writes rather than ending the program.
void PrepareConsole();
// A terminal that shows colour sequences (on Windows: a console in virtual-terminal mode).
bool IsColourTerminal(std::FILE* stream);
// A terminal at all (status lines are drawn on it).
bool IsTerminal(std::FILE* stream);
// Columns of the terminal; 80 when it cannot be learned.
std::size_t TerminalColumns(std::FILE* stream);
// The program's arguments (without the program name) as UTF-8.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace tabrelo
