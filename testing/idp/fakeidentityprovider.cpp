/*
 * Each operation enters through `handle`, which logs it, parses the body and passes it to a
 * `State` method; a `Refusal` thrown at any depth below comes back there as a 400 answer. A
 * password sign-in takes two calls: `startSrp` parks its half of the exchange under a random
 * secret block, and `verifyPassword` takes it out again and recomputes the client's signature. An
 * account marked for a new password then gets a session instead of tokens, which `setNewPassword`
 * redeems. Sessions, refresh tokens and reset codes refer to accounts by username, so each use
 * looks the account up afresh.
 */
#include "idp/fakeidentityprovider.h"

#include "features/auth/data/srpmath.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

#include <optional>

namespace korvo::testing {
using namespace Qt::StringLiterals;
using srp::BigNumber;

namespace {

// A refusal, thrown inside the handlers and turned into a 400 answer.
struct Refusal {
    // Sent twice: as "__type" in the body and as `errorType` of the answer.
    QString type;
    QString message;
};

// Being [[noreturn]], it lets callers use a pointer right after its null check, and lets a
// dispatcher end in a refusal without a return value.
[[noreturn]] void refuse(const QString &type, const QString &message)
{
    throw Refusal{type, message};
}

// An absent key and a value that is not a string both read as empty, so the number 5 counts as no
// text.
QString textOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// An empty string is refused just like a missing key, so callers may rely on a non-empty result.
QString required(const QJsonObject &object, const QString &key)
{
    const QString value = textOf(object, key);
    if (value.isEmpty())
        refuse(u"InvalidParameterException"_s, u"Missing required parameter "_s + key);
    return value;
}

// Without padding and with "-" and "_" in place of "+" and "/", the result holds no "." and can be
// a JWT part.
QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// `bytes` counts the random bytes, not the characters: 32 bytes become 43 characters, 48 become
// 64.
QString randomText(int bytes)
{
    return QString::fromLatin1(base64Url(srp::randomBytes(bytes)));
}

// The pool's password policy: at least 8 characters with upper- and
// lower-case letters and a digit. Empty when the password passes.
QString policyFailure(const QString &password)
{
    // The checks stop at the first failure. "abcdefgh" is long enough and is refused for its
    // missing upper-case letter; the missing digit goes unmentioned.
    if (password.size() < 8)
        return u"Password does not conform to policy: Password not long enough"_s;
    auto has = [&](auto test) { return std::any_of(password.cbegin(), password.cend(), test); };
    if (!has([](QChar c) { return c.isUpper(); }))
        return u"Password does not conform to policy: Password must have uppercase characters"_s;
    if (!has([](QChar c) { return c.isLower(); }))
        return u"Password does not conform to policy: Password must have lowercase characters"_s;
    if (!has([](QChar c) { return c.isDigit(); }))
        return u"Password does not conform to policy: Password must have numeric characters"_s;
    return {};
}

// Reads "Tue Sep 3 04:05:06 UTC 2024" strictly, weekday included.
std::optional<QDateTime> parseClaimTimestamp(const QString &text)
{
    // The day has no leading zero, so "Sep 3" matches and "Sep 03" does not. The pattern alone
    // still lets "Feb 30" through; the date check below stops that.
    static const QRegularExpression pattern(
        u"^(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([1-9]|[12][0-9]|3[01]) "
        "([01][0-9]|2[0-3]):([0-5][0-9]):([0-5][0-9]) UTC ([0-9]{4})$"_s);
    // Monday comes first because the index plus one is compared with QDate::dayOfWeek(), where
    // Monday is 1.
    static const QStringList days{u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s, u"Sun"_s};
    static const QStringList months{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                    u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Captures are 1 weekday, 2 month, 3 day, 4 to 6 time, 7 year. "Sep" has index 8 and so
    // becomes month 9.
    const QDate date(m.captured(7).toInt(), static_cast<int>(months.indexOf(m.captured(2))) + 1, m.captured(3).toInt());
    // 3 September 2024 is a Tuesday: "Tue" has index 1, plus one is 2, which equals dayOfWeek().
    // "Mon Sep 3 ... 2024" gives 1 and is rejected.
    if (!date.isValid() || days.indexOf(m.captured(1)) + 1 != date.dayOfWeek())
        return std::nullopt;
    return QDateTime(date, QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()), Qt::UTC);
}

} // namespace

// All mutable state of the fake. The methods that answer operations return the body of a success
// and throw `Refusal` for anything else.
struct FakeIdentityProvider::State {
    struct Account {
        QString email;
        // Key of `accounts` and an input of the verifier, so it must be set before `setPassword`
        // and must not change afterwards.
        QString username;
        BigNumber salt;
        // g^x mod N, with x derived from salt, pool name, username and password. It belongs to the
        // salt next to it; the two are replaced together.
        BigNumber verifier;
        QJsonObject claims;
        // Checked after the password has been proved: the sign-in then yields a session for
        // `setNewPassword` instead of tokens.
        bool mustSetNewPassword = false;
        // Checked before a challenge is handed out, so such an account never reaches the password
        // check. `confirmForgotPassword` clears it.
        bool mustResetPassword = false;
    };
    // One password check under way, found again by its secret block.
    struct PendingSrp {
        QString username;
        // The server's secret exponent b. It stays here and is left out of the challenge; only
        // `largeB` is sent.
        BigNumber smallB;
        BigNumber largeB;
        // The client's public value from the first call. The second call does not repeat it, yet
        // both the scrambling parameter and S need it.
        BigNumber largeA;
    };
    struct ResetCode {
        QString code;
        QDateTime expiresAt;
    };

