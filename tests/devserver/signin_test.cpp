// The dev backend's sign-in side, started in-process over TLS with the
// certificates and demo account that set-up makes: the app's identity-provider
// client and backend sign-in client against it, with and without the dev CA.
#include "demopeople.h"
#include "devfolder.h"
#include "identityserver.h"
#include "signinroutes.h"

#include "clock/virtualclock.h"
#include "core/network/httpfailure.h"
#include "core/network/devtrust.h"
#include "domain/entities/orderedjsonobject.h"
#include "features/auth/data/bffclient.h"
#include "features/auth/data/browseridpauthenticator.h"
#include "features/auth/data/cognitoauthservice.h"
#include "features/auth/data/flme.h"
#include "features/beta_access/data/betaaccessinterceptor.h"

#include "http/spin.h"

#include "devcertsrun.h"
#include "browser/fakebrowser.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHttpServer>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::dev::DemoAccount;
using korvo::dev::DevFolder;
using korvo::dev::IdentityServer;
using korvo::dev::SignInRoutes;
using korvo::testing::spinUntil;

namespace {

// Takes the task by value and moves it on, because a QCoro task can't be copied.
template<typename T>
T run(QCoro::Task<T> task)
{
    return korvo::testing::runTask(std::move(task));
}

// The status stays 0 when no HTTP answer came, for example after a failed TLS handshake; the error
// then tells what happened.
struct Answer {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
};

// One GET outside the app's clients, with the process's default TLS.
Answer fetch(const QUrl &url, const QByteArray &authorization = {})
{
    // A new manager for each call, so no connection opened under earlier trust settings is used
    // again and the present default TLS configuration counts.
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    spinUntil([&] { return reply->isFinished(); });
    // All values are copied out here, before the reply and then its manager are destroyed on
    // return.
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(), reply->readAll()};
}

// Binding to port 0 makes the system choose a free port. The probe closes on return, which leaves
// the port for the caller to listen on.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The form JWTs use: the URL alphabet without padding. With plain base64 the forged tokens below
// could be refused for their spelling alone.
QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Turns just an HttpFailure into a value; another kind of exception goes on to the test framework,
// and an empty result means the call did not throw.
std::optional<HttpFailureKind> httpFailureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const HttpFailure &failure) {
        return failure.kind();
    }
    return std::nullopt;
}

class DevBackendSignIn : public ::testing::Test {
protected:
    // Runs once for the whole suite, as the tests only read what it makes; each SetUp then loads
    // the certificates and accounts from that folder.
    static void SetUpTestSuite()
    {
        // The test main gives the process a private XDG data home: the folder
        // that both the dev backend and the app's devCaFile() read.
        ASSERT_TRUE(korvo::test::runDevCerts(qEnvironmentVariable("XDG_DATA_HOME")));
    }

    void SetUp() override
    {
        // Saved before a test can add the dev CA. The default configuration belongs to the
        // process, so without restoring it in TearDown the tests that expect failed handshakes
        // would depend on the order of the run.
        savedTls = QSslConfiguration::defaultConfiguration();
        const DevFolder folder;
        demo = folder.demoAccount();
        const QSslConfiguration tls = folder.serverTls();
        // The identity server and the backend use the same certificate settings, and the server
        // runs on the virtual clock, so a test can let a token expire by moving that clock.
        identity = std::make_unique<IdentityServer>(IdentityServer::Settings{.host = u"127.0.0.1"_s}, tls, time);
        // Port 0 leaves the choice to the system, so the clients must ask the running server for
        // its endpoint and issuer.
        ASSERT_TRUE(identity->start(0));
        // The pool is filled before a test signs in, from the same accounts that the set-up wrote
        // to the folder.
        dev::addDemoPeople(*identity, demo, folder.managerAccount());
        // TLS is set before listen(), so the first connection already meets HTTPS.
        backend.sslSetup(tls);
        // Reset mails are kept in a list instead of being sent, which lets a test count them and
        // follow the link.
        routes = std::make_unique<SignInRoutes>(backend, *identity, demo, [this](const QString &email, const QUrl &link) {
            mails.append({email, link});
        });
        // Gives the port the system chose, or 0 when listening failed, which is why 0 ends the
        // set-up.
        backendPort = backend.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(backendPort, 0);
    }

    void TearDown() override { QSslConfiguration::setDefaultConfiguration(savedTls); }

