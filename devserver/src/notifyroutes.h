#pragma once
// The signed-in user's notify area on the dev backend, per demo site
// ("/me/notify/<site>", the site and method ids each one encoded segment):
// - GET: the setup ({clientId, unknown: false, asOf, linked, reachable,
//   pushEnabled, channels, methods, limits});
// - POST /methods {channel, label, value}: adds an unverified method and
//   sends it a code (201 {id, verificationSent, cooldownEndsAt});
// - POST /methods/<id>/verify {code}, POST /methods/<id>/resend,
//   PUT /methods/<id>/rules {afterMinutes, acknowledgeSilent},
//   PATCH /methods/<id> {label} or {statusUpdates}, DELETE /methods/<id>;
// - POST and DELETE /push: push to the app on or off ({method}).
// Each user starts with a verified mobile number, an unverified e-mail
// address, push on at north-basin and off at south-works, and at
// north-basin the control room's pager, which the site manages. The backend
// texts and mails nothing: it prints each code ("notify code for <site>
// <display>: <code>"). A code lives 10 minutes and takes 3 wrong tries; a new
// one can be sent 60 s after the last. Failures answer
// {"detail": {"code", "message", ...}}.

#include <QDateTime>
#include <QHttpServer>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace korvo::dev {

class IdentityServer;

class NotifyRoutes {
public:
    using LinePrinter = std::function<void(const QString &line)>;
    using Now = std::function<QDateTime()>;

    // `identity` must outlive the server's routes.
    NotifyRoutes(QHttpServer &server, IdentityServer &identity, LinePrinter print, Now now = {});

    // The code last sent to a user's method, if one is pending (for tests).
    [[nodiscard]] std::optional<QString> pendingCode(const QString &email, const QString &site,
                                                     const QString &methodId) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace korvo::dev
