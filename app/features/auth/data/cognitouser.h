#pragma once
// The identity-provider client's pool and user handles. A user handle runs
// the exchanges of one account: SRP password sign-in (keeping a pending
// new-password challenge), the answer to that challenge, the confirmation of
// a forgotten password and, without a name, the refresh-token exchange.

#include "core/kernel/clock.h"
#include "core/network/canceltoken.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class CognitoClient;

class CognitoUserPool {
public:
    // `poolId`: "<region>_<name>". `clock` and `timers` must outlive the pool.
    CognitoUserPool(QString poolId, QString clientId, QString endpoint, Clock &clock, TimerFactory &timers);
    ~CognitoUserPool();

    [[nodiscard]] const QString &poolId() const { return m_poolId; }
    [[nodiscard]] const QString &clientId() const { return m_clientId; }
    // The part of the pool id after "_", which SRP hashes.
    [[nodiscard]] QString poolName() const;
    [[nodiscard]] CognitoClient &client() const { return *m_client; }
    [[nodiscard]] Clock &clock() const { return m_clock; }

private:
    QString m_poolId;
    QString m_clientId;
    std::unique_ptr<CognitoClient> m_client;
    Clock &m_clock;
};

// The tokens of a signed-in session; a text is empty when the answer lacked it.
struct CognitoUserSession {
    QString idToken;
    QString accessToken;
    QString refreshToken;
    // The access token's "exp" in seconds since the epoch; 0 without one.
    [[nodiscard]] qint64 accessTokenExpiration() const;
};

// What a sign-in step gave: a session, a demand for a new password, or
// neither (a challenge this client does not answer).
struct CognitoAuthOutcome {
    std::optional<CognitoUserSession> session;
    bool newPasswordRequired = false;
};

class CognitoUser : public std::enable_shared_from_this<CognitoUser> {
public:
    // `username` is the name signed in with; empty for a refresh.
    CognitoUser(std::shared_ptr<CognitoUserPool> pool, QString username);

    [[nodiscard]] const QString &username() const { return m_username; }
    [[nodiscard]] bool hasPendingChallenge() const { return !m_challengeSession.isEmpty(); }

    // SRP password sign-in. Failures: CognitoClientException, HttpFailure,
    // FormatError, std::runtime_error for a server value SRP must refuse.
    QCoro::Task<CognitoAuthOutcome> authenticateUser(QString password, std::optional<CancelToken> cancel = std::nullopt);
    // Answers the pending new-password challenge.
    QCoro::Task<CognitoAuthOutcome> completeNewPasswordChallenge(QString newPassword,
                                                                 std::optional<CancelToken> cancel = std::nullopt);
    QCoro::Task<> confirmPassword(QString code, QString newPassword, std::optional<CancelToken> cancel = std::nullopt);
    // Exchanges a refresh token; no session when the answer holds none.
    QCoro::Task<std::optional<CognitoUserSession>> refreshSession(QString refreshToken);

private:
    CognitoAuthOutcome outcomeOf(const QJsonObject &answer);

    std::shared_ptr<CognitoUserPool> m_pool;
    QString m_username;
    // The "Session" of a pending challenge.
    QString m_challengeSession;
};

} // namespace korvo
