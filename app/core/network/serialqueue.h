#pragma once
// Runs asynchronous jobs one at a time in arrival order: the queue of a
// queued interceptor step. A job holds its Turn while it runs; dropping the
// Turn lets the next one start, on the next turn of the event loop (never
// inside the teardown of the job that let go).

#include "core/kernel/future.h"

#include <QCoroTask>

#include <memory>

namespace korvo {

class SerialQueue {
public:
    class Turn {
    public:
        Turn() = default;
        Turn(Turn &&) noexcept = default;
        Turn &operator=(Turn &&) noexcept = default;
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn();

    private:
        friend class SerialQueue;
        std::unique_ptr<Promise<void>> m_done;
    };

    // Completes once every job that asked before has dropped its Turn.
    QCoro::Task<Turn> acquire();

private:
    Future<void> m_tail = Future<void>::ready();
};

} // namespace korvo
