#pragma once
// The characters in which the window shows the text of a table outside a pass (the recoding
// grid): the display option and the user's code page from the settings file, the language-driver
// byte from the table's header. A table that cannot be read names no page.
#include <string>

#include "engine/CodePage.h"
#include "platform/ByteStream.h"

namespace tabrelo {

ValueText TableValueText(const std::string& iniPath, const std::string& tablePath,
                         FileOpener& opener = DefaultFileOpener());

}  // namespace tabrelo
