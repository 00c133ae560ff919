/*
 * Reads a colour file into memory and turns its text into class attributes and keyword entries.
 * ReadColourFile only loads the bytes, refusing folders, files that will not open, read errors and
 * files above MaxColourFileBytes. ApplyColourFileText then cuts the contents into lines and hands
 * each to ApplyColourFileLine, which sends class lines to ClassStyle and every other line to
 * KeywordFromLine. Every field is taken through ColourFileField, so a short line gives its last
 * field for any missing one.
 */
#include "colouring/ColourFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "colouring/ColourLetters.h"

namespace tabrelo {

namespace {

// A keyword word writes "|" as this text because "|" itself separates fields.
constexpr std::string_view BarStandIn = "<@!@>";

// Copies the text between hits, e.g. "a<@!@>b" with from "<@!@>" and to "|" gives "a", then "|",
// then the tail "b".
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        result.append(text.substr(pos, hit - pos));
        result.append(to);
        pos = hit + from.size();
    }
    result.append(text.substr(pos));
    return result;
}

// Index of the class named by a class line's prefix: 0 for "[]", 1..3 for "[1]".."[3]", -1 otherwise.
int ClassIndex(std::string_view line) {
    // Each prefix includes the bracket opening field 2, so a line whose first field is "[1]" but
    // whose second field does not start with "[" stays a keyword line.
    static constexpr std::array<std::string_view, 4> Prefixes{"[]|[", "[1]|[", "[2]|[", "[3]|["};
    for (std::size_t i = 0; i < Prefixes.size(); ++i) {
        if (line.starts_with(Prefixes[i])) return static_cast<int>(i);
    }
    return -1;
}

PaneStyle ClassStyle(std::string_view line) {
    const std::string style = AsciiUpper(ColourFileField(line, 2));
    const std::string colour = AsciiUpper(ColourFileField(line, 3));
    return PaneStyle{ColourFromLetter(colour), style.find('B') != std::string::npos,
                     style.find('I') != std::string::npos};
}

std::string ReducedStyle(std::string_view field) {
    const std::string upper = AsciiUpper(field);
    const bool bold = upper.find('B') != std::string::npos;
    const bool italic = upper.find('I') != std::string::npos;
    if (bold && italic) return "Y";
    if (bold) return "B";
    if (italic) return "I";
    return "N";
}

// A line with only a word, such as "Error", repeats it as colour, scope and boundary, and its
// style is "N".
KeywordEntry KeywordFromLine(std::string_view line) {
    KeywordEntry entry;
    entry.word = ReplaceAll(ColourFileField(line, 1), BarStandIn, "|");
    entry.colour = std::string(ColourFileField(line, 2));
    entry.scope = std::string(ColourFileField(line, 3));
    entry.style = ReducedStyle(ColourFileField(line, 4));
    entry.boundary = std::string(ColourFileField(line, 5));
    return entry;
}

// Lets the unique_ptr close the file on each return path of ReadColourFile.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Field numbers start at 1, so n of 0 never matches and gives the last field, as does any n past
// it: field 3 of "a|b" is "b".
std::string_view ColourFileField(std::string_view line, std::size_t n) {
    std::size_t start = 0;
    for (std::size_t field = 1;; ++field) {
        const std::size_t bar = line.find('|', start);
        const std::string_view text =
            line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        if (field == n || bar == std::string_view::npos) return text;
        start = bar + 1;
    }
}

// Index 0 is the text class; 1..3 go to reserved slots 0..2.
void ApplyColourFileLine(std::string_view line, ColourClasses& classes, std::vector<KeywordEntry>& keywords) {
    const int index = ClassIndex(line);
    if (index == 0) {
        classes.text = ClassStyle(line);
    } else if (index > 0) {
        classes.reserved[static_cast<std::size_t>(index - 1)] = ClassStyle(line);
    } else {
        keywords.push_back(KeywordFromLine(line));
    }
}

void ApplyColourFileText(std::string_view contents, ColourClasses& classes,
                         std::vector<KeywordEntry>& keywords) {
    std::size_t start = 0;
    // A trailing break ends the loop instead of adding an empty line: "a\n" applies one line,
    // "a\n\nb" applies "a", "" and "b".
    while (start < contents.size()) {
        std::size_t end = contents.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = contents.size();
        ApplyColourFileLine(contents.substr(start, end - start), classes, keywords);
        // Skipping the LF of a CR LF pair keeps such files from giving an empty line after each
        // line.
        if (end < contents.size() && contents[end] == '\r' && end + 1 < contents.size() &&
            contents[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
}

ColourFileRead ReadColourFile(const std::string& path) {
    ColourFileRead result;
    std::error_code ec;
    // A folder gets its own message rather than whatever fopen or fread would report for it.
    if (std::filesystem::is_directory(path, ec)) {
        result.error = "cannot read colour file " + path + ": it is a folder";
        return result;
    }
    // Cleared so that strerror describes the failure of this fopen.
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.error = "cannot open colour file " + path + ": " + std::strerror(errno);
        return result;
    }
    char buffer[65536];
    while (true) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        // Checked before appending, so no more than the limit is ever held; a file of exactly
        // MaxColourFileBytes passes, one byte more is refused with empty contents.
        if (result.contents.size() + got > MaxColourFileBytes) {
            result.contents.clear();
            result.error = "cannot read colour file " + path + ": larger than " +
                           std::to_string(MaxColourFileBytes) + " bytes";
            return result;
        }
        result.contents.append(buffer, got);
        // A short read means end of file or an error; ferror below tells them apart.
        if (got < sizeof buffer) break;
    }
    if (std::ferror(file.get())) {
        result.contents.clear();
        result.error = "cannot read colour file " + path + ": read error";
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace tabrelo
