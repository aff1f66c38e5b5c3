#pragma once
// View-as: a staff member using the app as another user. While a session is
// active every backend and site request names the viewed user.

#include "core/kernel/providers.h"
#include "domain/entities/site.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class FlClaims;

struct ActingAs {
    QString username;
    QString displayName;
    // The viewed user's claims; none until they are known.
    std::shared_ptr<const FlClaims> claims;
    // Whether writes are allowed while viewing.
    bool actionsAllowed = false;
    // The viewed user's sites, in the backend's order.
    QList<Site> clients;

    bool operator==(const ActingAs &other) const = default;
};

// Why the last view-as session ended.
enum class ActingAsEndCause { stopped, expired, signedOut };

class ActingAsNotifier : public Notifier<std::optional<ActingAs>> {
public:
    std::optional<ActingAs> build() override { return std::nullopt; }
    // Starts (or replaces) the view-as session.
    void adopt(ActingAs session);
    // The same session with a new answer of the backend (actions turned on
    // or off): nothing that belongs to "me" is let go. Nothing without a
    // session.
    void update(ActingAs session);
    // Asks the backend to start viewing as `username` (the reason recorded
    // when given and not blank) and adopts the session it answers with.
    // Failures propagate and leave the state as it was.
    QCoro::Task<> start(QString username, std::optional<QString> reason);
    // Ends an active session locally because the server says it expired;
    // does nothing without one.
    void expire();
    // Ends the session by the user's choice.
    void stop();
    // Why the last session ended; set before listeners hear of the end.
    [[nodiscard]] ActingAsEndCause lastEndCause() const { return m_lastEndCause; }

private:
    // Another person is "me" now: the site chosen for the last one is let
    // go, and the choice falls back to the stored or first site of the new
    // one's list.
    void identityChanged();

    ActingAsEndCause m_lastEndCause = ActingAsEndCause::stopped;
};

inline const NotifierProvider<ActingAsNotifier> actingAsProvider(QStringLiteral("actingAsProvider"), KeepAlive);

inline const Provider<bool> isActingProvider(QStringLiteral("isActingProvider"),
                                             [](Ref &ref) { return ref.watch(actingAsProvider).has_value(); });

} // namespace korvo
