#pragma once
// A text of the program (report line, status text, message) as a widget shows it: UTF-8 as its
// characters, any other byte as its Latin-1 character (platform/Utf8Text.h).
#include <QString>
#include <string>

#include "platform/Utf8Text.h"

namespace tabrelo {

inline QString ShownText(const std::string& text) {
    const std::string shown = ShownAsUtf8(text);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace tabrelo
