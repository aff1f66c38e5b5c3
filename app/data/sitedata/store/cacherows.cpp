/*
 * Describes the two cache tables and turns their row values into text, JSON and hashes, and back
 * from JSON. The companions are checked here before korvodatabase.cpp writes them: an absent
 * column that must be given, or an invalid fetch time, throws. Times have two scales: JSON carries
 * epoch milliseconds, the database columns whole seconds, so a row read back from the database has
 * lost its milliseconds.
 */
#include "data/sitedata/store/cacherows.h"

#include "data/sitedata/store/korvodatabaseerror.h"

#include <QHashFunctions>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

QString rowTimeText(const QDateTime &time) { return time.toString(Qt::ISODateWithMs); }

QJsonValue rowTimeJson(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(double(time.toMSecsSinceEpoch())) : QJsonValue();
}

// Anything but a number, a missing key included, gives an invalid date-time. The result is in
// local time, yet equals a UTC original, since QDateTime compares instants.
QDateTime rowTimeFromJson(const QJsonValue &value)
{
    return value.isDouble() ? QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble())) : QDateTime();
}

[[noreturn]] void missingColumn(const CacheTableDescription &table, const QString &column)
{
    throw KorvoDatabaseError(u"%1.%2 must be given"_s.arg(table.name, column));
}

void checkTime(const CacheTableDescription &table, const std::optional<QDateTime> &time)
{
    // Absence is ruled out first, as the next check dereferences the optional.
    if (!time)
        missingColumn(table, u"fetched_at"_s);
    if (!time->isValid())
        throw KorvoDatabaseError(u"%1.fetched_at must be a valid date-time"_s.arg(table.name));
}

} // namespace

const CacheTableDescription &dashboardCacheTable()
{
    // Built on the first call, then shared. The columns stand in the order of the CREATE TABLE
    // text in korvodatabase.cpp, so the two must change together.
    static const CacheTableDescription table{u"dashboard_cache"_s,
                                             {u"uid"_s, u"client_id"_s, u"json_blob"_s, u"fetched_at"_s, u"etag"_s},
                                             {u"uid"_s, u"client_id"_s},
                                             u"excluded"_s};
    return table;
}

const CacheTableDescription &queryCacheTable()
{
    static const CacheTableDescription table{u"query_cache"_s,
                                             {u"cache_key"_s, u"response_blob"_s, u"fetched_at"_s, u"ttl_seconds"_s},
                                             {u"cache_key"_s},
                                             u"excluded"_s};
    return table;
}

QString DashboardCacheData::toString() const
{
    // One call with five arguments fills the places in a single pass, so a "%4" inside the JSON
    // text stays as it is; chained calls would replace it.
    return u"DashboardCacheData(uid: %1, clientId: %2, jsonBlob: %3, fetchedAt: %4, etag: %5)"_s.arg(
        uid, clientId, jsonBlob, rowTimeText(fetchedAt), etag ? *etag : u"null"_s);
}

QJsonObject DashboardCacheData::toJson() const
{
    return QJsonObject{{u"uid"_s, uid},
                       {u"clientId"_s, clientId},
                       {u"jsonBlob"_s, jsonBlob},
                       {u"fetchedAt"_s, rowTimeJson(fetchedAt)},
                       {u"etag"_s, etag ? QJsonValue(*etag) : QJsonValue()}};
}

DashboardCacheData DashboardCacheData::fromJson(const QJsonObject &json)
{
    const QJsonValue etag = json.value(u"etag"_s);
    return DashboardCacheData{json.value(u"uid"_s).toString(), json.value(u"clientId"_s).toString(),
                              json.value(u"jsonBlob"_s).toString(), rowTimeFromJson(json.value(u"fetchedAt"_s)),
                              etag.isString() ? std::optional(etag.toString()) : std::nullopt};
}

size_t qHash(const DashboardCacheData &row, size_t seed) noexcept
{
    // has_value() is hashed too, which keeps an absent etag apart from an empty one, as operator==
    // does.
    return qHashMulti(seed, row.uid, row.clientId, row.jsonBlob, row.fetchedAt, row.etag.has_value(),
                      row.etag.value_or(QString()));
}

QString QueryCacheData::toString() const
{
    return u"QueryCacheData(cacheKey: %1, responseBlob: %2, fetchedAt: %3, ttlSeconds: %4)"_s.arg(
        cacheKey, responseBlob, rowTimeText(fetchedAt), QString::number(ttlSeconds));
}

QJsonObject QueryCacheData::toJson() const
{
    return QJsonObject{{u"cacheKey"_s, cacheKey},
                       {u"responseBlob"_s, responseBlob},
                       {u"fetchedAt"_s, rowTimeJson(fetchedAt)},
                       {u"ttlSeconds"_s, double(ttlSeconds)}};
}

QueryCacheData QueryCacheData::fromJson(const QJsonObject &json)
{
    // A lifetime that is missing or not a number, such as the string "60", becomes 300; a fraction
    // is cut off, 4.9 to 4.
    return QueryCacheData{json.value(u"cacheKey"_s).toString(), json.value(u"responseBlob"_s).toString(),
                          rowTimeFromJson(json.value(u"fetchedAt"_s)),
                          qint64(json.value(u"ttlSeconds"_s).toDouble(300))};
}

size_t qHash(const QueryCacheData &row, size_t seed) noexcept
{
    return qHashMulti(seed, row.cacheKey, row.responseBlob, row.fetchedAt, row.ttlSeconds);
}

void DashboardCacheCompanion::checkForInsert() const
{
    const auto &table = dashboardCacheTable();
    if (!uid)
        missingColumn(table, u"uid"_s);
    if (!clientId)
        missingColumn(table, u"client_id"_s);
    if (!jsonBlob)
        missingColumn(table, u"json_blob"_s);
    checkTime(table, fetchedAt);
}

void QueryCacheCompanion::checkForInsert() const
{
    const auto &table = queryCacheTable();
    if (!cacheKey)
        missingColumn(table, u"cache_key"_s);
    if (!responseBlob)
        missingColumn(table, u"response_blob"_s);
    // ttlSeconds goes unchecked because its column has a default to fall back on.
    checkTime(table, fetchedAt);
}

qint64 cacheSecondsOf(const QDateTime &time)
{
    // Plain division rounds towards zero: -1500 ms would give -1. Here (1500 + 999) / 1000 is 2,
    // so the result is -2, while -1000 ms stays -1 and 1999 ms gives 1.
    const qint64 ms = time.toMSecsSinceEpoch();
    // Rounded down, also before 1970.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

QDateTime cacheTimeOf(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }

} // namespace korvo
