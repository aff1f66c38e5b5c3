// PKCE and the browser sign-in's protocol pieces: verifier and challenge,
// the authorize address, the exchange form, the token answer, the endpoints
// the sign-in accepts and the page the browser shows.
#include "core/network/httpfailure.h"
#include "features/auth/data/idpprotocol.h"
#include "features/auth/data/pkce.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QUrlQuery>

using namespace korvo;
using namespace Qt::StringLiterals;

// Checks the sign-in's building blocks as plain functions, with no server, event loop or browser:
// a test passes in values and compares the exact text, tokens or exception that come back. The
// pieces follow the order of a sign-in, from verifier, challenge and state through the authorize
// address to the token exchange and the closing page, and end with the rule for which endpoints
// are accepted. Just the random values are checked by their length, spread and difference.
TEST(Pkce, VerifiersHave96CharactersFromTheAlphabetAndCoverItEvenly)
{
    const QString alphabet = QString::fromLatin1(codeVerifierAlphabet);
    ASSERT_EQ(alphabet.size(), 66);
    QHash<QChar, int> counts;
    QSet<QString> seen;
    constexpr int verifiers = 2000;
    for (int i = 0; i < verifiers; ++i) {
        const QString verifier = createCodeVerifier();
        ASSERT_EQ(verifier.size(), 96);
        for (const QChar c : verifier) {
            ASSERT_TRUE(alphabet.contains(c)) << c.toLatin1();
            ++counts[c];
        }
        seen.insert(verifier);
        // A SHA-256 hash has 32 bytes, which make 43 Base64 characters once the padding is left
        // off.
        EXPECT_EQ(codeChallengeS256(verifier).size(), 43);
    }
    EXPECT_EQ(seen.size(), verifiers);
    // 192,000 draws: about 2,909 per character. Plain bytes taken modulo 66
    // would leave each of the last 8 characters about 23 % short.
    ASSERT_EQ(counts.size(), 66);
    const double expected = 96.0 * verifiers / 66;
    // Ten percent is about 291 draws, while chance moves a single count by some 54, so a fair
    // generator stays well inside.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        EXPECT_NEAR(it.value(), expected, expected * 0.1) << it.key().toLatin1();
    double tail = 0;
    for (const QChar c : alphabet.right(8))
        tail += counts.value(c);
    // Averaging the last eight characters evens out chance and allows a tighter limit of about 73.
    // Taken modulo 66, the 256 byte values would hit the first 58 characters four times and the
    // last eight three times: 192,000 * 3 / 256 = 2,250 instead of 2,909.
    EXPECT_NEAR(tail / 8, expected, expected * 0.025);
}

