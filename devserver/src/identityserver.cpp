/*
 * Serves the pool API and the browser sign-in over HTTPS and tells other routes whom a request
 * speaks for. handleRequest picks the endpoint by path and method, lets the fake pool or the fake
 * auth server produce the answer, and replaces an answer that carries an ID token for a disabled
 * account. Both are created in start once the port is known, because the issuer they are given
 * contains it. They share one random signing key with verifyIdToken, on which callerOf builds to
 * swap in the viewed person's claims during a view-as session.
 */
#include "identityserver.h"

#include "idp/fakeidpserver.h"
#include "signinroutes.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <array>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using testing::FakeAuthServer;
using testing::RecordedRequest;
using testing::ScriptedResponse;

namespace {

QByteArray requestMethodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    default:
        return "OTHER";
    }
}

// Copies a Qt request into the form the fake auth server takes. A path sent as "/a%20b" arrives as
// "/a b" in path and unchanged in rawPath; header names are lower-cased so that a lookup need not
// care how the client spelled them.
RecordedRequest recorded(const QHttpServerRequest &request)
{
    RecordedRequest out;
    out.method = requestMethodName(request.method());
    out.path = request.url().path();
    out.rawPath = request.url().path(QUrl::FullyEncoded).toLatin1();
    out.query = request.query();
    for (const auto &[name, value] : request.headers())
        out.headers.insert(name.toLower(), value);
    out.body = request.body();
    return out;
}

void write(QHttpServerResponder &responder, const ScriptedResponse &response)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
    for (const auto &[name, value] : response.headers)
        responder.writeHeader(name, value);
    // The length is taken from the body itself and has to be sent before it, as every header must.
    responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
    responder.writeBody(response.body);
}

// Eight 32-bit words from the system generator make a 32-byte key; the byte array copies them, so
// the local array may go out of scope.
QByteArray randomKey()
{
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    return QByteArray(reinterpret_cast<const char *>(words.data()), sizeof(words));
}

// Decodes one base64url part of a token. Malformed input gives an empty object, in which every
// later claim lookup finds nothing.
QJsonObject segment(const QByteArray &part)
{
    return QJsonDocument::fromJson(QByteArray::fromBase64(part, QByteArray::Base64UrlEncoding)).object();
}

// Compares in time independent of where the two first differ.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all byte pairs: 0x41 against 0x43 leaves 0x02 set, and no
    // later pair can clear it.
    char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

// Each server object makes its own key, so a token signed by an earlier one no longer verifies.
IdentityServer::IdentityServer(Settings settings, const QSslConfiguration &tls, Clock &clock)
    : m_settings(std::move(settings))
    , m_clock(clock)
    , m_signingKey(randomKey())
    , m_viewAs(clock)
{
    // Has to happen before start, because the TLS configuration applies to the next listen call.
    sslSetup(tls);
}

IdentityServer::~IdentityServer() = default;

bool IdentityServer::start(quint16 port)
{
    // Stored first, since endpoint and issuer below read m_port. On failure it is 0 and m_pool
    // stays null, which handleRequest checks.
    m_port = listen(QHostAddress::LocalHost, port);
    if (m_port == 0)
        return false;
    testing::FakeIdpOptions options;
    options.poolId = m_settings.poolId;
    options.clientId = m_settings.clientId;
    options.issuer = issuer();
    options.signingKey = m_signingKey;
    options.tokenLifetimeS = m_settings.tokenLifetimeS;
    m_pool = std::make_unique<testing::FakeIdentityProvider>(std::move(options), m_clock);
    m_browser = std::make_unique<FakeAuthServer>(m_settings.clientId);
    m_browser->setPublicBase(QUrl(issuer()));
    // The same key as the pool's, so verifyIdToken accepts tokens from either way of signing in.
    m_browser->setSigningKey(m_signingKey);
    m_browser->setClock([this] { return m_clock.nowUtc(); });
    return true;
}

QUrl IdentityServer::endpoint() const
{
    return QUrl(u"https://%1:%2/"_s.arg(m_settings.host).arg(m_port));
}

