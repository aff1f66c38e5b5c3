#pragma once
// A stateful stand-in for the backend's security settings (/me/security) and
// step-up challenges (/stepup/<id>) of one signed-in user. Transport-free:
// handle() takes one request and gives the answer. fakesecurityhttp.h serves
// it from a FakeHttpServer; the dev backend serves it behind its token check.
// Codes come from the system's secure random source and go to the code sink
// only (nothing texts or mails them). Time comes from the injected clock.

#include "core/kernel/clock.h"
#include "security/fakesecurityuser.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korvo::testing {

// A code that the backend would text or e-mail.
struct FakeSentCode {
    QString challengeId;  // empty for the mobile-number check
    QString rung;         // "sms" or "email"
    QString masked;       // where it went
    QString code;         // six digits
};

// A site command waiting for approval, as the command's challenge path raises it.
struct FakeCommandRequest {
    QString site;            // slug
    QString label;
    QString description;
    QJsonArray steps;
    QString runId;
    QString deviceId;        // the device that asked; it is not pushed to
    QString deviceLabel;
    QString platform;
    QString ipMasked;
};

struct FakeSecurityReply {
    int status = 200;
    std::optional<QJsonObject> body;  // none: an answer without a body
};

class FakeSecurityBackend {
public:
    using Headers = QMap<QByteArray, QByteArray>;  // names lower-cased
    using CodeSink = std::function<void(const FakeSentCode &)>;
    using EventSink = std::function<void(const QString &)>;

    static constexpr qint64 challengeLifetimeS = 300;
    // How long a verified challenge may vouch for its one guarded write.
    static constexpr qint64 stepUpUseS = 600;
    static constexpr qint64 resendCooldownS = 30;
    static constexpr qint64 phoneCodeLifetimeS = 600;
    static constexpr int codeAttempts = 5;

    // `clock` must outlive the fake.
    explicit FakeSecurityBackend(FakeSecurityUser user, Clock &clock = defaultClock());
    ~FakeSecurityBackend();
    FakeSecurityBackend(const FakeSecurityBackend &) = delete;
    FakeSecurityBackend &operator=(const FakeSecurityBackend &) = delete;

    // Whether the path lies under /me/security or /stepup.
    [[nodiscard]] static bool serves(const QString &rawPath);
    // `rawPath` as sent (query allowed); each segment is percent-decoded once.
    // Errors answer {"code", "detail"} plus "attempts_left" or "resend_after_s".
    [[nodiscard]] FakeSecurityReply handle(const QByteArray &method, const QString &rawPath, const Headers &headers,
                                           const QJsonObject &body);

    void setCodeSink(CodeSink sink);
    void setEventSink(EventSink sink);

    // The user's other device answers a pending challenge; false when the
    // challenge is unknown, expired or no longer pending.
    bool approvePending(const QString &challengeId);
    bool denyPending(const QString &challengeId);

    // Opens a pending command challenge; returns its id.
    QString createCommandChallenge(FakeCommandRequest request);
    // The same, answered as the backend answers a command's challenge
    // request: id, expiry, rungs and the run the verification starts.
    QJsonObject openCommandChallenge(FakeCommandRequest request);
    // "pending", "verified", "denied", "expired" or "consumed"; none when unknown.
    [[nodiscard]] std::optional<QString> challengeStatus(const QString &challengeId) const;

    [[nodiscard]] const FakeSecurityUser &user() const;
    [[nodiscard]] FakeSecurityUser &user();

    class Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace korvo::testing