TEST(Pkce, ChallengeIsTheUnpaddedBase64UrlSha256)
{
    // RFC 7636, appendix B.
    EXPECT_EQ(codeChallengeS256(u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"_s),
              u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_s);
}

TEST(Pkce, StatesCarryAtLeast128RandomBits)
{
    const QString a = createOAuthState();
    // Sixteen bytes are 128 bits; the text is decoded first because its own length is a third
    // larger.
    EXPECT_GE(QByteArray::fromBase64(a.toLatin1(), QByteArray::Base64UrlEncoding).size(), 16);
    EXPECT_NE(a, createOAuthState());
}

TEST(AuthorizeUrl, ReplacesTheWholeQueryAndAddsTheHintOnlyWhenGiven)
{
    // The endpoint brings a query of its own, with a client_id that would compete with the real
    // one if it were kept.
    const QUrl endpoint(u"https://auth.x.example/oauth2/authorize?stale=1&client_id=other"_s);
    // The last field is the login hint. Empty means that the parameter is left out, not sent
    // without a value.
    AuthorizeRequest request{u"client-1"_s, u"http://localhost:8770/callback"_s, u"Okta"_s, u"CH"_s, u"ST"_s, u""_s};
    const QUrl without = buildCognitoAuthorizeUrl(endpoint, request);
    EXPECT_EQ(without.toString(QUrl::RemoveQuery), u"https://auth.x.example/oauth2/authorize"_s);
    // Compared in encoded form, so the order of the parameters and the escaping of the redirect
    // address count too.
    EXPECT_EQ(without.query(QUrl::FullyEncoded),
              u"response_type=code&client_id=client-1&redirect_uri=http%3A%2F%2Flocalhost%3A8770%2Fcallback"
              "&scope=openid%20email%20profile&identity_provider=Okta&code_challenge=CH&code_challenge_method=S256"
              "&prompt=login&state=ST"_s);

    request.loginHint = u"a+b@x.example"_s;
    const QUrlQuery with(buildCognitoAuthorizeUrl(endpoint, request));
    EXPECT_EQ(with.queryItemValue(u"login_hint"_s, QUrl::FullyDecoded), u"a+b@x.example"_s);
    EXPECT_FALSE(with.hasQueryItem(u"stale"_s));
}

TEST(TokenExchange, FormFieldsInOrder)
{
    // The space becomes %20 and not "+", while the four marks in the verifier stay as they are.
    EXPECT_EQ(buildTokenExchangeBody(u"c1"_s, u"co de"_s, u"http://localhost:8770/callback"_s, u"v~._-"_s),
              "grant_type=authorization_code&client_id=c1&code=co%20de"
              "&redirect_uri=http%3A%2F%2Flocalhost%3A8770%2Fcallback&code_verifier=v~._-");
}

TEST(TokenExchange, TokensFromTheAnswer)
{
    // Given in UTC, so that the change to local time in the result can be seen.
    const QDateTime received = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    const AuthTokens tokens = tokensFromCognitoJson(
        QJsonObject{{u"id_token"_s, u"i"_s}, {u"refresh_token"_s, u"r"_s}, {u"expires_in"_s, 3600.7}}, received);
    // The lifetime of 3600.7 is cut to 3600 whole seconds. The answer holds no access token, which
    // leaves that field empty and is no error.
    EXPECT_EQ(tokens, (AuthTokens{u"i"_s, QString(), u"r"_s, received.toLocalTime().addSecs(3600)}));
    EXPECT_EQ(tokens.expiresAt.timeSpec(), Qt::LocalTime);

    // Takes one field away at a time from an answer that is otherwise complete, so the failure can
    // come from that field alone.
    for (const QString &missing : {u"id_token"_s, u"refresh_token"_s, u"expires_in"_s}) {
        QJsonObject answer{{u"id_token"_s, u"i"_s}, {u"refresh_token"_s, u"r"_s}, {u"expires_in"_s, 60}};
        answer.remove(missing);
        try {
            (void)tokensFromCognitoJson(answer, received);
            ADD_FAILURE() << missing.toStdString();
        } catch (const AuthException &e) {
            EXPECT_EQ(e.message(), u"Malformed token response"_s);
            EXPECT_EQ(e.reason(), AuthFailureReason::unauthorized);
        }
    }
    // A field that is there with the wrong type is a FormatError, unlike a missing one, so callers
    // have two exceptions to expect.
    EXPECT_THROW((void)tokensFromCognitoJson(
                     QJsonObject{{u"id_token"_s, 5}, {u"refresh_token"_s, u"r"_s}, {u"expires_in"_s, 60}}, received),
                 FormatError);
}

TEST(TokenExchange, AnswerBodiesAreObjectsOrJsonTextOfOne)
{
    HttpResponse response;
    // The body arrived as text rather than as parsed JSON, and is parsed on demand.
    response.data = QJsonValue(u"{\"a\":1}"_s);
    EXPECT_EQ(asJsonMap(response).value(u"a"_s).toInt(), 1);
    response.data = QJsonValue(u"<html>"_s);
    EXPECT_THROW((void)asJsonMap(response), FormatError);
}

TEST(Callback, ErrorsAndThePage)
{
    // Of the two codes tried, access_denied is the user's own choice and gets its own reason;
    // server_error is a failed sign-in.
    EXPECT_EQ(mapCallbackError(u"access_denied"_s).reason(), AuthFailureReason::cancelled);
    EXPECT_EQ(mapCallbackError(u"access_denied"_s).message(), u"Sign-in cancelled"_s);
    EXPECT_EQ(mapCallbackError(u"server_error"_s).reason(), AuthFailureReason::unauthorized);
    EXPECT_EQ(mapCallbackError(u"server_error"_s).message(), u"Sign-in failed"_s);

    const QString page = QString::fromUtf8(closePage(u"Sign-in failed — you can close this window."_s));
    EXPECT_TRUE(page.contains(u"<title>Fernlo</title>"_s));
    EXPECT_TRUE(page.contains(u"<h2 style=\"font-weight:600;text-align:center\">Sign-in failed — you can close this window.</h2>"_s));
    EXPECT_TRUE(page.contains(u"background:#0b1220;color:#e6edf3"_s));
}

TEST(Endpoints, HttpsAlwaysHttpOnlyOnLoopbackInTheDevBuild)
{
    // Expected answers with the second argument of isAcceptableEndpoint false (release) and true
    // (dev).
    struct Case {
        const char *url;
        bool release;
        bool dev;
    };
    // The host must be a loopback name as a whole: 127.0.0.1.x.example merely begins like one and
    // is refused in both builds. Another scheme or an address without scheme and host is refused
    // as well.
    const QList<Case> cases{
        {"https://auth.x.example/oauth2/token", true, true},
        {"http://auth.x.example/oauth2/token", false, false},
        {"http://127.0.0.1:9000/oauth2/token", false, true},
        {"http://localhost:9000/oauth2/token", false, true},
        {"http://[::1]:9000/oauth2/token", false, true},
        {"http://127.0.0.1.x.example/oauth2/token", false, false},
        {"ftp://auth.x.example/token", false, false},
        {"/oauth2/token", false, false},
    };
    for (const Case &c : cases) {
        const QUrl url(QString::fromLatin1(c.url), QUrl::StrictMode);
        EXPECT_EQ(isAcceptableEndpoint(url, false), c.release) << c.url;
        EXPECT_EQ(isAcceptableEndpoint(url, true), c.dev) << c.url;
    }
}
