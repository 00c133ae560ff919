#pragma once
// Links of the small windows are handed to an opener instead of the desktop directly, so a test
// can see what would be opened without anything being opened.
#include <QUrl>
#include <functional>

namespace tabrelo {

// True when the desktop took the link.
using UrlOpener = std::function<bool(const QUrl&)>;

// The desktop's own handler of the link's scheme (browser, mail program, file viewer).
UrlOpener DesktopUrlOpener();

}  // namespace tabrelo