    // Not fixed after construction: the constructor fills in an empty issuer, and
    // `setRotateRefreshTokens` changes the rotation flag.
    Options options;
    Clock &clock;
    QHash<QString, Account> accounts; // by username
    // Keyed by the base64 text of the secret block, exactly as it was sent to the client.
    QHash<QString, PendingSrp> pendingSrp;
    QHash<QString, QString> newPasswordSessions; // session -> username
    QHash<QString, QString> refreshTokens;       // token -> username
    QHash<QString, ResetCode> resetCodes;        // username -> code
    QList<FakeIdpRequest> requests;

    State(Options o, Clock &c)
        : options(std::move(o))
        , clock(c)
    {
        if (options.issuer.isEmpty())
            options.issuer = u"https://cognito-idp.fake/"_s + options.poolId;
    }

    // The part after the first underscore: "local_fakepool" gives "fakepool". Both the verifier
    // and the claim signature are built with this short name, so the two must keep using the same
    // one.
    [[nodiscard]] QString poolName() const { return options.poolId.section(u'_', 1); }

    // The account signed in as `name`: its username or its e-mail.
    Account *find(const QString &name)
    {
        // The username is tried first and must match in case; an e-mail matches in any case. The
        // pointer leads into the hash, so it must not be kept across an insertion or removal of
        // accounts.
        if (auto it = accounts.find(name); it != accounts.end())
            return &*it;
        for (Account &account : accounts) {
            if (account.email.compare(name, Qt::CaseInsensitive) == 0)
                return &account;
        }
        return nullptr;
    }

    // Draws a new salt each time, so setting the same password again still changes the verifier.
    // The password itself is not stored.
    void setPassword(Account &account, const QString &password)
    {
        account.salt = BigNumber::random(16);
        const BigNumber x = srp::privateKey(account.salt, poolName(), account.username, password);
        account.verifier = srp::groupG().modExp(x, srp::groupN());
    }

    // Builds header.payload.signature, signing exactly the encoded bytes that are sent. Without a
    // key the last part is empty but its dot stays, so `tokenPayload` still finds three parts.
    [[nodiscard]] QString token(QJsonObject header, const QJsonObject &payload) const
    {
        const bool sign = !options.signingKey.isEmpty();
        header.insert(u"alg"_s, sign ? u"HS256"_s : u"none"_s);
        header.insert(u"typ"_s, u"JWT"_s);
        const QByteArray signingInput = base64Url(QJsonDocument(header).toJson(QJsonDocument::Compact)) + '.'
                                        + base64Url(QJsonDocument(payload).toJson(QJsonDocument::Compact));
        const QByteArray signature = sign ? base64Url(srp::hmacSha256(options.signingKey, signingInput)) : QByteArray();
        return QString::fromLatin1(signingInput + '.' + signature);
    }

