#include "features/auth/data/cognitouser.h"

#include "core/network/httpfailure.h"
#include "domain/entities/jwtpayload.h"
#include "features/auth/data/cognitoclient.h"
#include "features/auth/data/srpmath.h"

#include <QJsonValue>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

srp::BigNumber numberOf(const QJsonObject &parameters, const QString &key)
{
    try {
        return srp::BigNumber::fromHex(cognitoText(parameters, key).toLatin1());
    } catch (const std::invalid_argument &) {
        throw FormatError("The sign-in service sent an unreadable " + key.toStdString());
    }
}

} // namespace

CognitoUserPool::CognitoUserPool(QString poolId, QString clientId, QString endpoint, Clock &clock, TimerFactory &timers)
    : m_poolId(std::move(poolId))
    , m_clientId(std::move(clientId))
    , m_client(std::make_unique<CognitoClient>(std::move(endpoint), timers))
    , m_clock(clock)
{
}

CognitoUserPool::~CognitoUserPool() = default;

QString CognitoUserPool::poolName() const
{
    return m_poolId.section(u'_', 1);
}

qint64 CognitoUserSession::accessTokenExpiration() const
{
    if (accessToken.isEmpty())
        return 0;
    try {
        const QJsonValue exp = decodeJwtPayload(accessToken).value(u"exp"_s);
        // Only instants up to the end of year 9999 (what a date-time holds)
        // count; anything else is no expiry, which the session then refreshes.
        constexpr double latest = 253402300799.0;
        const double seconds = exp.isDouble() ? exp.toDouble() : 0;
        return seconds >= 0 && seconds <= latest ? static_cast<qint64>(seconds) : 0;
    } catch (const std::exception &) {
        return 0;
    }
}

CognitoUser::CognitoUser(std::shared_ptr<CognitoUserPool> pool, QString username)
    : m_pool(std::move(pool))
    , m_username(std::move(username))
{
}

QCoro::Task<CognitoAuthOutcome> CognitoUser::authenticateUser(QString password, std::optional<CancelToken> cancel)
{
    const auto self = shared_from_this();
    const std::shared_ptr<CognitoUserPool> pool = m_pool;
    const srp::SrpClientSession srp;
    m_challengeSession.clear();

    const QJsonObject start{
        {u"AuthFlow"_s, u"USER_SRP_AUTH"_s},
        {u"ClientId"_s, pool->clientId()},
        {u"AuthParameters"_s, QJsonObject{{u"USERNAME"_s, m_username}, {u"SRP_A"_s, QString::fromLatin1(srp.largeA().toHex())}}},
        {u"ClientMetadata"_s, QJsonObject()},
    };
    const QJsonObject challenge = co_await pool->client().request(u"InitiateAuth"_s, start, cancel);
    if (cognitoText(challenge, u"ChallengeName"_s) != u"PASSWORD_VERIFIER"_s)
        co_return outcomeOf(challenge);

    const QJsonObject parameters = challenge.value(u"ChallengeParameters"_s).toObject();
    const QString userId = cognitoText(parameters, u"USER_ID_FOR_SRP"_s);
    const QString secretBlock = cognitoText(parameters, u"SECRET_BLOCK"_s);
    if (userId.isEmpty() || secretBlock.isEmpty())
        throw FormatError("The sign-in service sent an incomplete password challenge");
    // From here on the pool knows the account by its SRP name.
    m_username = userId;

    const QByteArray key = srp.passwordAuthenticationKey(pool->poolName(), userId, password,
                                                         numberOf(parameters, u"SRP_B"_s), numberOf(parameters, u"SALT"_s));
    const QString timestamp = srp::claimTimestamp(pool->clock().nowUtc());
    const QByteArray signature = srp::passwordClaimSignature(key, pool->poolName(), userId,
                                                             QByteArray::fromBase64(secretBlock.toLatin1()), timestamp);
    QJsonObject answer{
        {u"ChallengeName"_s, u"PASSWORD_VERIFIER"_s},
        {u"ClientId"_s, pool->clientId()},
        {u"ChallengeResponses"_s, QJsonObject{
            {u"USERNAME"_s, userId},
            {u"PASSWORD_CLAIM_SECRET_BLOCK"_s, secretBlock},
            {u"TIMESTAMP"_s, timestamp},
            {u"PASSWORD_CLAIM_SIGNATURE"_s, QString::fromLatin1(signature)},
        }},
        {u"ClientMetadata"_s, QJsonObject()},
    };
    if (const QString session = cognitoText(challenge, u"Session"_s); !session.isEmpty())
        answer.insert(u"Session"_s, session);
    const QJsonObject result = co_await pool->client().request(u"RespondToAuthChallenge"_s, answer, cancel);
    co_return outcomeOf(result);
}

