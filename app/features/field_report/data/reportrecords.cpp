/*
 * Converts the trail and failure records to and from compact JSON and hashes them. Writing goes
 * through ObjectWriter in a fixed key order; reading uses the lenient reportjson rules, so a
 * missing or wrongly typed field takes its default instead of failing the record.
 */
#include "features/field_report/data/reportrecords.h"

#include "features/field_report/data/reportjson.h"

#include <QHash>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace rj = reportjson;

namespace {

// Holds a 64-bit JSON integer within int: 3000000000 becomes 2147483647, where a plain cast would
// give an unrelated negative number.
int heldToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QByteArray TrailEntry::toJson() const
{
    return rj::ObjectWriter().text(u"route", route).integer(u"atMs", atMs).text();
}

TrailEntry TrailEntry::fromJson(const QJsonObject &object)
{
    return TrailEntry{rj::textOrEmpty(object.value(u"route")), rj::integer(object.value(u"atMs")).value_or(0)};
}

QString TrailEntry::toString() const { return u"TrailEntry("_s + route + u", "_s + QString::number(atMs) + u')'; }

QByteArray RecentFailure::toJson() const
{
    rj::ObjectWriter out;
    out.text(u"method", method).text(u"url", url);
    // A missing status is written as null, unlike count, whose key is left out.
    out.integer(u"status", status ? std::optional<qint64>(*status) : std::nullopt);
    out.text(u"message", message);
    if (count > 1)
        out.integer(u"count", count);
    return out.integer(u"atMs", atMs).text();
}

RecentFailure RecentFailure::fromJson(const QJsonObject &object)
{
    RecentFailure out;
    out.method = rj::textOrEmpty(object.value(u"method"));
    out.url = rj::textOrEmpty(object.value(u"url"));
    if (const std::optional<qint64> status = rj::integer(object.value(u"status")))
        out.status = heldToInt(*status);
    out.message = rj::textOrNull(object.value(u"message"));
    // toJson leaves out a count of 1, so a missing one has to read as 1.
    out.count = heldToInt(rj::integer(object.value(u"count")).value_or(1));
    out.atMs = rj::integer(object.value(u"atMs")).value_or(0);
    return out;
}

size_t qHash(const TrailEntry &entry, size_t seed) noexcept { return qHashMulti(seed, entry.route, entry.atMs); }

size_t qHash(const RecentFailure &failure, size_t seed) noexcept
{
    // Hashes the fields that operator== compares, so equal records hash equally. The has_value
    // flags keep no status apart from -1, and no message apart from an empty one.
    return qHashMulti(seed, failure.method, failure.url, failure.status.value_or(-1), failure.status.has_value(),
                      failure.message.value_or(QString()), failure.message.has_value(), failure.count, failure.atMs);
}

} // namespace korvo
