/*
 * Plays the code flow with PKCE in memory: authorize() checks a request and stores a one-time code
 * with the challenge, the redirect address and the account of that moment, and token() takes the
 * code out again and answers tokens if the verifier hashes to that challenge. Replies are put
 * together as JSON text, so their members come in a fixed order. The discovery document and the ID
 * token's issuer use one base address, which attach() or setPublicBase() has to set first. The
 * handlers that attach() registers hold a bare pointer to this object, so it must outlive the
 * requests routed to it.
 */
#include "authserver/fakeauthserver.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QUrlQuery>
#include <QUuid>

namespace korvo::testing {

namespace {

// Percent escapes are fully decoded, so results compare directly with plain strings. A missing
// item gives an empty string. QUrlQuery leaves a plus sign as it is, so scopes have to be
// separated by %20.
QString param(const QUrlQuery &query, const QString &name)
{
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

// A JSON string literal.
QByteArray quoted(const QString &text)
{
    // The text is wrapped in a one-element array to let QJsonDocument do the escaping, then the
    // two brackets are cut off: ["ana"] becomes "ana" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// An object whose members keep the order given; values are JSON text.
QByteArray object(const QList<QPair<QString, QByteArray>> &members)
{
    // Built by hand because QJsonObject sorts its keys. Values go in verbatim, so callers must
    // pass finished JSON; an empty list gives {}.
    QByteArray out = "{";
    for (const auto &[key, value] : members) {
        // Anything beyond the opening brace means a member is already there, so commas stand only
        // between members.
        if (out.size() > 1)
            out += ',';
        out += quoted(key) + ':' + value;
    }
    return out + '}';
}

// Roles are plain text and object() expects JSON, so each one is quoted first; an account without
// roles gives {}.
QByteArray roleObject(const QList<QPair<QString, QString>> &roles)
{
    QList<QPair<QString, QByteArray>> members;
    for (const auto &[key, role] : roles)
        members.append({key, quoted(role)});
    return object(members);
}

// OAuth wants token answers kept out of caches, hence no-store.
ScriptedResponse json(int status, const QByteArray &body)
{
    ScriptedResponse response;
    response.status = status;
    response.body = body;
    response.headers = {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}};
    return response;
}

// Answers the browser directly instead of redirecting, so a refused authorize request never
// reaches the app's callback.
ScriptedResponse badRequest(const QByteArray &text)
{
    ScriptedResponse response;
    response.status = 400;
    response.body = text;
    response.headers = {{"Content-Type", "text/plain; charset=utf-8"}};
    return response;
}

// Only loopback redirect addresses, as a native app registers them.
bool isLoopbackRedirect(const QUrl &url)
{
    // port() is -1 when the address names no port, so such a redirect is refused.
    return url.isValid() && url.scheme() == QLatin1String("http") && url.port() > 0
        && (url.host() == QLatin1String("localhost") || url.host() == QLatin1String("127.0.0.1"));
}

} // namespace

QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

FakeAuthServer::FakeAuthServer(QString clientId)
    : m_clientId(std::move(clientId))
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
{
}

// With an empty `publicBase` the server's address is read once, here, so it has to be settled
// before this call.
void FakeAuthServer::attach(FakeHttpServer &server, QUrl publicBase)
{
    m_base = publicBase.isEmpty() ? server.baseUrl() : std::move(publicBase);
    server.on("GET", QString::fromLatin1(discoveryPath), [this](const RecordedRequest &) { return discovery(); });
    server.on("GET", QString::fromLatin1(authorizePath), [this](const RecordedRequest &r) { return authorize(r); });
    server.on("POST", QString::fromLatin1(tokenPath), [this](const RecordedRequest &r) { return token(r); });
}

QUrl FakeAuthServer::discoveryUrl() const { return m_base.resolved(QUrl(QString::fromLatin1(discoveryPath))); }

ScriptedResponse FakeAuthServer::discovery() const
{
    // The paths begin with a slash, so resolved() replaces the whole path of the base: a base path
    // /pool still gives /oauth2/token, while the issuer keeps /pool.
    const auto at = [this](const char *path) { return quoted(m_base.resolved(QUrl(QString::fromLatin1(path))).toString()); };
    return json(200, object({{QStringLiteral("issuer"), quoted(m_base.toString())},
                             {QStringLiteral("authorization_endpoint"), at(authorizePath)},
                             {QStringLiteral("token_endpoint"), at(tokenPath)},
                             {QStringLiteral("response_types_supported"), R"(["code"])"},
                             {QStringLiteral("code_challenge_methods_supported"), R"(["S256"])"},
                             {QStringLiteral("scopes_supported"), R"(["openid","email","profile"])"}}));
}

ScriptedResponse FakeAuthServer::authorize(const RecordedRequest &request)
{
    const QUrlQuery &q = request.query;
    // Strict parsing turns a malformed address into an invalid QUrl, which isLoopbackRedirect()
    // then refuses.
    const QUrl redirect(param(q, QStringLiteral("redirect_uri")), QUrl::StrictMode);
    if (param(q, QStringLiteral("client_id")) != m_clientId || !isLoopbackRedirect(redirect))
        return badRequest("unknown client or redirect address");
    // A SHA-256 digest has 32 bytes, which make 44 base64 characters with one padding sign, so an
    // unpadded S256 challenge has exactly 43.
    if (param(q, QStringLiteral("response_type")) != QLatin1String("code")
        || param(q, QStringLiteral("code_challenge_method")) != QLatin1String("S256")
        || param(q, QStringLiteral("code_challenge")).size() != 43
        || !param(q, QStringLiteral("scope")).split(u' ').contains(QStringLiteral("openid")))
        return badRequest("invalid authorization request");

    QUrlQuery back;
    if (m_outcome == AuthorizeOutcome::grant) {
        const QString code = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The account is copied into the grant, so a later setAccount() does not change whom this
        // code signs in. The address is kept as text because token() compares it as text.
        m_codes.insert(code, Grant{param(q, QStringLiteral("code_challenge")), redirect.toString(), m_account});
        back.addQueryItem(QStringLiteral("code"), code);
    } else {
        // The error outcomes store no grant, so pendingCodes() stays as it was.
        back.addQueryItem(QStringLiteral("error"), m_outcome == AuthorizeOutcome::deny ? QStringLiteral("access_denied")
                                                                                       : QStringLiteral("server_error"));
    }
    // The state goes back only if the client sent one, so that the app can match the callback to
    // its own request.
    if (q.hasQueryItem(QStringLiteral("state")))
        back.addQueryItem(QStringLiteral("state"), param(q, QStringLiteral("state")));
    QUrl location = redirect;
    location.setQuery(back);

    ScriptedResponse response;
    response.status = 302;
    response.headers = {{"Location", location.toEncoded()}, {"Cache-Control", "no-store"}};
    return response;
}

// Keeps the error's name for lastTokenError(), so a test can tell why an exchange failed; each
// refusal has status 400.
ScriptedResponse FakeAuthServer::tokenError(const QByteArray &error)
{
    m_lastTokenError = QString::fromLatin1(error);
    return json(400, object({{QStringLiteral("error"), quoted(m_lastTokenError)}}));
}

ScriptedResponse FakeAuthServer::token(const RecordedRequest &request)
{
    // Only the start is compared, so a charset parameter after the media type is accepted.
    if (!request.headers.value("content-type").startsWith("application/x-www-form-urlencoded"))
        return tokenError("invalid_request");
    // A form body has the syntax of a URL query, so the same parser and param() serve both.
    const QUrlQuery form(QString::fromLatin1(request.body));
    if (param(form, QStringLiteral("grant_type")) != QLatin1String("authorization_code"))
        return tokenError("unsupported_grant_type");
    if (param(form, QStringLiteral("client_id")) != m_clientId)
        return tokenError("invalid_client");
    // A code is good for one attempt, whatever its outcome.
    const auto grant = m_codes.take(param(form, QStringLiteral("code")));
    // take() gives a default Grant for an unknown or used code. Its challenge is empty, which no
    // stored grant can have, since authorize() insists on 43 characters.
    if (grant.challenge.isEmpty() || param(form, QStringLiteral("redirect_uri")) != grant.redirectUri)
        return tokenError("invalid_grant");
    const QByteArray verifier = param(form, QStringLiteral("code_verifier")).toLatin1();
    // Repeats the client's S256 step: hash the verifier, encode the digest, compare with the
    // stored challenge. PKCE allows verifiers of 43 to 128 characters.
    const QByteArray computed = base64Url(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256));
    if (verifier.size() < 43 || verifier.size() > 128 || computed != grant.challenge.toLatin1())
        return tokenError("invalid_grant");

