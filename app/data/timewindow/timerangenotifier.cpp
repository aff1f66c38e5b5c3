#include "data/timewindow/timerangenotifier.h"

#include "core/kernel/clockprovider.h"
#include "data/timewindow/liveedgetick.h"
#include "data/timewindow/windowedloads.h"

#include <QTimeZone>

#include <algorithm>

namespace korvo {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
constexpr std::chrono::milliseconds defaultLength = 24h;
constexpr qint64 minimumSlideMs = 60'000;
constexpr qint64 liveEdgeMs = 5'000;

// A local time as the same instant and wall-clock time in the system's zone.
// Every query reads the window's ends as epoch milliseconds, and a local
// QDateTime gets them from mktime, which looks at the zone file again on
// each call (glibc without TZ); a time in a named zone converts with the
// zone's rules that Qt has already read. Like a local time it is not UTC, so
// the window equals one of the same local times.
QDateTime inSystemZone(const QDateTime &time)
{
    if (time.timeSpec() != Qt::LocalTime || !time.isValid())
        return time;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return time;
    return QDateTime::fromMSecsSinceEpoch(time.toMSecsSinceEpoch(), zone);
}
} // namespace

const Provider<std::function<QDateTime()>> timeRangeClockProvider(
    u"timeRangeClockProvider"_s,
    [](Ref &ref) -> std::function<QDateTime()> {
        return [clock = ref.watch(clockProvider).clock] { return clock->nowUtc().toLocalTime(); };
    },
    KeepAlive);

TimeRange TimeRangeNotifier::build()
{
    m_relative = defaultLength;
    return windowEndingNow(defaultLength);
}

void TimeRangeNotifier::setRelative(std::chrono::milliseconds duration)
{
    if (!mounted())
        return;
    m_relative = duration;
    setState(windowEndingNow(duration));
}

void TimeRangeNotifier::slideIfDue()
{
    if (!mounted() || !m_relative)
        return;
    const TimeRange &current = state();
    if (current.to.msecsTo(now()) >= windowRefreshMs(current))
        moveToNow();
}

qint64 windowRefreshMs(const TimeRange &window)
{
    return std::max(window.intervalMs(), minimumSlideMs);
}

void TimeRangeNotifier::advanceLiveEdge()
{
    if (!mounted() || !m_relative)
        return;
    if (!ref().read(windowedLoadsProvider)->allSettled())
        return;
    if (state().to.msecsTo(now()) >= liveEdgeMs)
        moveToNow();
}

QDateTime TimeRangeNotifier::now() const { return ref().read(timeRangeClockProvider)(); }

TimeRange TimeRangeNotifier::windowEndingNow(std::chrono::milliseconds duration) const
{
    const QDateTime end = inSystemZone(now());
    return TimeRange{end.addMSecs(-duration.count()), end, std::nullopt};
}

void TimeRangeNotifier::moveToNow()
{
    setState(windowEndingNow(*m_relative));
    ref().read(liveEdgeTickProvider.notifier()).bump();
}

} // namespace korvo
