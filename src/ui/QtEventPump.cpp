/*
 * Runs the event loop at most once per PumpInterval; the first call always runs, and each real run
 * is counted.
 */
#include "ui/QtEventPump.h"

#include <QCoreApplication>

namespace tabrelo {

void QtEventPump::processPending() {
    const auto now = clock_();
    if (runs_ > 0 && now - lastRun_ < PumpInterval) return;
    lastRun_ = now;
    ++runs_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace tabrelo
