#include "ui/QtEventPump.h"

#include <QCoreApplication>

namespace tabrelo {

void QtEventPump::processPending() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace tabrelo
