#pragma once
// View-as: a super admin using the app as another user. The session lives on
// the backend; ActingAsNotifier mirrors it. While a session is active every
// backend and site request names the viewed user (X-Acting-As), except the
// signed-in user's own (actorOnlyOptions).

#include "core/kernel/clock.h"
#include "core/kernel/providers.h"
#include "domain/entities/site.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace korvo {

class FlClaims;

struct ActingAs {
    QString username; // the value of X-Acting-As; empty when the backend sent none
    QString email;
    std::optional<QString> name; // trimmed; none when absent, not text or blank
    bool enabled = true;         // false only for exactly false
    // The viewed user's role claims (never null once read from an answer).
    std::shared_ptr<const FlClaims> claims;
    QList<Site> clients; // the viewed user's sites, in the backend's order
    bool allowActions = false;
    QDateTime expiresAt; // UTC

    // The trimmed name when not empty, else the e-mail address.
    [[nodiscard]] QString displayName() const;
    // What is left at `now`; never negative.
    [[nodiscard]] std::chrono::milliseconds timeLeft(const QDateTime &now) const;
    // Whole seconds left divided by 60, rounded up; 0 when nothing is left.
    [[nodiscard]] int minutesLeft(const QDateTime &now) const;
    // "Super admin", "No role here", or the role at `slug`.
    [[nodiscard]] QString roleLabelAt(const std::optional<QString> &slug) const;

    // The session of an impersonation state; none unless "active" is exactly
    // true and "target" is an object.
    [[nodiscard]] static std::optional<ActingAs> fromState(const QJsonObject &state);

    bool operator==(const ActingAs &other) const;
};

// One earlier view-as target of the backend's recent list.
struct RecentTarget {
    QString username;
    QString email;
    std::optional<QString> name;
    std::optional<QString> site; // a site label the backend gives with the entry
    QDateTime startedAt;         // UTC; the epoch when it did not parse

    [[nodiscard]] QString displayName() const;
    [[nodiscard]] static RecentTarget fromJson(const QJsonObject &json);
    bool operator==(const RecentTarget &other) const = default;
};

// The recent targets of an answer: its "recent" array, elements that are not
// objects skipped; an empty list otherwise.
[[nodiscard]] QList<RecentTarget> readRecentTargets(const QJsonValue &body);

// An ISO-8601 date and time (local time without an offset) in UTC; the epoch
// for anything else.
[[nodiscard]] QDateTime parseActingInstant(const QJsonValue &value);

// Why the last view-as session ended.
enum class ActingStopCause { stopped, expired, signedOut };

class ActingAsNotifier : public Notifier<std::optional<ActingAs>> {
public:
    std::optional<ActingAs> build() override;

    // Asks the backend to start viewing as `username` and adopts the answer
    // (a switch when viewing someone else). Failures propagate and leave the
    // state as it was.
    QCoro::Task<> start(QString username, std::optional<QString> reason);
    // Adopts the backend's session when it still holds one: true then.
    QCoro::Task<bool> resume();
    // Turns writes on or off; the answer replaces the value while a session
    // is still active (the expiry and what belongs to "me" are kept).
    QCoro::Task<> setAllowActions(bool allow);
    // Ends the session here at once, then asks the backend to end it; a
    // failure of that request is only reported. Nothing without a session.
    QCoro::Task<> stop();
    // Ends an active session whose time ran out; nothing without one.
    void expire();

    // The same session with a new answer of the backend (actions turned on
    // or off): the expiry timer and what belongs to "me" are kept. Nothing
    // without a session.
    void update(ActingAs session);

    // Takes `session` as the active one: the expiry timer is armed and what
    // belongs to "me" is let go.
    void adopt(ActingAs session);

    // Why the last session of this run ended; none until one has ended.
    [[nodiscard]] std::optional<ActingStopCause> lastStopCause() const { return m_lastStopCause; }

private:
    void clear(ActingStopCause cause);
    void armTimer(const ActingAs &session);
    void armTimerFor(const QDateTime &expiresAt);
    void cancelTimer();

    std::optional<ActingStopCause> m_lastStopCause;
    std::shared_ptr<TimerHandle> m_expiry;
};

inline const NotifierProvider<ActingAsNotifier> actingAsProvider(QStringLiteral("actingAsProvider"), KeepAlive);

inline const Provider<bool> isActingProvider(QStringLiteral("isActingProvider"),
                                             [](Ref &ref) { return ref.watch(actingAsProvider).has_value(); },
                                             KeepAlive);

// Bumped on every start, switch, resume and end of a session. Every provider
// that holds data of "me" (own mutes, notification settings, team, on-call,
// devices, demo scenarios, own reports) watches it, so a change of person
// reads them again; a change of allowed actions does not bump it.
class IdentityGenerationNotifier : public Notifier<int> {
public:
    int build() override { return 0; }
    void bump() { setState(state() + 1); }
};
inline const NotifierProvider<IdentityGenerationNotifier> identityGenerationProvider(
    QStringLiteral("identityGenerationProvider"), KeepAlive);

// Lets go of what belongs to "me": bumps the identity generation and clears
// the chosen site, whose choice then falls back to the stored or first site
// of the new identity's list.
void resetIdentityKeyedProviders(const Ref &ref);

} // namespace korvo
