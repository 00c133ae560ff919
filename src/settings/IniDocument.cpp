/*
 * Parses one settings text into line spans and sections, and rewrites that text for one value at a
 * time. The constructor first splits the text into lines (begin, end before the break, start of
 * next), then walks them to build sections with case-insensitive key maps that point back at their
 * line. Lookups go through the section index, which holds only the first section of each name.
 * withValue never edits the document: it splices a new whole text from the stored offsets, so a
 * caller builds a fresh IniDocument from the result.
 */
#include "settings/IniDocument.h"

#include "platform/Text.h"

namespace tabrelo {

namespace {

// The same characters as IsBlank; '\n' is not among them because lines are already split at it.
constexpr std::string_view Blanks = " \t\v\f\r";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// Every lookup trims its section and key, which are nearly always trimmed already.
std::string_view Trim(std::string_view text) {
    // Fast path: text with non-blank ends is returned as it is; empty text falls through, and
    // find_first_not_of then gives npos and an empty result.
    if (!text.empty() && !IsBlank(text.front()) && !IsBlank(text.back())) return text;
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

std::string ValueAsRead(std::string_view raw) {
    std::string_view value = Trim(raw);
    // Only a matching pair is removed, and only one: "\"a\"" reads a, "'a\"" stays as written, and
    // a lone quote stays because of the size check.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // The cut comes after trimming and unquoting, so the limit counts the value's own characters.
    if (value.size() > IniMaxValueLength) value = value.substr(0, IniMaxValueLength);
    return std::string(value);
}

std::string OnOneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

}  // namespace

std::size_t CaseInsensitiveHash::operator()(std::string_view text) const {
    // 64-bit FNV-1a over ASCII-lowered bytes, so names that compare equal ignoring case also hash
    // alike.
    std::size_t hash = 14695981039346656037ull;
    for (char c : text) hash = (hash ^ LowerAscii(c)) * 1099511628211ull;
    return hash;
}

bool CaseInsensitiveEqual::operator()(std::string_view a, std::string_view b) const {
    return SameIgnoringAsciiCase(a, b);
}

IniDocument::IniDocument(std::string text) : text_(std::move(text)) {
    splitLines();
    parseLines();
}

void IniDocument::splitLines() {
    // Starting past the mark keeps it out of the first line's content; a text shorter than the
    // mark simply compares unequal.
    std::size_t begin = text_.compare(0, ByteOrderMark.size(), ByteOrderMark) == 0 ? ByteOrderMark.size() : 0;
    while (begin < text_.size()) {
        const std::size_t feed = text_.find('\n', begin);
        if (feed == std::string::npos) {
            // A final line without a break gets next == end; withValue checks for exactly this to
            // add a break before appending.
            lines_.push_back({begin, text_.size(), text_.size()});
            break;
        }
        // For "a=1\r\n" at 0: feed is 4, end 3 (the CR is excluded), next 5.
        const std::size_t end = (feed > begin && text_[feed - 1] == '\r') ? feed - 1 : feed;
        lines_.push_back({begin, end, feed + 1});
        begin = feed + 1;
    }
}

std::string_view IniDocument::content(std::size_t line) const {
    return std::string_view(text_).substr(lines_[line].begin, lines_[line].end - lines_[line].begin);
}

void IniDocument::parseLines() {
    Section* current = nullptr;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = Trim(content(i));
        if (line.empty()) continue;
        // A '[' line without ']' is no header and is parsed below like any line, so "[a=b" holds
        // key "[a".
        const std::size_t close = line.front() == '[' ? line.find(']') : std::string_view::npos;
        if (close != std::string_view::npos) {
            // Anything after the first ']' is ignored.
            const std::string name(Trim(line.substr(1, close - 1)));
            sections_.push_back(Section{name, i, {}, {}});
            // Only the first section of a name is reachable; later duplicates are parsed but unused.
            sectionIndex_.try_emplace(name, sections_.size() - 1);
            // Taken after push_back, so a reallocation of sections_ never leaves it pointing at
            // old storage.
            current = &sections_.back();
            continue;
        }
        if (current == nullptr) continue;
        // Comments and lines without '=' also move lastLine, so an appended key lands after them.
        current->lastLine = i;
        if (line.front() == ';') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key(Trim(line.substr(0, equals)));
        if (key.empty()) continue;
        // try_emplace keeps the first of duplicate keys, and only a newly added key joins
        // keyOrder.
        if (current->keys.try_emplace(key, KeyEntry{i, ValueAsRead(line.substr(equals + 1))}).second)
            current->keyOrder.push_back(key);
    }
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const {
    const auto it = sectionIndex_.find(Trim(name));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const std::string* IniDocument::find(std::string_view section, std::string_view key) const {
    const Section* found = findSection(section);
    if (found == nullptr) return nullptr;
    const auto it = found->keys.find(Trim(key));
    return it == found->keys.end() ? nullptr : &it->second.value;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    const Section* found = findSection(section);
    return found == nullptr ? std::vector<std::string>{} : found->keyOrder;
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (sectionIndex_.find(sections_[i].name)->second == i) names.push_back(sections_[i].name);
    return names;
}

std::string IniDocument::lineBreak() const {
    const std::size_t feed = text_.find('\n');
    // Only the first line break is looked at; a text with none gets LF.
    return feed != std::string::npos && feed > 0 && text_[feed - 1] == '\r' ? "\r\n" : "\n";
}

std::string IniDocument::withValue(std::string_view section, std::string_view key,
                                   std::string_view value) const {
    const std::string eol = lineBreak();
    const std::string keyLine = OnOneLine(Trim(key)) + "=" + OnOneLine(value);
    // OnOneLine makes the lookup use the name as it would be written, so a second write finds the
    // section the first one added.
    const Section* found = findSection(OnOneLine(section));
    if (found != nullptr) {
        const auto it = found->keys.find(OnOneLine(Trim(key)));
        if (it != found->keys.end()) {
            const Line& line = lines_[it->second.line];
            // The new value goes right after the first '=' and replaces everything up to the
            // line's end: "k = old\r\n" becomes "k =new\r\n", break kept.
            const std::size_t valueStart = text_.find('=', line.begin) + 1;
            return text_.substr(0, valueStart) + OnOneLine(value) + text_.substr(line.end);
        }
        const Line& last = lines_[found->lastLine];
        // When the section's last line is the file's unterminated final line, a break goes first
        // so the key starts its own line.
        const std::string breakBefore = last.next == last.end ? eol : std::string();
        // Inserting at last.next puts the key before any blank lines that follow the section.
        return text_.substr(0, last.next) + breakBefore + keyLine + eol + text_.substr(last.next);
    }
    std::string out = text_;
    if (!lines_.empty()) {
        const Line& last = lines_.back();
        // The final line gets its break before a blank separator line is added.
        if (last.next == last.end) out += eol;
        if (!Trim(content(lines_.size() - 1)).empty()) out += eol;  // a blank line before the new section
    }
    // The header name is trimmed and kept on one line, just as findSection would look it up.
    return out + "[" + OnOneLine(Trim(section)) + "]" + eol + keyLine + eol;
}

}  // namespace tabrelo