    // Builds a new service on each call, so sign-ins share no state. The browser stays null for
    // password sign-in and is passed only where a test goes through an identity provider.
    [[nodiscard]] std::unique_ptr<CognitoAuthService> cognito(std::shared_ptr<DesktopIdpAuthenticator> browser = nullptr)
    {
        CognitoSettings settings{u"local_devpool"_s, u"devclient"_s, identity->endpoint().toString(), identity->issuer()};
        return std::make_unique<CognitoAuthService>(nullptr, std::move(settings), std::move(browser), defaultClock(),
                                                    defaultTimerFactory());
    }
    // Without a path this is the base address that bff() hands to the client.
    [[nodiscard]] QUrl backendUrl(const QString &path = {}) const
    {
        return QUrl(u"https://127.0.0.1:%1%2"_s.arg(backendPort).arg(path));
    }
    [[nodiscard]] std::shared_ptr<BffClient> bff() const
    {
        return BffClient::forBase(backendUrl().toString(),
                                  std::make_shared<BetaAccessInterceptor>([](const BetaAccessDenial &) {}),
                                  defaultTimerFactory(), defaultClock());
    }
    // Throws when the answer is not a success, because ASSERT can't be used in a function that
    // returns a value. An HttpFailure from the login passes through untouched, and the test
    // without the dev CA relies on that.
    AuthTokens signInDemo()
    {
        const PasswordLoginResult result = run(cognito()->loginWithPassword(demo.email, demo.password));
        if (!std::holds_alternative<PasswordLoginSuccess>(result))
            throw std::runtime_error("the demo account did not sign in");
        return std::get<PasswordLoginSuccess>(result).tokens;
    }
    // Asks with a plain request and parses with the app's own type. A body that can't be parsed
    // becomes an empty object, so the caller's checks fail on the values and the test does not
    // crash.
    [[nodiscard]] FlMe me(const QString &idToken) const
    {
        const Answer answer = fetch(backendUrl(u"/me"_s), "Bearer " + idToken.toLatin1());
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return FlMe::fromJson(OrderedJsonObject::fromJson(answer.body).value_or(OrderedJsonObject()));
    }

    // Starts at the real time because the app's clients run on the default clock; a start far away
    // from it would make their view of token times disagree with the server's.
    korvo::testing::VirtualClock time{QDateTime::currentDateTimeUtc()};
    QSslConfiguration savedTls;
    DemoAccount demo;
    std::unique_ptr<IdentityServer> identity;
    QHttpServer backend;
    std::unique_ptr<SignInRoutes> routes;
    quint16 backendPort = 0;
    QList<std::pair<QString, QUrl>> mails;
};

} // namespace

TEST_F(DevBackendSignIn, TheDemoCredentialSignsInAndMeAnswersTheDemoUser)
{
    // Comes before the clients are used, since without it both servers would fail the TLS
    // handshake.
    ASSERT_TRUE(trustCaFile(devCaFile()));
    const auto client = bff();

    // "View demo": the credential comes from the backend.
    const std::optional<DemoCredential> credential = run(client->fetchDemoCredential());
    ASSERT_TRUE(credential);
    EXPECT_EQ(credential->email, demo.email);
    EXPECT_EQ(credential->password, demo.password);

    const PasswordLoginResult result = run(cognito()->loginWithPassword(credential->email, credential->password));
    ASSERT_TRUE(std::holds_alternative<PasswordLoginSuccess>(result));
    const AuthTokens tokens = std::get<PasswordLoginSuccess>(result).tokens;
    // The answer has three values: true for the demo user here, false for another signed-in user,
    // and none when the backend refuses the token.
    EXPECT_EQ(run(client->fetchMeDemo(tokens.idToken)), std::optional<bool>(true));

    const FlMe user = me(tokens.idToken);
    EXPECT_EQ(user.email, demo.email);
    EXPECT_EQ(user.username, u"demo"_s);
    // The same map is compared with the backend's answer and with the token's own claims, so the
    // two sources can't drift apart unnoticed.
    const FlRoleMap managerAtBoth{{u"north-basin"_s, FlRole::manager}, {u"south-works"_s, FlRole::manager}};
    EXPECT_EQ(user.claims.roles, managerAtBoth);
    EXPECT_FALSE(user.claims.superAdmin);
    // The app reads the same claims from the ID token itself.
    EXPECT_EQ(parseFlClaims(korvo::testing::FakeIdentityProvider::tokenPayload(tokens.idToken)).roles, managerAtBoth);
}

