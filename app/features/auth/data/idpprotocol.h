#pragma once
// The pieces of the browser sign-in's protocol that need no network: the
// authorize address, the code-exchange form, reading the token answer, the
// callback's errors and the page the browser shows at the end.

#include "core/network/appexception.h"
#include "core/network/httpresponse.h"
#include "features/auth/data/authtokens.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace korvo {

// What the authorize request carries besides the endpoint.
struct AuthorizeRequest {
    QString clientId;
    QString redirectUri;
    QString identityProvider;
    QString codeChallenge;
    QString state;
    std::optional<QString> loginHint;
};

inline constexpr char idpScope[] = "openid email profile";

// The endpoint with its whole query replaced: response_type, client_id,
// redirect_uri, scope, identity_provider, code_challenge,
// code_challenge_method, prompt, state, and login_hint for a non-empty hint.
[[nodiscard]] QUrl buildCognitoAuthorizeUrl(const QUrl &authorizationEndpoint, const AuthorizeRequest &request);

// The form body of the code exchange: grant_type, client_id, code,
// redirect_uri, code_verifier.
[[nodiscard]] QByteArray buildTokenExchangeBody(const QString &clientId, const QString &code,
                                                const QString &redirectUri, const QString &codeVerifier);

// The answer body as an object: the decoded object, else its text parsed.
// Throws FormatError for anything else.
[[nodiscard]] QJsonObject asJsonMap(const HttpResponse &response);

// The token set of a token answer; `expiresAt` = `receivedAt` (local time)
// plus "expires_in". Throws AuthException "Malformed token response" when a
// field is missing and FormatError when one has the wrong type.
[[nodiscard]] AuthTokens tokensFromCognitoJson(const QJsonObject &answer, const QDateTime &receivedAt);

// "access_denied" is the user's cancel; every other error a failed sign-in.
[[nodiscard]] AuthException mapCallbackError(const QString &error);

// The UTF-8 HTML page the browser shows after the redirect.
[[nodiscard]] QByteArray closePage(const QString &message);

// An endpoint the sign-in may use: https, or http on a loopback host when
// `allowLoopbackHttp` (dev builds).
[[nodiscard]] bool isAcceptableEndpoint(const QUrl &url, bool allowLoopbackHttp);

} // namespace korvo
