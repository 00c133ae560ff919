/*
 * Builds one-line JSON objects by appending "key":value members to a text; each typed setter turns
 * its value into JSON text and hands it to Member, which adds the separating comma.
 */
#include "cli/JsonLine.h"

#include <cstdio>

namespace tabrelo {

std::string JsonString(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        }
    }
    return out + "\"";
}

JsonLine& JsonLine::Member(const std::string& key, const std::string& json) {
    if (!members_.empty()) members_ += ',';
    members_ += JsonString(key) + ':' + json;
    return *this;
}

JsonLine& JsonLine::Text(const std::string& key, const std::string& value) {
    return Member(key, JsonString(value));
}

JsonLine& JsonLine::Number(const std::string& key, long long value) {
    return Member(key, std::to_string(value));
}

JsonLine& JsonLine::Flag(const std::string& key, bool value) { return Member(key, value ? "true" : "false"); }

JsonLine& JsonLine::Texts(const std::string& key, const std::vector<std::string>& values) {
    std::string array = "[";
    for (const std::string& value : values) {
        // A size above one means the array already holds an element after its opening bracket, so
        // a comma goes first.
        if (array.size() > 1) array += ',';
        array += JsonString(value);
    }
    return Member(key, array + "]");
}

JsonLine& JsonLine::Object(const std::string& key, const JsonLine& value) { return Member(key, value.str()); }

}  // namespace tabrelo