TEST_F(DevBackendSignIn, WithoutTheDevCaNothingConnects)
{
    // The system's store alone, as in the production build.
    EXPECT_EQ(httpFailureOf([&] { (void)signInDemo(); }), HttpFailureKind::badCertificate);
    // The backend client reports a failed connection as no credential, while the sign-in above
    // throws.
    EXPECT_EQ(run(bff()->fetchDemoCredential()), std::nullopt);
    // The backend and the identity server listen separately, so each is tried by itself.
    EXPECT_EQ(fetch(backendUrl(u"/auth/demo-credential"_s)).error, QNetworkReply::SslHandshakeFailedError);
    EXPECT_EQ(fetch(QUrl(identity->issuer() + u"/.well-known/openid-configuration"_s)).error,
              QNetworkReply::SslHandshakeFailedError);
}

TEST_F(DevBackendSignIn, TheDevBuildTrustsTheDevCaForLoopbackHostsOnly)
{
    // Kept to prove further down that trust for loopback does not touch the process-wide list.
    const QList<QSslCertificate> before = QSslConfiguration::defaultConfiguration().caCertificates();
    // A missing file is reported with false and trusts nothing, so the loopback address on the
    // next line gets no configuration either.
    EXPECT_FALSE(trustCaFileForLoopback(devCaFile() + u".missing"_s));
    EXPECT_FALSE(devTrustFor(backendUrl()));
    ASSERT_TRUE(trustCaFileForLoopback(devCaFile()));

    // The process's default is left alone: nothing loads the system's store.
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates(), before);
    const struct {
        const char *address;
        bool devCa;
    } addresses[] = {
        {"https://127.0.0.1:8443/me", true},     {"wss://localhost:8443/ws/alerts", true},
        {"https://LOCALHOST/", true},            {"https://127.0.0.2/", true},
        {"https://[::1]:8445/", true},           {"http://127.0.0.1:8444/", false},
        {"https://example.com/", false},         {"https://localhost.example.com/", false},
        {"wss://10.0.0.1/ws", false},            {"https://127.0.0.1.example.com/", false},
    };
    for (const auto &a : addresses) {
        const std::optional<QSslConfiguration> tls = devTrustFor(QUrl(QString::fromLatin1(a.address)));
        EXPECT_EQ(tls.has_value(), a.devCa) << a.address;
        if (tls) {
            // The configuration holds the dev CA alone, without the system's authorities.
            EXPECT_EQ(tls->caCertificates(), QSslCertificate::fromPath(devCaFile())) << a.address;
        }
    }

    // The clients reach the dev backend and its identity provider on loopback.
    const AuthTokens tokens = signInDemo();
    // This client was given no TLS settings by the test, so success shows that it picks up the
    // loopback trust by itself.
    EXPECT_EQ(run(bff()->fetchMeDemo(tokens.idToken)), std::optional<bool>(true));
    // A request outside the clients keeps the default, which never met the dev CA.
    EXPECT_EQ(fetch(backendUrl(u"/auth/demo-credential"_s)).error, QNetworkReply::SslHandshakeFailedError);
}

TEST_F(DevBackendSignIn, TheLoopbackAuthorityIsReadWhenALoopbackAddressFirstAsks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Only a path at this point; the file is copied there later in the test.
    const QString later = folder.filePath(u"ca.pem"_s);
    const QUrl loopback(u"https://127.0.0.1:8443/me"_s);

    // Nothing is read at the call: the file may come after it, and an
    // address elsewhere does not read it.
    trustCaFileForLoopbackWhenAsked(later);
    EXPECT_FALSE(devTrustFor(QUrl(u"https://example.com/"_s)));
    // The file appears after both the registration and the question about another host, so the
    // certificate found below can only have been read when the loopback address asked.
    ASSERT_TRUE(QFile::copy(devCaFile(), later));
    std::optional<QSslConfiguration> tls = devTrustFor(loopback);
    ASSERT_TRUE(tls);
    EXPECT_EQ(tls->caCertificates(), QSslCertificate::fromPath(devCaFile()));
    // Read once: the authority stays when the file goes.
    ASSERT_TRUE(QFile::remove(later));
    // Another scheme, host name and path on purpose: what was read for the first loopback address
    // serves the others too.
    tls = devTrustFor(QUrl(u"wss://localhost:8443/ws/alerts"_s));
    ASSERT_TRUE(tls);
    EXPECT_EQ(tls->caCertificates(), QSslCertificate::fromPath(devCaFile()));

    // A file that is missing when asked trusts nothing, and replaces what was trusted.
    trustCaFileForLoopbackWhenAsked(later);
    EXPECT_FALSE(devTrustFor(loopback));
    // Asked again to show that the failed read does not bring back the authority trusted before.
    EXPECT_FALSE(devTrustFor(loopback));
}

