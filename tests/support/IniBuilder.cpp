/*
 * Writes the built text in binary mode so line ends stay exactly as built; a failed open or write
 * throws after close.
 */
#include "IniBuilder.h"

#include <fstream>
#include <stdexcept>

namespace tabrelo {

std::string IniBuilder::writeTo(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
    return path;
}

}  // namespace tabrelo
