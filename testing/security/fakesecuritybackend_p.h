#pragma once
// Inside FakeSecurityBackend: the challenge records, the one-time codes and
// the route handlers, shared by its two source files.

#include "security/fakesecuritybackend.h"

#include <QHash>
#include <QStringList>

#include <map>

namespace korvo::testing {

// A six-digit code with its tries; a new send replaces the code, not the tries.
struct FakeOneTimeCode {
    QString code;
    QString rung;
    QString masked;
    int attemptsLeft = FakeSecurityBackend::codeAttempts;
    std::optional<QDateTime> expiresAt;
    QHash<QString, QDateTime> lastSent;  // by rung, for the resend wait
};

struct FakeChallenge {
    QString id;
    QString status = QStringLiteral("pending");  // pending, verified, denied, consumed
    QDateTime expiresAt;
    std::optional<QDateTime> verifiedAt;
    std::optional<QString> verifiedRung;
    std::optional<FakeCommandRequest> command;  // none: a security challenge
    QString requesterId;
    QString requesterLabel;
    QString requesterPlatform;
    QString requesterIp;
    // The rungs as offered when the challenge opened.
    QJsonArray pushDevices;
    std::optional<QString> smsMasked;  // set when texted codes are offered
    QString emailMasked;
    std::optional<QJsonObject> passkeyOptions;
    FakeOneTimeCode code;
};

struct FakeRequest {
    QByteArray method;
    QStringList args;  // the decoded segments that the route's "*" matched
    QJsonObject body;
    QString deviceId;  // X-Device-Id
    QString stepUp;    // X-Step-Up
};

class FakeSecurityBackend::Impl {
public:
    Impl(FakeSecurityUser user, Clock &clock);

    FakeSecurityReply dispatch(const QByteArray &method, const QStringList &segments, FakeRequest request);
    [[nodiscard]] QDateTime now() const { return m_clock.nowUtc(); }
    void event(const QString &line) const;
    void claimCaller(const QString &deviceId);

    // /me/security
    FakeSecurityReply overview(const FakeRequest &r);
    FakeSecurityReply phoneVerifySend(const FakeRequest &r);
    FakeSecurityReply phoneVerify(const FakeRequest &r);
    FakeSecurityReply passkeyLogin(const FakeRequest &r);
    FakeSecurityReply passkeyOptions(const FakeRequest &r);
    FakeSecurityReply addPasskey(const FakeRequest &r);
    FakeSecurityReply renamePasskey(const FakeRequest &r);
    FakeSecurityReply deletePasskey(const FakeRequest &r);
    FakeSecurityReply securityChallenge(const FakeRequest &r);
    // The answer that opens a challenge: its id, expiry, rungs and any run.
    [[nodiscard]] QJsonObject challengeAnswer(const FakeChallenge &challenge) const;
    FakeSecurityReply allowApprover(const FakeRequest &r);
    FakeSecurityReply removeApprover(const FakeRequest &r);

    // /stepup/<id>
    FakeSecurityReply info(const FakeRequest &r);
    FakeSecurityReply status(const FakeRequest &r);
    FakeSecurityReply push(const FakeRequest &r);
    FakeSecurityReply codeSend(const FakeRequest &r);
    FakeSecurityReply codeVerify(const FakeRequest &r);
    FakeSecurityReply passkey(const FakeRequest &r);
    FakeSecurityReply deny(const FakeRequest &r);

    FakeChallenge &open(std::optional<FakeCommandRequest> command, const QString &requesterId);
    [[nodiscard]] QString statusOf(const FakeChallenge &challenge) const;
    // The challenge of the request's first argument when it can still be
    // completed; else the refusal to answer.
    FakeChallenge *pendingOr(const FakeRequest &r, FakeSecurityReply &refusal);
    // True when `id` names a verified, unspent security challenge still
    // within its use; spends it when `spend` is set.
    bool stepUpHolds(const QString &id, bool spend, const QString &what);
    void verify(FakeChallenge &challenge, const QString &rung);

    // Sends a code of `rung` to `masked` unless the resend wait runs; the
    // refusal otherwise.
    std::optional<FakeSecurityReply> sendCode(FakeOneTimeCode &code, const QString &challengeId, const QString &rung,
                                              const QString &masked);
    // Checks `typed`: none when it is right (the code is then used up), else
    // the refusal; a wrong code costs a try.
    std::optional<FakeSecurityReply> checkCode(FakeOneTimeCode &code, const QString &typed, const QString &what);

    FakeSecurityUser m_user;
    Clock &m_clock;
    CodeSink m_codeSink;
    EventSink m_eventSink;
    std::map<QString, FakeChallenge> m_challenges;
    std::map<QString, QDateTime> m_registrations;  // passkey registration id -> expiry
    FakeOneTimeCode m_phoneCode;
};

// {"code", "detail"} with `extra` merged in.
[[nodiscard]] FakeSecurityReply fakeRefusal(int status, const QString &code, const QString &detail,
                                            const QJsonObject &extra = {});
[[nodiscard]] FakeSecurityReply fakeNoContent();

} // namespace korvo::testing
