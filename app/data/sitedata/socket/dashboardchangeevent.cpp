/*
 * Turns the JSON object of a dashboard change notice into a DashboardChangeEvent and gives events
 * and actions their text forms. fromJson takes each mandatory value through changeRequired, which
 * settles presence, and then through changeText or changeNumber, which settles type; range checks
 * follow before a number becomes an integer. The first failed check throws
 * DashboardChangeFormatError, so a caller gets a complete event or none.
 */
#include "data/sitedata/socket/dashboardchangeevent.h"

#include <QTimeZone>

#include <cmath>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// The largest time a date-time holds: 100,000,000 days either side of 1970.
constexpr double changeMaxEpochMs = 8.64e15;

QJsonValue changeRequired(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    // An explicit null counts as missing, just like an absent key.
    if (value.isUndefined() || value.isNull())
        throw DashboardChangeFormatError(u"dashboard change without \"%1\""_s.arg(key));
    return value;
}

QString changeText(const QJsonValue &value, const QString &key)
{
    if (!value.isString())
        throw DashboardChangeFormatError(u"dashboard change \"%1\" is not a text"_s.arg(key));
    return value.toString();
}

double changeNumber(const QJsonValue &value, const QString &key)
{
    if (!value.isDouble())
        throw DashboardChangeFormatError(u"dashboard change \"%1\" is not a number"_s.arg(key));
    // The fraction is cut towards zero: 3.7 gives 3 and -3.7 gives -3.
    return std::trunc(value.toDouble());
}

} // namespace

DashboardChangeAction dashboardChangeActionFromWire(const QString &text)
{
    if (text == u"added"_s)
        return DashboardChangeAction::added;
    if (text == u"updated"_s)
        return DashboardChangeAction::updated;
    if (text == u"removed"_s)
        return DashboardChangeAction::removed;
    throw DashboardChangeFormatError(u"unknown dashboard change action: "_s + text);
}

QString dashboardChangeActionName(DashboardChangeAction action)
{
    switch (action) {
    case DashboardChangeAction::added:
        return u"added"_s;
    case DashboardChangeAction::updated:
        return u"updated"_s;
    case DashboardChangeAction::removed:
        return u"removed"_s;
    }
    // Reached only by a value outside the three enumerators, which gets a null string.
    return {};
}

QString toString(DashboardChangeAction action)
{
    return u"DashboardChangeAction."_s + dashboardChangeActionName(action);
}

DashboardChangeEvent DashboardChangeEvent::fromJson(const QJsonObject &json)
{
    DashboardChangeEvent event;
    event.action = dashboardChangeActionFromWire(changeText(changeRequired(json, u"action"_s), u"action"_s));
    event.dashboardUid = changeText(changeRequired(json, u"dashboardUid"_s), u"dashboardUid"_s);
    const double version = changeNumber(changeRequired(json, u"version"_s), u"version"_s);
    // A qint64 ends near 9.223e18 and casting a larger double is undefined, so the check has to
    // come before the cast.
    if (std::abs(version) > 9.2e18)
        throw DashboardChangeFormatError(u"dashboard change version out of range"_s);
    event.version = static_cast<qint64>(version);
    const double timestamp = changeNumber(changeRequired(json, u"timestamp"_s), u"timestamp"_s);
    if (std::abs(timestamp) > changeMaxEpochMs)
        throw DashboardChangeFormatError(u"dashboard change timestamp out of range"_s);
    event.timestamp = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(timestamp), Qt::UTC);
    // The title is the one optional key: absent or null leaves it a null string, but a present
    // value of another type still throws.
    const QJsonValue title = json.value(u"title"_s);
    if (!title.isUndefined() && !title.isNull())
        event.title = changeText(title, u"title"_s);
    return event;
}

QString DashboardChangeEvent::toString() const
{
    return u"DashboardChangeEvent(%1, %2, v%3)"_s.arg(dashboardChangeActionName(action), dashboardUid).arg(version);
}

} // namespace korvo
