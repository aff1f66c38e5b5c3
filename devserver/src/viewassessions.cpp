/*
 * Keeps the view-as sessions and the lists of recent starts in two in-memory hashes, both keyed by
 * the acting admin. A start writes to both; changing or stopping a session leaves the recent list
 * alone. No timer ends a session: lookups compare the clock with its end, and current removes one
 * that has run out, while live and hasExpired only report and leave it in place.
 */
#include "viewassessions.h"

#include "demopeople.h"
#include "demosite.h"

namespace korvo::dev {
using namespace Qt::StringLiterals;

namespace {

// Whole seconds in UTC with a trailing "Z", whatever time zone the value came in.
QString sessionIso(const QDateTime &t) { return t.toUTC().toString(Qt::ISODate); }

constexpr qsizetype kRecentMax = 20;

QJsonObject recentEntry(const QJsonObject &target, const QDateTime &startedAt, const QString &reason)
{
    // One site stands for the entry: a person at both sites appears under the first in the record,
    // and one with no site gets null.
    const QJsonArray sites = target.value(u"sites"_s).toArray();
    // A target without a name gives an undefined value, which QJsonObject does not store, so the
    // entry then has no "name" key.
    QJsonObject entry{{u"username"_s, target.value(u"username"_s)},
                      {u"email"_s, target.value(u"email"_s)},
                      {u"name"_s, target.value(u"name"_s)},
                      {u"site"_s, sites.isEmpty() ? QJsonValue() : sites.first().toObject().value(u"name"_s)},
                      {u"started_at"_s, sessionIso(startedAt)},
                      {u"reason"_s, reason.isEmpty() ? QJsonValue() : QJsonValue(reason)}};
    return entry;
}

} // namespace

QJsonObject ViewAsSessions::Session::state() const
{
    return QJsonObject{{u"active"_s, true},
                       {u"target"_s, target},
                       {u"allow_actions"_s, allowActions},
                       {u"reason"_s, reason.isEmpty() ? QJsonValue() : QJsonValue(reason)},
                       {u"started_at"_s, sessionIso(startedAt)},
                       {u"expires_at"_s, sessionIso(expiresAt)}};
}

ViewAsSessions::ViewAsSessions(Clock &clock)
    : m_clock(clock)
{
}

ViewAsSessions::Session ViewAsSessions::start(const QString &actor, const QJsonObject &target, const QString &reason)
{
    // Has to run before m_recent[actor] below, which would create an empty list and so make
    // seedRecent skip this admin for good.
    seedRecent(actor);
    Session session;
    session.target = target;
    session.reason = reason;
    session.startedAt = m_clock.nowUtc();
    // Counted from the stored start, not from a second clock reading, so the session lasts exactly
    // 3600 seconds.
    session.expiresAt = session.startedAt.addSecs(lifetimeS);
    m_sessions.insert(actor, session);
    QJsonArray &recent = m_recent[actor];
    recent.prepend(recentEntry(target, session.startedAt, reason));
    // New entries go in front, so cutting from the back drops the oldest. The three seeded ones
    // count too: an admin's 18th start makes 21 and is the first to push one out.
    while (recent.size() > kRecentMax)
        recent.removeLast();
    return session;
}

std::optional<ViewAsSessions::Session> ViewAsSessions::current(const QString &actor)
{
    const auto it = m_sessions.constFind(actor);
    if (it == m_sessions.cend())
        return std::nullopt;
    // The end itself is already outside: a session started at second 0 is live at 3599 and over at
    // 3600. live and hasExpired draw the same line.
    if (m_clock.nowUtc() >= it->expiresAt) {
        m_sessions.remove(actor);
        return std::nullopt;
    }
    return *it;
}

std::optional<ViewAsSessions::Session> ViewAsSessions::live(const QString &actor) const
{
    const auto it = m_sessions.constFind(actor);
    if (it == m_sessions.cend() || m_clock.nowUtc() >= it->expiresAt)
        return std::nullopt;
    return *it;
}

bool ViewAsSessions::hasExpired(const QString &actor) const
{
    const auto it = m_sessions.constFind(actor);
    return it != m_sessions.cend() && m_clock.nowUtc() >= it->expiresAt;
}

std::optional<ViewAsSessions::Session> ViewAsSessions::setAllowActions(const QString &actor, bool allow)
{
    // Drops an expired session and makes sure that the lookup below finds an entry; operator[]
    // would otherwise insert a blank session.
    if (!current(actor))
        return std::nullopt;
    Session &session = m_sessions[actor];
    session.allowActions = allow;
    return session;
}

// Also true for a session that had run out but was not dropped yet.
bool ViewAsSessions::stop(const QString &actor) { return m_sessions.remove(actor) > 0; }

QJsonObject ViewAsSessions::recent(const QString &actor)
{
    seedRecent(actor);
    return QJsonObject{{u"recent"_s, m_recent.value(actor)}};
}

// An admin's list starts with earlier sessions of the demo's past, so that
// the list has something to show before the first start.
void ViewAsSessions::seedRecent(const QString &actor)
{
    if (m_recent.contains(actor))
        return;
    const QDateTime now = m_clock.nowUtc();
    // Fills only the fields recentEntry reads; these records go into the list and do not become
    // sessions.
    const auto person = [](const QString &username, const QString &email, const QString &name, const char *site) {
        return QJsonObject{{u"username"_s, username},
                           {u"email"_s, email},
                           {u"name"_s, name},
                           {u"sites"_s, QJsonArray{QJsonObject{{u"slug"_s, QLatin1String(site)},
                                                               {u"name"_s, demoSiteName(QLatin1String(site))}}}}};
    };
    const QJsonObject otto = person(u"otto"_s, u"otto@north-basin.example"_s, u"Otto Kern"_s, northBasin);
    const QJsonObject nora = person(u"nora"_s, u"nora@south-works.example"_s, u"Nora Quinn"_s, southWorks);
    // Newest first, the order start keeps: 26 hours, 4 days and 6 days before the admin's first
    // start or first look at the list.
    m_recent.insert(actor, QJsonArray{recentEntry(otto, now.addSecs(-26 * 3600), u"Night shift says the alarm band is empty"_s),
                                      recentEntry(nora, now.addSecs(-4 * 86400), QString()),
                                      recentEntry(otto, now.addSecs(-6 * 86400), u"Checking his on-call view"_s)});
}

} // namespace korvo::dev
