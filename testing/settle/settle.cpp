#include "settle/settle.h"

#include "clock/virtualclock.h"
#include "core/config/preferencestore.h"
#include "core/kernel/nextturn.h"
#include "core/kernel/slicescheduler.h"
#include "core/network/httptransport.h"
#include "core/storage/sqliteworker.h"
#include "http/fakehttpserver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace korvo::testing {
using namespace Qt::StringLiterals;

namespace {

// Quiet must hold this many passes in a row: a pass can end with work that a
// socket or a queued call brings in only on the next one.
constexpr int quietPasses = 3;

// One pass: queued events and posted calls, the next turns, the timers due now.
void pass(bool waiting)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runPendingTurns();
    VirtualClock::fireDueEverywhere();
    // Waiting on a peer: give the other threads (the loopback peers' answers
    // and the network stack) the processor instead of spinning.
    if (waiting)
        QThread::yieldCurrentThread();
}

} // namespace

QString BusyReport::describe() const
{
    QStringList parts;
    if (transfers > parked)
        parts << u"%1 request(s) unanswered (%2 parked at the fake servers)"_s.arg(transfers).arg(parked);
    if (delayed > 0)
        parts << u"%1 delayed answer(s) at the fake servers"_s.arg(delayed);
    if (turns)
        parts << u"next-turn work queued"_s;
    if (slices > 0)
        parts << u"%1 slice job(s) queued"_s.arg(slices);
    if (dueTimers > 0)
        parts << u"%1 virtual-clock timer(s) due"_s.arg(dueTimers);
    if (database > 0)
        parts << u"%1 database task(s) unsettled"_s.arg(database);
    if (preferences > 0)
        parts << u"%1 preference write(s) not on disk"_s.arg(preferences);
    return parts.isEmpty() ? u"nothing busy"_s : parts.join(u"; "_s);
}

BusyReport busyNow()
{
    BusyReport report;
    report.transfers = httpTransfersInFlight();
    report.parked = FakeHttpServer::parkedEverywhere();
    report.delayed = FakeHttpServer::delayedEverywhere();
    report.turns = hasPendingTurns();
    report.slices = SliceScheduler::queuedEverywhere();
    report.dueTimers = VirtualClock::dueEverywhere();
    report.database = SqliteWorker::unsettledEverywhere();
    report.preferences = PreferenceStore::unsettledEverywhere();
    return report;
}

bool settleUntilQuiet(int boundMs)
{
    QElapsedTimer deadline;
    deadline.start();
    int quiet = 0;
    while (true) {
        const BusyReport before = busyNow();
        pass(!before.quiet());
        const BusyReport after = busyNow();
        quiet = after.quiet() ? quiet + 1 : 0;
        if (quiet >= quietPasses)
            return true;
        // A starved process can pass the bound in the very pass that found
        // it quiet: only a pass that still found work fails it.
        if (deadline.elapsed() > boundMs && !after.quiet()) {
            ADD_FAILURE() << "still busy after " << boundMs << " ms: " << after.describe().toStdString();
            return false;
        }
    }
}

bool waitUntil(const std::function<bool()> &done, const QString &what, int boundMs)
{
    QElapsedTimer deadline;
    deadline.start();
    while (!done()) {
        if (deadline.elapsed() > boundMs) {
            ADD_FAILURE() << "waited " << boundMs << " ms for "
                          << (what.isEmpty() ? u"a condition"_s : what).toStdString()
                          << "; busy: " << busyNow().describe().toStdString();
            return false;
        }
        pass(!busyNow().quiet());
    }
    return true;
}

} // namespace korvo::testing
