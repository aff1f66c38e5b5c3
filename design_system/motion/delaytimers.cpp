/*
 * Sends each delay to the installed starter, or to a single-shot QTimer while none is set; the
 * caller must keep the returned token for as long as the delay should live.
 */
#include "design_system/motion/delaytimers.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace korvo::ds {

namespace {

DelayStarter &installed()
{
    static DelayStarter starter;
    return starter;
}

std::shared_ptr<void> startQTimer(qint64 ms, std::function<void()> fn)
{
    // Dropped later, not at once: the token may go from inside the timeout.
    std::shared_ptr<QTimer> timer(new QTimer, [](QTimer *t) {
        t->stop();
        t->deleteLater();
    });
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(fn));
    // QTimer takes an int here: negative waits become 0, and waits above 2147483647 ms (about 24.8
    // days) are cut to that.
    timer->start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
    return timer;
}

} // namespace

void setDelayTimers(DelayStarter starter) { installed() = std::move(starter); }

std::shared_ptr<void> startDelay(qint64 ms, std::function<void()> fn)
{
    const DelayStarter &starter = installed();
    return starter ? starter(ms, std::move(fn)) : startQTimer(ms, std::move(fn));
}

} // namespace korvo::ds
