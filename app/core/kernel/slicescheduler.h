#pragma once
// Work too long for one frame runs a slice at a time. Each pass runs the
// queued jobs' steps, oldest job first, until the frame budget is spent
// (measured on the container's clock), then waits a frame on the container's
// timers before the next pass. The first pass runs on the next turn. One
// scheduler per container, so tests drive it with their virtual clock.

#include "core/kernel/clockprovider.h"
#include "core/kernel/provider.h"

#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

namespace korvo {

class SliceScheduler {
public:
    static constexpr qint64 defaultBudgetMs = 12;
    static constexpr qint64 defaultFrameMs = 16;

    // One step of a job: does a bounded piece of work and says whether more
    // is left. `true` asks to be called again.
    using Step = std::function<bool()>;

    explicit SliceScheduler(TimeServices time, qint64 budgetMs = defaultBudgetMs, qint64 frameMs = defaultFrameMs);
    ~SliceScheduler();
    SliceScheduler(const SliceScheduler &) = delete;
    SliceScheduler &operator=(const SliceScheduler &) = delete;

    // Queues a job behind the others. It is dropped, unfinished, once
    // `context` is destroyed. While it runs, the pass ends once `budgetMs`
    // (the scheduler's budget when not given) is spent.
    void post(QObject *context, Step step, qint64 budgetMs = 0);
    // Whether no job waits.
    [[nodiscard]] bool idle() const;
    [[nodiscard]] qint64 budgetMs() const { return m_budgetMs; }
    [[nodiscard]] qint64 frameMs() const { return m_frameMs; }
    // Counts the passes begun: a step that plans once a pass compares it.
    [[nodiscard]] quint64 passNumber() const { return m_passes; }

    // Jobs waiting in every scheduler of this thread (what a test waits out).
    [[nodiscard]] static int queuedEverywhere();

private:
    struct Job {
        QPointer<QObject> context;
        Step step;
        qint64 budgetMs = 0;
    };
    void schedule(bool nextFrame);
    void pass();

    TimeServices m_time;
    qint64 m_budgetMs;
    qint64 m_frameMs;
    std::deque<Job> m_jobs;
    TimerHandle m_frame;
    bool m_scheduled = false;
    quint64 m_passes = 0;
    // Lets a queued turn find out that the scheduler is gone.
    std::shared_ptr<SliceScheduler *> m_self = std::make_shared<SliceScheduler *>(this);
};

// The container's scheduler, on its clock provider; kept for the run.
extern const Provider<std::shared_ptr<SliceScheduler>> sliceSchedulerProvider;

} // namespace korvo
