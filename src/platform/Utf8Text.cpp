/*
 * Checks, decodes and encodes UTF-8 byte by byte. Utf8SequenceAt decides what counts as a
 * well-formed sequence, and validation, name display, shown width and shown text all build on it.
 * Each of these first takes the quick path for text with no high byte.
 */
#include "platform/Utf8Text.h"

namespace tabrelo {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool HasHighByte(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) > 0x7F) return true;
    return false;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    // Chooses one to four bytes by range: U+00E9 gives C3 A9, and U+20AC gives E2 82 AC.
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::size_t Utf8SequenceAt(std::string_view text, std::size_t at, char32_t& codePoint) {
    if (at >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // Leads C0 and C1 are rejected here because they could only start overlong two-byte forms;
    // leads from F5 up would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    // The subtraction cannot wrap, because `at` is already below the size.
    if (text.size() - at < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if (!IsContinuation(byte)) return 0;
        // C3 A9 decodes as (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte & 0x3F);
    }
    // Catches what the lead range lets through: E0 80 80 decodes to 0, which is below 0x800, and
    // ED A0 80 decodes to 0xD800, a surrogate.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    char32_t codePoint = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, at, codePoint);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string NameAsShown(std::string_view name) {
    // A name that is plain ASCII or already valid is returned untouched, skipping the copy loop.
    if (!HasHighByte(name) || IsValidUtf8(name)) return std::string(name);
    std::string shown;
    shown.reserve(name.size() + 8);
    char32_t codePoint = 0;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8SequenceAt(name, at, codePoint);
        // Only one byte is replaced and skipped, so a valid sequence right after a bad byte is
        // still kept.
        if (length == 0) {
            AppendUtf8(shown, ReplacementCharacter);
            ++at;
        } else {
            shown.append(name.substr(at, length));
            at += length;
        }
    }
    return shown;
}

std::size_t ShownWidth(std::string_view line) {
    // Without high bytes every byte is one character, so the byte count is the width.
    if (!HasHighByte(line)) return line.size();
    std::size_t count = 0;
    ForEachShownCharacter(line, [&count](char32_t, std::size_t, std::size_t) { ++count; });
    return count;
}

std::string ShownAsUtf8(std::string_view line) {
    if (!HasHighByte(line)) return std::string(line);
    std::string shown;
    shown.reserve(line.size() + 8);
    ForEachShownCharacter(
        line, [&](char32_t codePoint, std::size_t, std::size_t) { AppendUtf8(shown, codePoint); });
    return shown;
}

std::string CutAtCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[maxBytes] is the first byte left out; if it continues a character, that whole character
    // is dropped: "aé" (61 C3 A9) cut at 2 gives "a".
    std::size_t cut = maxBytes;
    // Back over continuation bytes (10xxxxxx) to the start of the character the limit falls in.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut));
}

}  // namespace tabrelo
