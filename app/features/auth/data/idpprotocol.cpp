#include "features/auth/data/idpprotocol.h"

#include "core/network/httpfailure.h"
#include "core/network/jsontext.h"
#include "core/url/urlencoding.h"
#include "features/auth/data/bffjson.h"
#include "features/auth/data/desktopidptexts.h"

#include <QHostAddress>

namespace korvo {
using namespace Qt::StringLiterals;

QUrl buildCognitoAuthorizeUrl(const QUrl &authorizationEndpoint, const AuthorizeRequest &request)
{
    QList<QPair<QString, QString>> query{
        {u"response_type"_s, u"code"_s},
        {u"client_id"_s, request.clientId},
        {u"redirect_uri"_s, request.redirectUri},
        {u"scope"_s, QString::fromLatin1(idpScope)},
        {u"identity_provider"_s, request.identityProvider},
        {u"code_challenge"_s, request.codeChallenge},
        {u"code_challenge_method"_s, u"S256"_s},
        {u"prompt"_s, u"login"_s},
        {u"state"_s, request.state},
    };
    if (request.loginHint && !request.loginHint->isEmpty())
        query.append({u"login_hint"_s, *request.loginHint});
    QUrl url = authorizationEndpoint;
    url.setQuery(QString::fromLatin1(url::encodeQuery(query)), QUrl::StrictMode);
    return url;
}

QByteArray buildTokenExchangeBody(const QString &clientId, const QString &code, const QString &redirectUri,
                                  const QString &codeVerifier)
{
    return url::encodeQuery({{u"grant_type"_s, u"authorization_code"_s},
                             {u"client_id"_s, clientId},
                             {u"code"_s, code},
                             {u"redirect_uri"_s, redirectUri},
                             {u"code_verifier"_s, codeVerifier}});
}

QJsonObject asJsonMap(const HttpResponse &response)
{
    if (response.data.isObject())
        return response.data.toObject();
    const QByteArray text = response.data.isString() ? response.data.toString().toUtf8() : response.body;
    const std::optional<QJsonValue> parsed = parseJson(text);
    if (!parsed || !parsed->isObject())
        throw FormatError("the answer is not a JSON object");
    return parsed->toObject();
}

AuthTokens tokensFromCognitoJson(const QJsonObject &answer, const QDateTime &receivedAt)
{
    const auto member = [&answer](const QString &key, bool (QJsonValue::*isType)() const) -> std::optional<QJsonValue> {
        const QJsonValue value = answer.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!(value.*isType)())
            throw FormatError(("token answer member \"" + key + "\" has the wrong type").toStdString());
        return value;
    };
    const auto idToken = member(u"id_token"_s, &QJsonValue::isString);
    const auto refreshToken = member(u"refresh_token"_s, &QJsonValue::isString);
    const auto accessToken = member(u"access_token"_s, &QJsonValue::isString);
    const auto expiresIn = member(u"expires_in"_s, &QJsonValue::isDouble);
    if (!idToken || !refreshToken || !expiresIn || idToken->toString().isEmpty() || refreshToken->toString().isEmpty())
        throw AuthException(QString::fromUtf8(idptext::malformedTokens), AuthFailureReason::unauthorized);
    return AuthTokens{idToken->toString(), accessToken ? accessToken->toString() : QString(), refreshToken->toString(),
                      receivedAt.toLocalTime().addSecs(bff::wholeSeconds(expiresIn->toDouble()))};
}

AuthException mapCallbackError(const QString &error)
{
    if (error == u"access_denied"_s)
        return AuthException(QString::fromUtf8(idptext::cancelled), AuthFailureReason::cancelled);
    return AuthException(QString::fromUtf8(idptext::failed), AuthFailureReason::unauthorized);
}

QByteArray closePage(const QString &message)
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Fernlo</title></head>\n"
           "<body style=\"margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;"
           "background:#0b1220;color:#e6edf3;font-family:system-ui,-apple-system,'Segoe UI',sans-serif\">\n"
           "<h2 style=\"font-weight:600;text-align:center\">"
        + message.toHtmlEscaped().toUtf8() + "</h2>\n</body></html>\n";
}

bool isAcceptableEndpoint(const QUrl &url, bool allowLoopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return true;
    if (scheme != u"http"_s || !allowLoopbackHttp)
        return false;
    const QString host = url.host().toLower();
    return host == u"localhost"_s || QHostAddress(host).isLoopback();
}

} // namespace korvo
