#pragma once
// UTF-8: the form of every text a person reads (pane, terminal, log files).
//
// Three kinds of text meet in a report line: table values (converted from the table's code page
// where they enter the line, engine/CodePage.h), file and folder names (UTF-8 as the file system
// gives them on Linux, converted from UTF-16 on Windows) and settings texts (the settings file is
// UTF-8; the installed one is plain ASCII). With the display option off, table values keep their
// own bytes, exactly as they always were; whoever shows such a line takes every byte that is not
// part of a well-formed UTF-8 sequence as its Latin-1 character, which is how such lines were
// always shown, while names still read correctly.
#include <cstddef>
#include <string>
#include <string_view>

namespace tabrelo {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Any byte above 0x7F: the one test the clean ASCII path pays.
bool HasHighByte(std::string_view text);

void AppendUtf8(std::string& out, char32_t codePoint);

// The length of the well-formed UTF-8 sequence starting at `at` (1 for an ASCII byte) with its
// code point; 0 when no well-formed sequence starts there (stray continuation byte, overlong form,
// surrogate, beyond U+10FFFF, cut off).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at, char32_t& codePoint);

bool IsValidUtf8(std::string_view text);

// A file or folder name as it is shown: every byte that belongs to no well-formed sequence becomes
// U+FFFD, so a name never turns into other letters. A well-formed name comes back unchanged.
std::string NameAsShown(std::string_view name);

// Calls `each(codePoint, byteStart, byteLength)` for every character of a line as it is shown:
// well-formed UTF-8 sequences as their characters, any other byte as its Latin-1 character.
template <typename Each>
void ForEachShownCharacter(std::string_view line, Each each) {
    for (std::size_t at = 0; at < line.size();) {
        const auto byte = static_cast<unsigned char>(line[at]);
        char32_t codePoint = byte;
        std::size_t length = byte < 0x80 ? 1 : Utf8SequenceAt(line, at, codePoint);
        if (length == 0) {
            codePoint = byte;
            length = 1;
        }
        each(codePoint, at, length);
        at += length;
    }
}

// The longest start of `text` of at most `maxBytes` bytes that does not end inside a character
// (a file name cut to the system's limit stays a name of whole characters).
std::string CutAtCharacter(std::string_view text, std::size_t maxBytes);

// The number of characters a line shows (see ForEachShownCharacter).
std::size_t ShownWidth(std::string_view line);

// The line as shown (see ForEachShownCharacter), in well-formed UTF-8.
std::string ShownAsUtf8(std::string_view line);

}  // namespace tabrelo
