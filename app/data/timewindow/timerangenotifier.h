#pragma once
// The shared dashboard window. It is relative (the last 24 h by default) and
// keeps up with the present: the app shell lets it slide every 15 s, and
// pushed data advances it early once nothing window-dependent is loading.

#include "core/kernel/providers.h"
#include "data/timewindow/timerange.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <optional>

namespace korvo {

// The current local time of the window; tests and previews replace it.
extern const Provider<std::function<QDateTime()>> timeRangeClockProvider;

// How old the window's end may get before the shell slides it: the larger of
// 60 s and the window's query interval. Data older than that is not live.
[[nodiscard]] qint64 windowRefreshMs(const TimeRange &window);

class TimeRangeNotifier : public Notifier<TimeRange> {
public:
    // The last 24 hours ending now.
    TimeRange build() override;
    // Remembers the length and sets a window of that length ending now; the
    // live-edge tick is not bumped.
    void setRelative(std::chrono::milliseconds duration);
    // Moves the window to end now once its end is at least the larger of 60 s
    // and its query interval old, and bumps the live-edge tick.
    void slideIfDue();
    // After pushed data: moves the window to end now once its end is 5 s old,
    // unless a window-dependent load is pending, and bumps the live-edge tick.
    void advanceLiveEdge();
    // The length of a relative window; none for a fixed one.
    [[nodiscard]] std::optional<std::chrono::milliseconds> relativeDuration() const { return m_relative; }

private:
    [[nodiscard]] QDateTime now() const;
    [[nodiscard]] TimeRange windowEndingNow(std::chrono::milliseconds duration) const;
    void moveToNow();

    std::optional<std::chrono::milliseconds> m_relative;
};

inline const NotifierProvider<TimeRangeNotifier> timeRangeProvider(QStringLiteral("timeRangeProvider"));

} // namespace korvo
