#pragma once
// One settings file's text, parsed for lookups and edited for writes. The rules follow the Windows
// profile functions:
//   - a line whose first non-blank character is '[' and that holds a ']' opens a section; the name
//     is the text between them with blanks trimmed;
//   - a line whose first non-blank character is ';' is a comment;
//   - any other line with an '=' holds a key (trimmed text before the first '=') and its value;
//   - a line without '=' or with an empty key name holds nothing and is kept as it stands;
//   - lines before the first section belong to no section and cannot be looked up;
//   - names match without regard to ASCII letter case; with duplicate sections the first decides
//     (a key only in a later duplicate is not found), with duplicate keys the first wins;
//   - a value reads trimmed, without one pair of enclosing quotes ('...' or "..."), at most 2047
//     characters;
//   - a UTF-8 byte-order mark before the first line is skipped (editors add one).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tabrelo {

inline constexpr std::size_t IniMaxValueLength = 2047;

struct CaseInsensitiveHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};
struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

class IniDocument {
public:
    explicit IniDocument(std::string text);

    const std::string& text() const { return text_; }
    // The value as read, or null when the section or key is missing.
    const std::string* find(std::string_view section, std::string_view key) const;
    // Key names of the section as written (trimmed), each once, in file order.
    std::vector<std::string> keys(std::string_view section) const;
    // Names of the sections a lookup can reach (the first of duplicates), in file order.
    std::vector<std::string> sections() const;
    // The whole text after writing `value` for the key: the key's line gets the value directly
    // after its '=' and every other line stays byte for byte; a missing key is added after the
    // section's last line, a missing section at the end. Line breaks inside the names or the value
    // are written as blanks, so a write can never produce extra lines. New lines end the way the
    // file's first line does (LF for a file without one).
    std::string withValue(std::string_view section, std::string_view key, std::string_view value) const;

private:
    struct Line {
        std::size_t begin;  // first character
        std::size_t end;    // one past the last character before the line break
        std::size_t next;   // start of the following line
    };
    struct KeyEntry {
        std::size_t line;
        std::string value;
    };
    struct Section {
        std::string name;
        std::size_t lastLine;  // last non-blank line of the section (the header when it is empty)
        std::unordered_map<std::string, KeyEntry, CaseInsensitiveHash, CaseInsensitiveEqual> keys;
        std::vector<std::string> keyOrder;
    };

    void splitLines();
    void parseLines();
    std::string_view content(std::size_t line) const;
    const Section* findSection(std::string_view name) const;
    std::string lineBreak() const;

    std::string text_;
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual> sectionIndex_;
};

}  // namespace tabrelo
