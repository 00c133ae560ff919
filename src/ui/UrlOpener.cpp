/*
 * Gives an opener that hands each link to QDesktopServices and returns whether it succeeded.
 */
#include "ui/UrlOpener.h"

#include <QDesktopServices>

namespace tabrelo {

UrlOpener DesktopUrlOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

}  // namespace tabrelo
