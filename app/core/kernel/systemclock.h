#pragma once
// The real clock and timers: QDateTime for the wall clock, QElapsedTimer for
// monotonic time and QTimer on the calling thread's event loop.

#include "core/kernel/clock.h"

namespace korvo {

class SystemClock final : public Clock {
public:
    [[nodiscard]] QDateTime nowUtc() const override;
    [[nodiscard]] qint64 monotonicMs() const override;
};

class SystemTimerFactory final : public TimerFactory {
public:
    [[nodiscard]] TimerHandle singleShot(qint64 ms, std::function<void()> fn) override;
    [[nodiscard]] TimerHandle repeating(qint64 ms, std::function<void()> fn) override;
};

} // namespace korvo