QString IdentityServer::issuer() const
{
    return endpoint().toString() + m_settings.poolId;
}

std::optional<QJsonObject> IdentityServer::verifyIdToken(const QString &token) const
{
    // Any algorithm but HS256, or none, is refused before a signature is computed, so the token's
    // header cannot choose how it is checked.
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3 || segment(parts.at(0)).value(u"alg"_s) != u"HS256"_s)
        return std::nullopt;
    // The signature covers the two encoded parts exactly as received, not JSON written anew. Its
    // 32 bytes become 43 characters without padding, the form tokens use.
    const QByteArray signature = QMessageAuthenticationCode::hash(parts.at(0) + '.' + parts.at(1), m_signingKey,
                                                                  QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    if (!sameBytes(signature, parts.at(2)))
        return std::nullopt;
    const QJsonObject payload = segment(parts.at(1));
    const QJsonValue expiry = payload.value(u"exp"_s);
    // The claims are read only after the signature matched. A token with exp 1000 passes at second
    // 999 and is refused at second 1000; a missing or non-numeric exp is refused too.
    if (payload.value(u"iss"_s) != issuer() || payload.value(u"aud"_s) != m_settings.clientId
        || payload.value(u"token_use"_s) != u"id"_s || !expiry.isDouble()
        || static_cast<qint64>(expiry.toDouble()) <= m_clock.nowUtc().toSecsSinceEpoch()
        || m_disabled.contains(payload.value(u"sub"_s).toString()))
        return std::nullopt;
    return payload;
}

QString actingAsHeader(const QHttpServerRequest &request)
{
    // A header of nothing but spaces trims to empty, and callerOf then treats the request as the
    // caller's own.
    return QString::fromUtf8(request.value("X-Acting-As")).trimmed();
}

std::optional<QJsonObject> IdentityServer::callerOf(const QHttpServerRequest &request) const
{
    const std::optional<QJsonObject> claims = verifyIdToken(bearerToken(request));
    const QString viewed = actingAsHeader(request);
    // Without a valid token this returns none; without the header it returns the caller's own
    // claims.
    if (!claims || viewed.isEmpty())
        return claims;
    // Only the JSON value true counts, not 1 or the string "true".
    if (claims->value(u"fl_super_admin"_s) != QJsonValue(true))
        return std::nullopt;
    // Sessions are looked up by the admin's subject, and the header must then name the session's
    // user exactly, so a header left over from an earlier view is refused.
    const std::optional<ViewAsSessions::Session> session = m_viewAs.live(claims->value(u"sub"_s).toString());
    if (!session || session->username() != viewed)
        return std::nullopt;
    const QJsonObject target = session->target;
    // The target's own claims come first, so that the inserts below replace entries of the same
    // name.
    QJsonObject caller = target.value(u"claims"_s).toObject();
    // An account without a subject of its own is identified by its user name.
    caller.insert(u"sub"_s, target.value(u"sub"_s).isString() ? target.value(u"sub"_s) : target.value(u"username"_s));
    caller.insert(u"cognito:username"_s, target.value(u"username"_s));
    caller.insert(u"email"_s, target.value(u"email"_s));
    if (target.value(u"name"_s).isString())
        caller.insert(u"name"_s, target.value(u"name"_s));
    // Set after the copy so that it wins over whatever the target's claims hold.
    caller.insert(u"fl_super_admin"_s, false);
    caller.insert(u"acting_by"_s, claims->value(u"email"_s));
    return caller;
}

void IdentityServer::setBetaAccess(const QString &sub, bool enabled) { m_betaAccess.insert(sub, enabled); }