    // The tokens of a sign-in or refresh, with a new refresh token when asked.
    QJsonObject authenticationResult(const Account &account, bool withRefreshToken)
    {
        // One reading of the clock serves both tokens, so their times agree. At 1000 with the
        // default lifetime of 3600, "iat" is 1000 and "exp" is 4600.
        const qint64 now = clock.nowUtc().toSecsSinceEpoch();
        const qint64 exp = now + options.tokenLifetimeS;
        const QString sub = account.username;
        // The account's extra claims go in first and the standard ones are written over them, so a
        // test's own "sub" or "exp" in `claims` does not survive.
        QJsonObject id = account.claims;
        id.insert(u"sub"_s, sub);
        id.insert(u"cognito:username"_s, account.username);
        id.insert(u"email"_s, account.email);
        id.insert(u"email_verified"_s, true);
        id.insert(u"iss"_s, options.issuer);
        id.insert(u"aud"_s, options.clientId);
        id.insert(u"token_use"_s, u"id"_s);
        id.insert(u"auth_time"_s, now);
        id.insert(u"iat"_s, now);
        id.insert(u"exp"_s, exp);
        const QJsonObject access{
            {u"sub"_s, sub},
            {u"username"_s, account.username},
            {u"iss"_s, options.issuer},
            {u"client_id"_s, options.clientId},
            {u"token_use"_s, u"access"_s},
            {u"scope"_s, u"aws.cognito.signin.user.admin"_s},
            {u"auth_time"_s, now},
            {u"iat"_s, now},
            {u"exp"_s, exp},
            {u"jti"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
        };
        QJsonObject result{
            {u"IdToken"_s, token({{u"kid"_s, u"fake-id"_s}}, id)},
            {u"AccessToken"_s, token({{u"kid"_s, u"fake-access"_s}}, access)},
            {u"ExpiresIn"_s, options.tokenLifetimeS},
            {u"TokenType"_s, u"Bearer"_s},
        };
        // Left out of the answer otherwise, which tells the client to go on using the refresh
        // token it has.
        if (withRefreshToken)
            result.insert(u"RefreshToken"_s, newRefreshToken(account.username));
        return result;
    }

    // Adds a token without dropping earlier ones, so an account may hold several working refresh
    // tokens at once.
    QString newRefreshToken(const QString &username)
    {
        const QString token = u"fake-refresh."_s + randomText(32);
        refreshTokens.insert(token, username);
        return token;
    }

    // Runs before the other parameters are read, so a wrong client is reported ahead of any other
    // mistake in them.
    void checkClient(const QJsonObject &body) const
    {
        const QString clientId = required(body, u"ClientId"_s);
        if (clientId != options.clientId)
            refuse(u"ResourceNotFoundException"_s, u"User pool client "_s + clientId + u" does not exist."_s);
    }

    QJsonObject initiateAuth(const QJsonObject &body);
    QJsonObject startSrp(const QJsonObject &parameters);
    QJsonObject refresh(const QJsonObject &parameters);
    QJsonObject respondToAuthChallenge(const QJsonObject &body);
    QJsonObject verifyPassword(const QJsonObject &responses);
    QJsonObject setNewPassword(const QJsonObject &body, const QJsonObject &responses);
    QJsonObject confirmForgotPassword(const QJsonObject &body);
};

// Missing or non-object "AuthParameters" become an empty object, and the flow's own `required`
// calls then name the first missing parameter.
QJsonObject FakeIdentityProvider::State::initiateAuth(const QJsonObject &body)
{
    checkClient(body);
    const QString flow = required(body, u"AuthFlow"_s);
    const QJsonObject parameters = body.value(u"AuthParameters"_s).toObject();
    if (flow == u"USER_SRP_AUTH"_s)
        return startSrp(parameters);
    if (flow == u"REFRESH_TOKEN_AUTH"_s || flow == u"REFRESH_TOKEN"_s)
        return refresh(parameters);
    refuse(u"InvalidParameterException"_s, u"Unsupported auth flow "_s + flow);
}

// First half of a sign-in. It changes nothing but `pendingSrp`, and that only after every check
// has passed.
QJsonObject FakeIdentityProvider::State::startSrp(const QJsonObject &parameters)
{
    const QString name = required(parameters, u"USERNAME"_s);
    BigNumber largeA;
    // Only the hex parser's error is translated here; a `Refusal` for a missing SRP_A is no
    // std::invalid_argument and passes through unchanged.
    try {
        largeA = BigNumber::fromHex(required(parameters, u"SRP_A"_s).toLatin1());
    } catch (const std::invalid_argument &) {
        refuse(u"InvalidParameterException"_s, u"SRP_A is not a hex number"_s);
    }
    // With A equal to 0, N or 2N, S would be 0 whatever the password is, so a client could compute
    // the key without knowing it.
    if (largeA.mod(srp::groupN()).isZero())
        refuse(u"InvalidParameterException"_s, u"SRP_A cannot be zero"_s);
    const Account *account = find(name);
    if (!account)
        refuse(u"UserNotFoundException"_s, u"User does not exist."_s);
    if (account->mustResetPassword)
        refuse(u"PasswordResetRequiredException"_s, u"Password reset required for the user"_s);

    // B = (k * v + g^b) mod N
    const BigNumber &n = srp::groupN();
    BigNumber smallB = BigNumber::random(128);
    BigNumber largeB = srp::multiplierK().modMul(account->verifier, n).modAdd(srp::groupG().modExp(smallB, n), n);
    const QString secretBlock = QString::fromLatin1(srp::randomBytes(64).toBase64());
    // Built before the insertion below, which moves `largeB` away. USERNAME carries the pool's own
    // name even when the user typed an e-mail, and the client has to send that name back.
    const QJsonObject challenge{
        {u"SALT"_s, QString::fromLatin1(account->salt.toHex())},
        {u"SECRET_BLOCK"_s, secretBlock},
        {u"SRP_B"_s, QString::fromLatin1(largeB.toHex())},
        {u"USERNAME"_s, account->username},
        {u"USER_ID_FOR_SRP"_s, account->username},
    };
    pendingSrp.insert(secretBlock, PendingSrp{account->username, std::move(smallB), std::move(largeB), std::move(largeA)});
    return {{u"ChallengeName"_s, u"PASSWORD_VERIFIER"_s}, {u"ChallengeParameters"_s, challenge}};
}

// With rotation on, the old token is removed and the answer carries a new one; with it off, the
// token stays valid for further refreshes.
QJsonObject FakeIdentityProvider::State::refresh(const QJsonObject &parameters)
{
    const QString token = required(parameters, u"REFRESH_TOKEN"_s);
    const auto it = refreshTokens.constFind(token);
    // A token whose account has since been replaced under another username finds no account and is
    // refused like an unknown one.
    const Account *account = it == refreshTokens.cend() ? nullptr : find(*it);
    if (!account)
        refuse(u"NotAuthorizedException"_s, u"Invalid Refresh Token"_s);
    if (options.rotateRefreshTokens)
        refreshTokens.remove(token);
    return {{u"AuthenticationResult"_s, authenticationResult(*account, options.rotateRefreshTokens)},
            {u"ChallengeParameters"_s, QJsonObject()}};
}

// Both challenges rely on the client check made here and do not repeat it.
QJsonObject FakeIdentityProvider::State::respondToAuthChallenge(const QJsonObject &body)
{
    checkClient(body);
    const QString challenge = required(body, u"ChallengeName"_s);
    const QJsonObject responses = body.value(u"ChallengeResponses"_s).toObject();
    if (challenge == u"PASSWORD_VERIFIER"_s)
        return verifyPassword(responses);
    if (challenge == u"NEW_PASSWORD_REQUIRED"_s)
        return setNewPassword(body, responses);
    refuse(u"InvalidParameterException"_s, u"Unsupported challenge "_s + challenge);
}

// Second half of a sign-in: rebuilds the session key from the parked values and compares the
// signature it yields with the client's.
QJsonObject FakeIdentityProvider::State::verifyPassword(const QJsonObject &responses)
{
    // All four parameters are read before the secret block is taken, so a request lacking one of
    // them leaves the pending check in place.
    const QString secretBlock = required(responses, u"PASSWORD_CLAIM_SECRET_BLOCK"_s);
    const QString signature = required(responses, u"PASSWORD_CLAIM_SIGNATURE"_s);
    const QString timestamp = required(responses, u"TIMESTAMP"_s);
    const QString name = required(responses, u"USERNAME"_s);
    // A secret block answers one check only.
    const std::optional<PendingSrp> pending = pendingSrp.contains(secretBlock)
                                                  ? std::optional(pendingSrp.take(secretBlock))
                                                  : std::nullopt;
    // The name must be the username from the challenge; an e-mail is refused here. By now the
    // block is used up, so any refusal from here on means starting again with `startSrp`.
    if (!pending || pending->username != name)
        refuse(u"NotAuthorizedException"_s, u"Incorrect username or password."_s);
    const std::optional<QDateTime> stamped = parseClaimTimestamp(timestamp);
    if (!stamped)
        refuse(u"InvalidParameterException"_s, u"TIMESTAMP has the wrong format"_s);
    // The difference counts in both directions: a stamp 300 seconds early or late passes, one 301
    // seconds off does not.
    if (std::abs(stamped->secsTo(clock.nowUtc())) > 5 * 60)
        refuse(u"NotAuthorizedException"_s, u"TIMESTAMP is too far from the current time"_s);
    // Looked up again because the account may have been replaced since the first call; a
    // replacement under the same username is checked against its new verifier.
    Account *account = find(pending->username);
    if (!account)
        refuse(u"UserNotFoundException"_s, u"User does not exist."_s);

    // S = (A * v^u) ^ b mod N
    const BigNumber &n = srp::groupN();
    // u must come from the same A and B that were exchanged. As v is g^x, A * v^u equals g^(a +
    // u*x), and raising it to b gives the value the client reaches from its own a and x.
    const BigNumber u = srp::scramblingParameter(pending->largeA, pending->largeB);
    const BigNumber s = pending->largeA.modMul(account->verifier.modExp(u, n), n).modExp(pending->smallB, n);
    const QByteArray key = srp::authenticationKey(s, u);
    // The secret block is signed as decoded bytes, the time stamp as the text received: formatting
    // `stamped` anew could change the signed bytes.
    const QByteArray expected = srp::passwordClaimSignature(key, poolName(), account->username,
                                                            QByteArray::fromBase64(secretBlock.toLatin1()), timestamp);
    if (expected != signature.toLatin1())
        refuse(u"NotAuthorizedException"_s, u"Incorrect username or password."_s);

    // Reached only with a proven password. No tokens are given yet; the random session stands for
    // that proof in the next call.
    if (account->mustSetNewPassword) {
        const QString session = randomText(48);
        newPasswordSessions.insert(session, account->username);
        // Sent as a string holding JSON, not as a nested object; "requiredAttributes" is likewise
        // the text "[]".
        const QJsonObject attributes{{u"email"_s, account->email}};
        return {
            {u"ChallengeName"_s, u"NEW_PASSWORD_REQUIRED"_s},
            {u"Session"_s, session},
            {u"ChallengeParameters"_s,
             QJsonObject{
                 {u"USER_ID_FOR_SRP"_s, account->username},
                 {u"requiredAttributes"_s, u"[]"_s},
                 {u"userAttributes"_s, QString::fromUtf8(QJsonDocument(attributes).toJson(QJsonDocument::Compact))},
             }},
        };
    }
    return {{u"AuthenticationResult"_s, authenticationResult(*account, true)}, {u"ChallengeParameters"_s, QJsonObject()}};
}

// Redeems a session from `verifyPassword`, replaces the password and signs in at once, so no
// second SRP round is needed.
QJsonObject FakeIdentityProvider::State::setNewPassword(const QJsonObject &body, const QJsonObject &responses)
{
    const QString session = textOf(body, u"Session"_s);
    const auto it = newPasswordSessions.constFind(session);
    // An empty session counts as unknown, and the iterator is read only once it is known to point
    // at an entry.
    Account *account = session.isEmpty() || it == newPasswordSessions.cend() ? nullptr : find(*it);
    if (!account)
        refuse(u"NotAuthorizedException"_s, u"Invalid session for the user, session is expired."_s);
    if (required(responses, u"USERNAME"_s) != account->username)
        refuse(u"NotAuthorizedException"_s, u"Incorrect username or password."_s);
    const QString password = required(responses, u"NEW_PASSWORD"_s);
    // A refused password leaves the session open for another try.
    if (const QString failure = policyFailure(password); !failure.isEmpty())
        refuse(u"InvalidPasswordException"_s, failure);
    // Removed only after every check has passed, so a session works for one password change.
    newPasswordSessions.remove(session);
    setPassword(*account, password);
    account->mustSetNewPassword = false;
    return {{u"AuthenticationResult"_s, authenticationResult(*account, true)}, {u"ChallengeParameters"_s, QJsonObject()}};
}

// Replaces the password without signing in: the empty object is the whole success answer, and the
// user goes through SRP next.
QJsonObject FakeIdentityProvider::State::confirmForgotPassword(const QJsonObject &body)
{
    checkClient(body);
    Account *account = find(required(body, u"Username"_s));
    if (!account)
        refuse(u"UserNotFoundException"_s, u"Username/client id combination not found."_s);
    const QString code = required(body, u"ConfirmationCode"_s);
    const QString password = required(body, u"Password"_s);
    const auto it = resetCodes.constFind(account->username);
    // Compared before the expiry, so a wrong code is a mismatch even when the stored one has
    // expired. Refusals leave the code stored.
    if (it == resetCodes.cend() || it->code != code)
        refuse(u"CodeMismatchException"_s, u"Invalid verification code provided, please try again."_s);
    // The moment of expiry already counts as expired, which is why a lifetime of 0 gives a code
    // that never works.
    if (it->expiresAt <= clock.nowUtc())
        refuse(u"ExpiredCodeException"_s, u"Invalid code provided, please request a code again."_s);
    if (const QString failure = policyFailure(password); !failure.isEmpty())
        refuse(u"InvalidPasswordException"_s, failure);
    resetCodes.remove(account->username);
    setPassword(*account, password);
    account->mustResetPassword = false;
    // The user has just chosen a password, so a pending demand for a new one is met too and the
    // next sign-in gets tokens.
    account->mustSetNewPassword = false;
    return {};
}

FakeIdentityProvider::FakeIdentityProvider(Options options, Clock &clock)
    : d(std::make_unique<State>(std::move(options), clock))
{
}

FakeIdentityProvider::~FakeIdentityProvider() = default;

// Refresh tokens, sessions and reset codes of a replaced account are not removed. They work on if
// the new account has the same username and find nothing if it has another, as with a fresh UUID.
void FakeIdentityProvider::addUser(const FakeIdpUser &user)
{
    if (State::Account *existing = d->find(user.email))
        d->accounts.remove(existing->username);
    State::Account account;
    account.email = user.email.toLower();
    account.username = user.username.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : user.username;
    account.claims = user.claims;
    account.mustSetNewPassword = user.mustSetNewPassword;
    account.mustResetPassword = user.mustResetPassword;
    // Needs `account.username` already set, since the verifier is derived from it.
    d->setPassword(account, user.password);
    // Keyed by username, so an account with another e-mail but the same username is overwritten as
    // well.
    d->accounts.insert(account.username, std::move(account));
}

bool FakeIdentityProvider::hasUser(const QString &name) const
{
    return d->find(name) != nullptr;
}

// An unknown account is ignored silently; the later confirmation then refuses with
// UserNotFoundException.
void FakeIdentityProvider::addResetCode(const QString &email, const QString &code, qint64 lifetimeS)
{
    if (const State::Account *account = d->find(email))
        d->resetCodes.insert(account->username, {code, d->clock.nowUtc().addSecs(lifetimeS)});
}

// Gives an empty string for an unknown account. No password or flag of the account is checked.
QString FakeIdentityProvider::issueRefreshToken(const QString &email)
{
    const State::Account *account = d->find(email);
    return account ? d->newRefreshToken(account->username) : QString();
}

// Takes effect from the next refresh on; tokens already issued stay known.
void FakeIdentityProvider::setRotateRefreshTokens(bool on)
{
    d->options.rotateRefreshTokens = on;
}

const FakeIdentityProvider::Options &FakeIdentityProvider::options() const
{
    return d->options;
}

// Turns refusals into answers; exceptions of other types pass through to the caller.
FakeIdpAnswer FakeIdentityProvider::handle(const QString &operation, const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    const QJsonObject params = document.object();
    // Logged before any check, so refused and unknown operations appear too. A body that is not a
    // JSON object is logged as an empty one.
    d->requests.append({operation, params});
    try {
        // Both tests are needed: "[]" parses without error but is not an object.
        if (error.error != QJsonParseError::NoError || !document.isObject())
            refuse(u"SerializationException"_s, u"The request body is not a JSON object"_s);
        if (operation == u"InitiateAuth"_s)
            return {200, d->initiateAuth(params), {}};
        if (operation == u"RespondToAuthChallenge"_s)
            return {200, d->respondToAuthChallenge(params), {}};
        if (operation == u"ConfirmForgotPassword"_s)
            return {200, d->confirmForgotPassword(params), {}};
        refuse(u"UnknownOperationException"_s, u"Unknown operation "_s + operation);
    } catch (const Refusal &refusal) {
        return {400, {{u"__type"_s, refusal.type}, {u"message"_s, refusal.message}}, refusal.type};
    }
}

// Refers to the live log: later operations lengthen it and `clearRequests` empties it, so copy it
// to keep a snapshot.
const QList<FakeIdpRequest> &FakeIdentityProvider::requests() const
{
    return d->requests;
}

void FakeIdentityProvider::clearRequests()
{
    d->requests.clear();
}

// Decodes the middle part alone; signature and expiry play no role, so signed and unsigned tokens
// read alike.
QJsonObject FakeIdentityProvider::tokenPayload(const QString &token)
{
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromBase64(parts.at(1).toLatin1(), QByteArray::Base64UrlEncoding))
        .object();
}

} // namespace korvo::testing
