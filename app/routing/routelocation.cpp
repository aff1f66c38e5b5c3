#include "routing/routelocation.h"

#include "routing/dashboardlocation.h"

#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo::routing {

namespace {

// All but A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX of the UTF-8 bytes.
QString segmentEncoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!*'()"));
}

// All but A-Z a-z 0-9 - . _ ~ as %XX; a space as "+".
QString queryValueEncoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, " ").replace(' ', '+'));
}

// "?k=v&…" with every character but A-Z a-z 0-9 - . _ ~ percent-encoded, so
// the value reads back the same whether "+" is taken as a space or not.
QString linkQuery(const QList<std::pair<QString, QString>> &query)
{
    QStringList pairs;
    for (const auto &[k, v] : query)
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v));
    return pairs.isEmpty() ? QString() : u'?' + pairs.join(u'&');
}

} // namespace

QString routeLocation(const RouteKey &key)
{
    switch (key.kind) {
    case RouteKey::Kind::commandCenter:
        return key.id.isEmpty() ? u"/"_s : u"/?commandRun="_s + queryValueEncoded(key.id);
    case RouteKey::Kind::approval:
        return u"/approve/"_s + segmentEncoded(key.id);
    case RouteKey::Kind::dashboardList:
        return u"/dashboards"_s;
    case RouteKey::Kind::dashboard:
        return drillLocation(key.id, key.panel);
    case RouteKey::Kind::alertList:
        return key.id.isEmpty() ? u"/alerts"_s : u"/alerts?alertId="_s + queryValueEncoded(key.id);
    case RouteKey::Kind::notificationSettings:
        return u"/settings/notifications"_s;
    case RouteKey::Kind::login:
        return u"/login"_s + linkQuery(key.query);
    case RouteKey::Kind::appLocation:
        return key.location;
    }
    return u"/"_s;
}

} // namespace korvo::routing