TEST_F(DevBackendSignIn, TrustingTheDevCaKeepsTheSystemStore)
{
    const QList<QSslCertificate> before = QSslConfiguration::defaultConfiguration().caCertificates();
    EXPECT_FALSE(trustCaFile(devCaFile() + u".missing"_s));
    // The failed call must leave the list exactly as it was, not emptied or half changed.
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates(), before);

    ASSERT_TRUE(trustCaFile(devCaFile()));
    const QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
    // Setting a list of authorities replaces the default one, so the system's have to be carried
    // over or ordinary sites would stop connecting. ASSERT stops at the first one missing instead
    // of reporting each.
    for (const QSslCertificate &system : QSslConfiguration::systemCaCertificates())
        ASSERT_TRUE(trusted.contains(system));
    for (const QSslCertificate &ca : QSslCertificate::fromPath(devCaFile()))
        EXPECT_TRUE(trusted.contains(ca));
    // Once is enough: a second call adds nothing.
    ASSERT_TRUE(trustCaFile(devCaFile()));
    // Compares sizes, because contains() would not notice an authority that was added twice.
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates().size(), trusted.size());
}

TEST_F(DevBackendSignIn, MeRefusesTokensItCannotTrust)
{
    ASSERT_TRUE(trustCaFile(devCaFile()));
    const QString token = signInDemo().idToken;
    // A signed JWT has three parts: header, payload and signature. The forged tokens below are put
    // together from these.
    const QList<QByteArray> parts = token.toLatin1().split('.');
    ASSERT_EQ(parts.size(), 3);
    QJsonObject raised = korvo::testing::FakeIdentityProvider::tokenPayload(token);
    // The forged payload claims more rights than the account has, the change that a signature
    // check exists to stop.
    raised.insert(u"fl_super_admin"_s, true);
    const QByteArray raisedPayload = base64Url(QJsonDocument(raised).toJson(QJsonDocument::Compact));
    // A correct HMAC-SHA256 over the header and the changed payload, but with a key the server
    // does not use. The token is sound in form, so only checking against the server's own key can
    // refuse it.
    const QByteArray otherKeySignature = base64Url(
        QMessageAuthenticationCode::hash(parts[0] + '.' + raisedPayload, "another key", QCryptographicHash::Sha256));

    // Each case breaks one thing. The empty authorization makes fetch() send no header at all, and
    // the unsigned token ends in a dot, so it still has three parts, the last of them empty.
    const struct {
        const char *name;
        QByteArray authorization;
    } cases[] = {
        {"no header", {}},
        {"not a bearer", "Basic ZGVtbzpkZW1v"},
        {"changed payload", "Bearer " + parts[0] + '.' + raisedPayload + '.' + parts[2]},
        {"another key", "Bearer " + parts[0] + '.' + raisedPayload + '.' + otherKeySignature},
        {"unsigned", "Bearer " + base64Url(R"({"alg":"none","typ":"JWT"})") + '.' + raisedPayload + '.'},
        {"not a JWT", "Bearer " + parts[1]},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fetch(backendUrl(u"/me"_s), c.authorization).status, 401) << c.name;

    // The untouched token is accepted, so the refusals above come from the changes and not from a
    // server that refuses everything.
    EXPECT_EQ(fetch(backendUrl(u"/me"_s), "Bearer " + token.toLatin1()).status, 200);
    // Moves the server's clock by 3,600,000 ms, one hour. Nothing else changes, so the same token
    // now fails because of its age.
    time.advance(3600 * 1000);
    EXPECT_EQ(fetch(backendUrl(u"/me"_s), "Bearer " + token.toLatin1()).status, 401) << "expired";
    // The client turns the refusal into an empty result; it does not answer false, which would
    // mean a valid user who is not the demo one.
    EXPECT_EQ(run(bff()->fetchMeDemo(token)), std::nullopt);
}

