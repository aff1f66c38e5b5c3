/*
 * Turns the JSON answer into a map that remembers its order. parseFleetStatus walks the entries,
 * two helpers convert the numbers, and insert keeps the slug list and the hash in step. Unusable
 * optional values mostly become none, while a shape error throws and discards the whole answer.
 */
#include "data/sites/sitehealth.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The widest instant the app represents: 100,000,000 days either side of the epoch.
constexpr double fleetMaxEpochMs = 8.64e15;

std::optional<qint64> fleetAlarmCount(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The fraction is dropped before the range check: 3.9 counts as 3.
    const double number = std::trunc(value.toDouble());
    // A count beyond 2^53 is no count a backend sends; taken as none.
    if (!std::isfinite(number) || std::fabs(number) > 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(number);
}

// Seconds, possibly fractional, become whole milliseconds: 12.3456 gives 12345. A missing or
// non-numeric value is none, but an out-of-range one throws, unlike a count.
std::optional<QDateTime> fleetInstant(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double ms = std::trunc(value.toDouble() * 1000.0);
    // Checked before the cast, because converting a double that does not fit qint64 is undefined.
    if (!std::isfinite(ms) || std::fabs(ms) > fleetMaxEpochMs)
        throw FleetStatusFormatError("fleet status: lastResolvedAt out of range");
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
}

} // namespace

void FleetStatus::insert(const QString &slug, const SiteHealth &health)
{
    // Asked before the hash is written; afterwards the slug would always be found and never reach
    // the ordered list.
    if (!m_health.contains(slug))
        m_slugs.append(slug);
    m_health.insert(slug, health);
}

std::optional<SiteHealth> FleetStatus::value(const QString &slug) const
{
    const auto found = m_health.constFind(slug);
    if (found == m_health.constEnd())
        return std::nullopt;
    return *found;
}

FleetStatus parseFleetStatus(const QJsonValue &body)
{
    FleetStatus status;
    if (body.isNull() || body.isUndefined())
        return status;
    if (!body.isObject())
        throw FleetStatusFormatError("fleet status: the answer is not an object");
    const QJsonValue sites = body.toObject().value(u"sites"_s);
    if (sites.isUndefined() || sites.isNull())
        return status;
    if (!sites.isArray())
        throw FleetStatusFormatError("fleet status: sites is not an array");
    for (const QJsonValue &element : sites.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        const QJsonValue clientId = entry.value(u"clientId"_s);
        // A missing clientId skips the entry, but an explicit null is present and not text, so it
        // throws below.
        if (clientId.isUndefined())
            continue;
        if (!clientId.isString())
            throw FleetStatusFormatError("fleet status: clientId is not text");
        status.insert(clientId.toString(), SiteHealth{fleetAlarmCount(entry.value(u"activeAlarms"_s)),
                                                      fleetInstant(entry.value(u"lastResolvedAt"_s))});
    }
    return status;
}

} // namespace korvo
