#include "core/kernel/nextturn.h"

#include "core/errors/reporterror.h"

#include <QPointer>

#include <deque>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

struct Work {
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void()> fn;
};

struct TurnQueue {
    std::deque<Work> pending;
    bool posted = false;
};

TurnQueue &queue()
{
    static TurnQueue q;
    return q;
}

// The object the queued calls are posted to; lives on the thread that first
// queues work, which is the UI thread.
QObject &poster()
{
    static QObject object;
    return object;
}

void runOneTurn()
{
    auto &q = queue();
    q.posted = false;
    std::deque<Work> batch;
    batch.swap(q.pending);
    for (auto &work : batch) {
        if (work.hasContext && !work.context)
            continue;
        try {
            work.fn();
        } catch (...) {
            reportError(std::current_exception(), u"zone"_s, captureStackTrace());
        }
    }
}

void post()
{
    auto &q = queue();
    if (q.posted)
        return;
    q.posted = true;
    QMetaObject::invokeMethod(&poster(), [] { runOneTurn(); }, Qt::QueuedConnection);
}

} // namespace

void nextTurn(QObject *context, std::function<void()> fn)
{
    queue().pending.push_back(Work{context, context != nullptr, std::move(fn)});
    post();
}

int runPendingTurns(int maxTurns)
{
    int turns = 0;
    while (!queue().pending.empty() && turns < maxTurns) {
        runOneTurn();
        ++turns;
    }
    // A posted call may still be queued; it finds nothing, or the work queued
    // after this drain, which is the next turn's anyway.
    if (!queue().pending.empty())
        post();
    return turns;
}

bool hasPendingTurns() { return !queue().pending.empty(); }

} // namespace korvo
