/*
 * Runs queued steps in passes on the event loop. post() appends a job and asks for a pass; pass()
 * works from the front of the queue and, when time runs out, asks for another one a frame later.
 * m_scheduled keeps requests from piling up while a pass is already due.
 */
#include "core/kernel/slicescheduler.h"

#include "core/kernel/nextturn.h"
#include "core/kernel/ref.h"

#include <algorithm>
#include <unordered_set>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// Registry behind queuedEverywhere(); being thread-local, it needs no lock and counts just this
// thread's schedulers.
std::unordered_set<const SliceScheduler *> &live()
{
    thread_local std::unordered_set<const SliceScheduler *> schedulers;
    return schedulers;
}

} // namespace

SliceScheduler::SliceScheduler(TimeServices time, qint64 budgetMs, qint64 frameMs)
    : m_time(std::move(time))
    , m_budgetMs(std::max<qint64>(budgetMs, 1))
    , m_frameMs(std::max<qint64>(frameMs, 0))
{
    live().insert(this);
}

SliceScheduler::~SliceScheduler()
{
    live().erase(this);
    // The frame timer's callback captures a bare this, so it must not outlive the scheduler; the
    // next-turn callback checks m_self instead.
    m_frame.stop();
}

void SliceScheduler::post(QObject *context, Step step, qint64 budgetMs)
{
    m_jobs.push_back(Job{QPointer<QObject>(context), std::move(step), budgetMs > 0 ? budgetMs : m_budgetMs});
    schedule(false);
}

bool SliceScheduler::idle() const
{
    return std::none_of(m_jobs.cbegin(), m_jobs.cend(), [](const Job &job) { return !job.context.isNull(); });
}

int SliceScheduler::queuedEverywhere()
{
    int queued = 0;
    for (const SliceScheduler *scheduler : live()) {
        queued += int(std::count_if(scheduler->m_jobs.cbegin(), scheduler->m_jobs.cend(),
                                    [](const Job &job) { return !job.context.isNull(); }));
    }
    return queued;
}

void SliceScheduler::schedule(bool nextFrame)
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    if (nextFrame && m_frameMs > 0) {
        m_frame = m_time.timers->singleShot(m_frameMs, [this] { pass(); });
        return;
    }
    nextTurn(nullptr, [self = std::weak_ptr<SliceScheduler *>(m_self)] {
        if (const auto scheduler = self.lock())
            (*scheduler)->pass();
    });
}

void SliceScheduler::pass()
{
    // Cleared before any step runs, otherwise schedule() would return early and the jobs left over
    // would get no further pass.
    m_scheduled = false;
    ++m_passes;
    const qint64 start = m_time.clock->monotonicMs();
    bool stepped = false;
    while (!m_jobs.empty()) {
        Job &job = m_jobs.front();
        if (job.context.isNull()) {
            m_jobs.pop_front();
            continue;
        }
        // At least one step a pass, so a slow step cannot stall the queue.
        if (stepped && m_time.clock->monotonicMs() - start >= job.budgetMs) {
            // Time counts from the start of the pass: with a 12 ms budget and 5 ms steps, the
            // checks see 5, 10 and 15, so three steps run before this point.
            schedule(true);
            return;
        }
        // The step may post more jobs; keep the one running out of reach.
        Step step = job.step;
        const QPointer<QObject> context = job.context;
        const qint64 budget = job.budgetMs;
        m_jobs.pop_front();
        const bool more = step();
        stepped = true;
        // An unfinished job returns to the front, ahead of jobs its step posted. The context is
        // tested again because the step may have destroyed it.
        if (more && context)
            m_jobs.push_front(Job{context, std::move(step), budget});
    }
}

const Provider<std::shared_ptr<SliceScheduler>> sliceSchedulerProvider(
    u"sliceSchedulerProvider"_s,
    [](Ref &ref) { return std::make_shared<SliceScheduler>(ref.watch(clockProvider)); },
    KeepAlive);

} // namespace korvo
