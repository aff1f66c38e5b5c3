#pragma once
// The dev backend's view-as sessions: one per super admin (by the subject of
// their ID token), each on one viewed person, started, changed and ended by
// the /admin/impersonate routes, and the recent list of each admin's starts.
// A session ends an hour after its start on the backend's clock; a session
// past its end counts as none and is dropped when it is next looked at.

#include "core/kernel/clock.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace korvo::dev {

class ViewAsSessions {
public:
    static constexpr qint64 lifetimeS = 3600;

    struct Session {
        // {username, email, name, enabled, claims, sites}: the viewed person.
        QJsonObject target;
        bool allowActions = false;
        QString reason;
        QDateTime startedAt;
        QDateTime expiresAt;

        [[nodiscard]] QString username() const { return target.value(QStringLiteral("username")).toString(); }
        // The impersonation state the routes answer.
        [[nodiscard]] QJsonObject state() const;
    };

    // `clock` must outlive this.
    explicit ViewAsSessions(Clock &clock);

    // Replaces any session of `actor` (a switch ends the earlier one) and
    // notes the start in the recent list.
    Session start(const QString &actor, const QJsonObject &target, const QString &reason);
    // The live session of `actor`; none when there is none or it has run out
    // (then it is dropped).
    [[nodiscard]] std::optional<Session> current(const QString &actor);
    // The live session of `actor` without dropping one that ran out.
    [[nodiscard]] std::optional<Session> live(const QString &actor) const;
    // Whether `actor` holds a session that has run out and not been dropped.
    [[nodiscard]] bool hasExpired(const QString &actor) const;
    // The changed session; none without a live one.
    std::optional<Session> setAllowActions(const QString &actor, bool allow);
    // Ends the session of `actor`; false when there was none.
    bool stop(const QString &actor);

    // {"recent": [{username, email, name, site, started_at, reason}]}, newest
    // first, a person started on twice listed twice.
    [[nodiscard]] QJsonObject recent(const QString &actor);

    [[nodiscard]] QDateTime now() const { return m_clock.nowUtc(); }

private:
    void seedRecent(const QString &actor);

    Clock &m_clock;
    QHash<QString, Session> m_sessions;
    QHash<QString, QJsonArray> m_recent;
};

} // namespace korvo::dev
