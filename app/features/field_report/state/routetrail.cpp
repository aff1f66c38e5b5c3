/*
 * Keeps a short in-memory list of visited locations, each with its arrival time, and blanks secret
 * query values before anything is stored. A router hook feeds the list through record(), which
 * strips first, then drops repeats, then trims to the limit. The current route and the time spent
 * on it are both read from the newest entry.
 */
#include "features/field_report/state/routetrail.h"

#include "core/kernel/clock.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

bool isSecretName(const QString &encodedName)
{
    // Names are compared decoded, trimmed and without regard to case, so "%74oken" and "+Token"
    // both count as "token". The plus signs are replaced before percent-decoding; afterwards a
    // real plus written as "%2B" would be turned into a space too.
    static const QStringList names = {u"code"_s, u"password"_s, u"token"_s, u"invite"_s, u"reset"_s, u"secret"_s};
    QByteArray raw = encodedName.toUtf8();
    raw.replace('+', ' ');
    const QString name = QUrl::fromPercentEncoding(raw).trimmed();
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

RouteTrail::RouteTrail(const Clock &clock)
    : m_clock(&clock)
{
}

qint64 RouteTrail::nowMs() const
{
    return m_clock->nowUtc().toMSecsSinceEpoch();
}

void RouteTrail::record(const QString &location)
{
    if (location.isEmpty())
        return;
    // Stripping comes before the comparison, so "/reset?code=1" followed by "/reset?code=2" is one
    // entry, "/reset?code=", with the first arrival time.
    const QString route = stripSecretQueryValues(location);
    if (!m_entries.isEmpty() && m_entries.last().route == route)
        return;
    m_entries.append(TrailEntry{route, nowMs()});
    while (m_entries.size() > limit)
        m_entries.removeFirst();
}

std::optional<QString> RouteTrail::currentRoute() const
{
    if (m_entries.isEmpty())
        return std::nullopt;
    return m_entries.last().route;
}

qint64 RouteTrail::secondsOnCurrentPage() const
{
    if (m_entries.isEmpty())
        return 0;
    // Division drops the fraction: 2999 ms gives 2. A clock set back since the arrival would give
    // a negative time, which becomes 0.
    return std::max<qint64>(0, (nowMs() - m_entries.last().atMs) / 1000);
}

QString stripSecretQueryValues(const QString &location)
{
    // The first '?' starts the query even after a '#', so "/#/join?token=x" is stripped as well. A
    // fragment that follows the query is put back unchanged.
    const qsizetype queryStart = location.indexOf(u'?');
    if (queryStart < 0)
        return location;
    qsizetype queryEnd = location.indexOf(u'#', queryStart);
    if (queryEnd < 0)
        queryEnd = location.size();

    QStringList pairs = location.mid(queryStart + 1, queryEnd - queryStart - 1).split(u'&');
    for (QString &pair : pairs) {
        const qsizetype equals = pair.indexOf(u'=');
        // Cutting just after the first '=' turns "token=a=b" into "token="; a pair without '=' has
        // no value and stays whole.
        if (equals >= 0 && isSecretName(pair.left(equals)))
            pair.truncate(equals + 1);
    }
    return location.left(queryStart + 1) + pairs.join(u'&') + location.mid(queryEnd);
}

std::function<void()> attachRouteTrail(const RouteSource &router, std::shared_ptr<RouteTrail> trail)
{
    auto recordNow = [location = router.location, trail]() {
        try {
            trail->record(location());
        } catch (...) {
            // A report then simply has one entry fewer.
        }
    };
    // Must run before the next line, which moves the callable away.
    recordNow();
    return router.listen(std::move(recordNow));
}

} // namespace korvo
