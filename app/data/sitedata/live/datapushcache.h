#pragma once
// The newest pushed frames of each query result, by cache key. The data live
// sync stores them; the panel data pipeline serves them in place of a query.
// Pushes never reach the offline cache.

#include "core/kernel/clock.h"
#include "data/sitedata/frames/dataframe.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

struct DataPushEntry {
    QList<DataFrame> frames;
    // Local time at which the entry was stored.
    QDateTime pushedAt;
    qint64 seq = 0;

    friend bool operator==(const DataPushEntry &, const DataPushEntry &) = default;
};

class DataPushCache {
public:
    explicit DataPushCache(std::shared_ptr<Clock> clock);

    // Stores the frames unless the entry held has a greater seq; an equal seq
    // replaces it. Returns whether they were stored.
    bool store(const QString &cacheKey, QList<DataFrame> frames, qint64 seq);
    [[nodiscard]] std::optional<DataPushEntry> entry(const QString &cacheKey) const;
    void remove(const QString &cacheKey);
    // Removes every entry and forgets that the feed went down.
    void clear();
    // The feed that brings the pushes went down at `at` (kept from its first
    // drop until clear): entries held from then on are no longer current.
    void feedDown(const QDateTime &at);
    [[nodiscard]] std::optional<QDateTime> feedDownSince() const { return m_feedDownSince; }
    // Whether `entry` is still current at `now`: it came while the feed was
    // up and is at most `maxAgeMs` old.
    [[nodiscard]] bool isCurrent(const DataPushEntry &entry, const QDateTime &now, qint64 maxAgeMs) const;
    [[nodiscard]] qsizetype size() const { return m_entries.size(); }

private:
    std::shared_ptr<Clock> m_clock;
    QHash<QString, DataPushEntry> m_entries;
    std::optional<QDateTime> m_feedDownSince;
};

} // namespace korvo