namespace {

// Returns the first header whose name matches in any letter case, or an empty array.
QByteArray headerOf(const QHttpServerRequest &request, QByteArrayView name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void writePoolAnswer(QHttpServerResponder &responder, const testing::FakeIdpAnswer &answer)
{
    const QByteArray bytes = QJsonDocument(answer.body).toJson(QJsonDocument::Compact);
    const auto code = static_cast<QHttpServerResponder::StatusCode>(answer.status);
    if (answer.errorType.isEmpty())
        responder.write(bytes, {{"Content-Type", "application/x-amz-json-1.1"}}, code);
    else
        responder.write(bytes, {{"Content-Type", "application/x-amz-json-1.1"}, {"x-amzn-ErrorType", answer.errorType.toLatin1()}},
                        code);
}

} // namespace

// The pool's API as FakeIdpServer serves it, except that an answer handing
// tokens to an account that is turned off becomes the pool's refusal.
void IdentityServer::answerPool(const QHttpServerRequest &request, QHttpServerResponder &responder)
{
    static const QByteArray prefix = "AWSCognitoIdentityProviderService.";
    const QByteArray target = headerOf(request, "X-Amz-Target");
    // Requests that do not look like a pool call go to the pool's own HTTP handling unchanged;
    // only the rest need their answer inspected.
    if (request.method() != QHttpServerRequest::Method::Post || !target.startsWith(prefix)
        || !headerOf(request, "Content-Type").startsWith("application/x-amz-json-1.1")) {
        testing::answerIdpRequest(*m_pool, request, responder);
        return;
    }
    // A target of "AWSCognitoIdentityProviderService.InitiateAuth" is handled as "InitiateAuth".
    testing::FakeIdpAnswer answer = m_pool->handle(QString::fromLatin1(target.mid(prefix.size())), request.body());
    // Which account the answer is for is read from the new token's subject, so the pool has to run
    // first. Answers without an ID token pass through as they are.
    const QString idToken = answer.body.value(u"AuthenticationResult"_s).toObject().value(u"IdToken"_s).toString();
    if (!idToken.isEmpty()
        && m_disabled.contains(testing::FakeIdentityProvider::tokenPayload(idToken).value(u"sub"_s).toString())) {
        answer.status = 400;
        answer.errorType = u"NotAuthorizedException"_s;
        answer.body = QJsonObject{{u"__type"_s, answer.errorType}, {u"message"_s, u"User is disabled."_s}};
    }
    writePoolAnswer(responder, answer);
}

bool IdentityServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Nothing can be answered until start has created the pool; false hands the request to
    // missingHandler.
    if (!m_pool)
        return false;
    QHttpServerResponder responder = makeResponder(request, socket);
    const QString path = request.url().path();
    const QHttpServerRequest::Method method = request.method();
    if (path == u"/"_s) {
        answerPool(request, responder);
    } else if (method == QHttpServerRequest::Method::Get
               && path == u'/' + m_settings.poolId + QLatin1String(FakeAuthServer::discoveryPath)) {
        write(responder, m_browser->discovery());
    } else if (method == QHttpServerRequest::Method::Get && path == QLatin1String(FakeAuthServer::authorizePath)) {
        write(responder, m_browser->authorize(recorded(request)));
    } else if (method == QHttpServerRequest::Method::Post && path == QLatin1String(FakeAuthServer::tokenPath)) {
        ScriptedResponse answer = m_browser->token(recorded(request));
        const QString idToken = QJsonDocument::fromJson(answer.body).object().value(u"id_token"_s).toString();
        // value(1) gives an empty part when the token has no second one, where at(1) would assert.
        // The refusal uses the OAuth error form, unlike the pool's answer in answerPool.
        if (!idToken.isEmpty() && m_disabled.contains(segment(idToken.toLatin1().split('.').value(1)).value(u"sub"_s).toString()))
            answer = ScriptedResponse{
                .status = 400,
                .headers = {{"Content-Type", "application/json"}},
                .body = QJsonDocument(QJsonObject{{u"error"_s, u"invalid_grant"_s},
                                                  {u"error_description"_s, u"User is disabled."_s}})
                            .toJson(QJsonDocument::Compact)};
        write(responder, answer);
    } else {
        return false;
    }
    return true;
}

void IdentityServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace korvo::dev

#include "moc_identityserver.cpp"