TEST_F(DevBackendSignIn, BrowserSignInRunsUnderThePoolsIssuer)
{
    ASSERT_TRUE(trustCaFile(devCaFile()));
    korvo::test::FakeBrowser browser;
    // The authenticator gets a port that was free a moment ago, and the fake browser's launcher in
    // place of a real one, so the sign-in runs without a person.
    auto authenticator =
        std::make_shared<BrowserIdpAuthenticator>(BrowserIdpSettings{u"devclient"_s, freePort(), false}, browser.launcher(),
                                                  defaultClock(), defaultTimerFactory());
    const AuthTokens tokens = run(cognito(authenticator)->loginWithIdp(u"Google"_s, QLatin1String(dev::staffEmail)));

    ASSERT_EQ(browser.opened.size(), 1);
    // The query is cut off because the test is about the address alone: the page must lie under
    // the identity server's own endpoint.
    EXPECT_EQ(browser.opened.first().adjusted(QUrl::RemoveQuery), identity->endpoint().resolved(u"/oauth2/authorize"_s));
    const FlMe user = me(tokens.idToken);
    EXPECT_EQ(user.email, QLatin1String(dev::staffEmail));
    // Staff rights have to arrive through the browser path as they do in a token from a password
    // sign-in.
    EXPECT_TRUE(user.claims.superAdmin);
    // False and not empty: the backend accepts this token but knows that it is not the demo
    // user's.
    EXPECT_EQ(run(bff()->fetchMeDemo(tokens.idToken)), std::optional<bool>(false));
}

TEST_F(DevBackendSignIn, AResetLinkGoesOnlyToAccountsThatCanUseIt)
{
    ASSERT_TRUE(trustCaFile(devCaFile()));
    const QString ana = u"ana@plant.test"_s;
    // A user of the test's own, because the demo account is one of those that get no link.
    identity->pool().addUser({.email = ana, .password = u"Ana-Pass-1"_s});
    const auto client = bff();

    // Every address gets the same answer; only a known, resettable one a link.
    for (const QString &email : {demo.email, u"nobody@plant.test"_s, ana})
        EXPECT_TRUE(run(client->forgotPassword(email))) << email.toStdString();
    // Three addresses were asked for and one mail went out, so the demo account and the unknown
    // address got none although the client saw success for both.
    ASSERT_EQ(mails.size(), 1);
    // These names refer into the list, so no further mail may be added while they are in use.
    const auto &[to, link] = mails.first();
    EXPECT_EQ(to, ana);
    EXPECT_EQ(link.adjusted(QUrl::RemoveQuery), SignInRoutes::resetLinkBase());
    EXPECT_TRUE(link.host().startsWith(u"korvo."_s));
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItemValue(u"reset"_s), u"1"_s);
    // Fully decoded, since the address may be percent-encoded in the link and would then not equal
    // the plain one.
    EXPECT_EQ(query.queryItemValue(u"email"_s, QUrl::FullyDecoded), ana);

    // The code sets a new password at the identity provider.
    const auto service = cognito();
    // The code is taken from the mailed link and used at the identity server, which shows that the
    // backend's link and the server's pool belong together. The sign-in after it proves that the
    // new password took effect.
    EXPECT_EQ(run(service->confirmPasswordReset(ana, query.queryItemValue(u"code"_s), u"Ana-Pass-2-new"_s)),
              PasswordResetResult::ok);
    EXPECT_TRUE(std::holds_alternative<PasswordLoginSuccess>(run(service->loginWithPassword(ana, u"Ana-Pass-2-new"_s))));
    // The demo account still signs in with its password.
    EXPECT_NO_THROW((void)signInDemo());
}

TEST_F(DevBackendSignIn, NoInvitationIsOpen)
{
    ASSERT_TRUE(trustCaFile(devCaFile()));
    // Address, token and password are all filled in, and the refusal has to come back as a result
    // the app can show, not as an exception.
    EXPECT_EQ(run(bff()->completeInvite(u"new@plant.test"_s, u"any-token"_s, u"New-Pass-1234!"_s)),
              InviteResult::inviteInvalid);
}
