#pragma once
// One JSON object on one line (JSON Lines). Texts are taken as bytes: printable ASCII as it is,
// quote and backslash escaped, every other byte (control bytes, 0x7F and bytes above it) as the
// character of the same number (\u00XX), so whatever a table holds the line stays one valid line.
#include <string>
#include <vector>

namespace tabrelo {

class JsonLine {
public:
    JsonLine& Text(const std::string& key, const std::string& value);
    JsonLine& Number(const std::string& key, long long value);
    JsonLine& Flag(const std::string& key, bool value);
    JsonLine& Texts(const std::string& key, const std::vector<std::string>& values);
    JsonLine& Object(const std::string& key, const JsonLine& value);
    // The object, without a line break.
    std::string str() const { return "{" + members_ + "}"; }

private:
    JsonLine& Member(const std::string& key, const std::string& json);
    std::string members_;
};

// A JSON string literal of `bytes`, quotes included.
std::string JsonString(const std::string& bytes);

}  // namespace tabrelo
