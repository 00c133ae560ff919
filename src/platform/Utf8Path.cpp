#include "platform/Utf8Path.h"

namespace tabrelo {

// Where the system's names are UTF-16, text that is not valid UTF-8 (or a name holding a lone
// surrogate) cannot be converted; the library throws then, and an empty path makes the file
// operation that follows fail the ordinary way.
std::filesystem::path Utf8Path(const std::string& utf8) {
    try {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::exception&) {
        return {};
    }
}

std::string Utf8Of(const std::filesystem::path& path) {
    try {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace tabrelo
