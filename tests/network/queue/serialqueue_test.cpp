// The serial queue: jobs in arrival order, the next one on the turn after the
// previous one let go.
#include "core/kernel/nextturn.h"
#include "core/network/serialqueue.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {
QCoro::Task<> queuedJob(SerialQueue *queue, QString name, Future<void> release, QStringList *log)
{
    SerialQueue::Turn turn = co_await queue->acquire();
    log->append(name + u" runs"_s);
    co_await release;
    log->append(name + u" ends"_s);
}
} // namespace

TEST(SerialQueue, TheNextJobStartsOnTheTurnAfterThePreviousOneEnds)
{
    SerialQueue queue;
    Promise<void> releaseA;
    Promise<void> releaseB;
    QStringList log;
    queuedJob(&queue, u"a"_s, releaseA.future(), &log);
    queuedJob(&queue, u"b"_s, releaseB.future(), &log);
    EXPECT_EQ(log, QStringList{u"a runs"_s});

    releaseA.setValue();
    runPendingTurns(1);
    // a ended and dropped its turn; b waits for the turn after a's teardown.
    EXPECT_EQ(log, (QStringList{u"a runs"_s, u"a ends"_s}));
    runPendingTurns(1);
    EXPECT_EQ(log, (QStringList{u"a runs"_s, u"a ends"_s, u"b runs"_s}));
    releaseB.setValue();
    runPendingTurns();
    EXPECT_EQ(log.last(), u"b ends"_s);
}