QCoro::Task<CognitoAuthOutcome> CognitoUser::completeNewPasswordChallenge(QString newPassword,
                                                                          std::optional<CancelToken> cancel)
{
    const auto self = shared_from_this();
    const std::shared_ptr<CognitoUserPool> pool = m_pool;
    const QJsonObject answer{
        {u"ChallengeName"_s, u"NEW_PASSWORD_REQUIRED"_s},
        {u"ClientId"_s, pool->clientId()},
        {u"ChallengeResponses"_s, QJsonObject{{u"NEW_PASSWORD"_s, newPassword}, {u"USERNAME"_s, m_username}}},
        {u"Session"_s, m_challengeSession},
        {u"ClientMetadata"_s, QJsonObject()},
    };
    // A refused password keeps the challenge open for another try.
    const QJsonObject result = co_await pool->client().request(u"RespondToAuthChallenge"_s, answer, cancel);
    co_return outcomeOf(result);
}

QCoro::Task<> CognitoUser::confirmPassword(QString code, QString newPassword, std::optional<CancelToken> cancel)
{
    const auto self = shared_from_this();
    const std::shared_ptr<CognitoUserPool> pool = m_pool;
    const QJsonObject params{
        {u"ClientId"_s, pool->clientId()},
        {u"Username"_s, m_username},
        {u"ConfirmationCode"_s, code},
        {u"Password"_s, newPassword},
    };
    co_await pool->client().request(u"ConfirmForgotPassword"_s, params, cancel);
}

QCoro::Task<std::optional<CognitoUserSession>> CognitoUser::refreshSession(QString refreshToken)
{
    const auto self = shared_from_this();
    const std::shared_ptr<CognitoUserPool> pool = m_pool;
    const QJsonObject params{
        {u"AuthFlow"_s, u"REFRESH_TOKEN_AUTH"_s},
        {u"ClientId"_s, pool->clientId()},
        {u"AuthParameters"_s, QJsonObject{{u"REFRESH_TOKEN"_s, refreshToken}}},
        {u"ClientMetadata"_s, QJsonObject()},
    };
    const QJsonObject result = co_await pool->client().request(u"InitiateAuth"_s, params);
    co_return outcomeOf(result).session;
}

CognitoAuthOutcome CognitoUser::outcomeOf(const QJsonObject &answer)
{
    CognitoAuthOutcome outcome;
    const QJsonValue result = answer.value(u"AuthenticationResult"_s);
    if (result.isObject()) {
        const QJsonObject tokens = result.toObject();
        outcome.session = CognitoUserSession{cognitoText(tokens, u"IdToken"_s), cognitoText(tokens, u"AccessToken"_s),
                                             cognitoText(tokens, u"RefreshToken"_s)};
        m_challengeSession.clear();
        return outcome;
    }
    if (cognitoText(answer, u"ChallengeName"_s) == u"NEW_PASSWORD_REQUIRED"_s) {
        m_challengeSession = cognitoText(answer, u"Session"_s);
        const QString userId = cognitoText(answer.value(u"ChallengeParameters"_s).toObject(), u"USER_ID_FOR_SRP"_s);
        if (!userId.isEmpty())
            m_username = userId;
        outcome.newPasswordRequired = true;
    }
    return outcome;
}

} // namespace korvo
