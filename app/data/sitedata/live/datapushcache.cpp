/*
 * Holds one entry per cache key, stamped by the injected clock as it is stored; isCurrent later
 * judges that stamp against the feed's first drop and the caller's age limit.
 */
#include "data/sitedata/live/datapushcache.h"

namespace korvo {

DataPushCache::DataPushCache(std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock))
{
}

bool DataPushCache::store(const QString &cacheKey, QList<DataFrame> frames, qint64 seq)
{
    const auto held = m_entries.constFind(cacheKey);
    if (held != m_entries.cend() && held->seq > seq)
        return false;
    const QDateTime now = m_clock->nowUtc();
    // A push with an equal seq also gets a new stamp, so its age starts again from zero.
    m_entries.insert(cacheKey, DataPushEntry{std::move(frames), now.toLocalTime(), seq});
    return true;
}

std::optional<DataPushEntry> DataPushCache::entry(const QString &cacheKey) const
{
    const auto held = m_entries.constFind(cacheKey);
    if (held == m_entries.cend())
        return std::nullopt;
    return *held;
}

void DataPushCache::remove(const QString &cacheKey) { m_entries.remove(cacheKey); }

void DataPushCache::clear()
{
    m_entries.clear();
    m_feedDownSince.reset();
}

void DataPushCache::feedDown(const QDateTime &at)
{
    if (!m_feedDownSince)
        m_feedDownSince = at;
}

bool DataPushCache::isCurrent(const DataPushEntry &entry, const QDateTime &now, qint64 maxAgeMs) const
{
    // An entry stamped at the very instant of the drop already counts as stale; one stored later
    // passes this test.
    if (m_feedDownSince && entry.pushedAt <= *m_feedDownSince)
        return false;
    return entry.pushedAt.msecsTo(now) <= maxAgeMs;
}

} // namespace korvo