    // The clock is read once, so both tokens carry the same issue and expiry times.
    const qint64 now = m_now().toSecsSinceEpoch();
    ++m_issued;
    m_lastTokenError.clear();
    return json(200, object({{QStringLiteral("id_token"), quoted(QString::fromLatin1(idToken(grant.account, now)))},
                             {QStringLiteral("access_token"), quoted(QString::fromLatin1(accessToken(grant.account, now)))},
                             {QStringLiteral("refresh_token"), quoted(QUuid::createUuid().toString(QUuid::Id128))},
                             {QStringLiteral("expires_in"), QByteArray::number(m_lifetimeS)},
                             {QStringLiteral("token_type"), quoted(QStringLiteral("Bearer"))}}));
}

// Both forms have three segments parted by dots, so clients that split a token find a payload in
// the middle even when it is unsigned.
QByteArray FakeAuthServer::jwt(const QByteArray &payload) const
{
    if (m_signingKey.isEmpty())
        return base64Url(R"({"alg":"none","typ":"JWT"})") + '.' + base64Url(payload) + '.' + base64Url("fake-signature");
    // The signature covers the encoded header and payload with the dot between them, not the raw
    // JSON.
    const QByteArray input = base64Url(R"({"alg":"HS256","typ":"JWT"})") + '.' + base64Url(payload);
    return input + '.' + base64Url(QMessageAuthenticationCode::hash(input, m_signingKey, QCryptographicHash::Sha256));
}

// The expiry is the issue time plus the lifetime: issued at 1000 with the default 3600 s, the
// token expires at 4600.
QByteArray FakeAuthServer::idToken(const FakeAuthAccount &account, qint64 now) const
{
    return jwt(object({{QStringLiteral("sub"), quoted(account.sub)},
                       {QStringLiteral("cognito:username"), quoted(account.username)},
                       {QStringLiteral("email"), quoted(account.email)},
                       {QStringLiteral("email_verified"), "true"},
                       {QStringLiteral("token_use"), quoted(QStringLiteral("id"))},
                       {QStringLiteral("aud"), quoted(m_clientId)},
                       {QStringLiteral("iss"), quoted(m_base.toString())},
                       {QStringLiteral("iat"), QByteArray::number(now)},
                       {QStringLiteral("exp"), QByteArray::number(now + m_lifetimeS)},
                       {QStringLiteral("fl_roles"), roleObject(account.roles)},
                       {QStringLiteral("fl_super_admin"), account.superAdmin ? "true" : "false"},
                       {QStringLiteral("fl_partner_roles"), roleObject(account.partnerRoles)}}));
}

// Names the client in "client_id" instead of "aud", and carries no email, issuer or roles.
QByteArray FakeAuthServer::accessToken(const FakeAuthAccount &account, qint64 now) const
{
    return jwt(object({{QStringLiteral("sub"), quoted(account.sub)},
                       {QStringLiteral("token_use"), quoted(QStringLiteral("access"))},
                       {QStringLiteral("client_id"), quoted(m_clientId)},
                       {QStringLiteral("scope"), quoted(QStringLiteral("openid email profile"))},
                       {QStringLiteral("iat"), QByteArray::number(now)},
                       {QStringLiteral("exp"), QByteArray::number(now + m_lifetimeS)}}));
}

} // namespace korvo::testing
