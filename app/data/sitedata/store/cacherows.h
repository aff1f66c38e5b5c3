#pragma once
// Row values of the offline cache's two tables, and the write values
// (companions) that carry each column as given or absent.

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// What a table looks like: its columns in order, its primary key, and the
// alias under which an upsert refers to the conflicting new row.
struct CacheTableDescription {
    QString name;
    QStringList columns;
    QStringList primaryKey;
    QString upsertAlias;
};
[[nodiscard]] const CacheTableDescription &dashboardCacheTable();
[[nodiscard]] const CacheTableDescription &queryCacheTable();

struct DashboardCacheData {
    QString uid;
    QString clientId;
    QString jsonBlob;
    QDateTime fetchedAt;
    std::optional<QString> etag;

    friend bool operator==(const DashboardCacheData &, const DashboardCacheData &) = default;
    // "DashboardCacheData(uid: …, clientId: …, jsonBlob: …, fetchedAt: …, etag: …)"
    [[nodiscard]] QString toString() const;
    // The time as epoch milliseconds.
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static DashboardCacheData fromJson(const QJsonObject &json);
};
[[nodiscard]] size_t qHash(const DashboardCacheData &row, size_t seed = 0) noexcept;

struct QueryCacheData {
    QString cacheKey;
    QString responseBlob;
    QDateTime fetchedAt;
    qint64 ttlSeconds = 300;

    friend bool operator==(const QueryCacheData &, const QueryCacheData &) = default;
    // "QueryCacheData(cacheKey: …, responseBlob: …, fetchedAt: …, ttlSeconds: …)"
    [[nodiscard]] QString toString() const;
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static QueryCacheData fromJson(const QJsonObject &json);
};
[[nodiscard]] size_t qHash(const QueryCacheData &row, size_t seed = 0) noexcept;

// Each member absent (nullopt) or given; a nullable column given as NULL is a
// given empty optional. The row id is never given.
struct DashboardCacheCompanion {
    std::optional<QString> uid;
    std::optional<QString> clientId;
    std::optional<QString> jsonBlob;
    std::optional<QDateTime> fetchedAt;
    std::optional<std::optional<QString>> etag;
    std::optional<qint64> rowid;

    // Throws KorvoDatabaseError naming the first not-null column that is
    // absent, or a given value that does not suit its column.
    void checkForInsert() const;
};

struct QueryCacheCompanion {
    std::optional<QString> cacheKey;
    std::optional<QString> responseBlob;
    std::optional<QDateTime> fetchedAt;
    std::optional<qint64> ttlSeconds; // absent: the column's default, 300
    std::optional<qint64> rowid;

    void checkForInsert() const;
};

// Date-time columns hold whole seconds since the epoch: the time rounded down
// on the way in, a local date-time on the way out.
[[nodiscard]] qint64 cacheSecondsOf(const QDateTime &time);
[[nodiscard]] QDateTime cacheTimeOf(qint64 seconds);

} // namespace korvo
