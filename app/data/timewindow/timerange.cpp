/*
 * Derives the query interval from the window's length and gives windows an equality and a hash
 * that agree. Both treat an end as an instant plus a UTC flag.
 */
#include "data/timewindow/timerange.h"

#include <algorithm>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 maxIntervalMs = 86'400'000;

bool isUtc(const QDateTime &time) { return time.timeSpec() == Qt::UTC; }

// QDateTime's own equality compares instants only, so 12:00 UTC would equal the same moment in
// local time.
bool sameEnd(const QDateTime &a, const QDateTime &b) { return a == b && isUtc(a) == isUtc(b); }

QString endText(const QDateTime &time)
{
    if (!time.isValid())
        return u"null"_s;
    return time.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s) + (isUtc(time) ? u"Z"_s : QString());
}

} // namespace

qint64 TimeRange::durationMs() const { return to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch(); }

qint64 TimeRange::intervalMs() const
{
    // An override is returned as it is, without the clamp below.
    if (intervalMsOverride)
        return *intervalMsOverride;
    const qint64 duration = durationMs();
    // The quotient is used as milliseconds: 24 h is 86,400,000 ms and gives 86,400. For 1,500 the
    // quotient 1 and rest 500 round to 2; zero or negative lengths end up at 1.
    qint64 seconds = duration / 1000;
    const qint64 rest = duration % 1000;
    if (rest >= 500)
        ++seconds;
    else if (rest <= -500)
        --seconds;
    return std::clamp<qint64>(seconds, 1, maxIntervalMs);
}

QString TimeRange::toString() const
{
    const QString override = intervalMsOverride ? QString::number(*intervalMsOverride) : u"null"_s;
    return u"TimeRange(from: %1, to: %2, intervalMsOverride: %3)"_s.arg(endText(from), endText(to), override);
}

bool operator==(const TimeRange &a, const TimeRange &b)
{
    return sameEnd(a.from, b.from) && sameEnd(a.to, b.to) && a.intervalMsOverride == b.intervalMsOverride;
}

size_t qHash(const TimeRange &range, size_t seed) noexcept
{
    // Hashes just what equality compares; the has_value part tells an absent override from one of
    // 0.
    return qHashMulti(seed, range.from.toMSecsSinceEpoch(), isUtc(range.from), range.to.toMSecsSinceEpoch(),
                      isUtc(range.to), range.intervalMsOverride.has_value(), range.intervalMsOverride.value_or(0));
}

} // namespace korvo
