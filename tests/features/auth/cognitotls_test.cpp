// The fake identity provider over HTTPS, as the dev backend serves it: a
// sign-in through a TLS connection that the client verifies.
#include "features/auth/data/cognitoauthservice.h"

#include "idp/fakeidpserver.h"
#include "signing/testpublisher.h"

#include "cognitotesthelpers.h"

#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

#include <memory>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::FakeIdentityProvider;
using korvo::testing::FakeIdpServer;

TEST(FakeIdpOverTls, SignsInThroughAVerifiedConnection)
{
    const auto [certificate, key] = korvo::testing::makeLoopbackTlsCertificate();
    ASSERT_FALSE(certificate.isNull());
    ASSERT_FALSE(key.isNull());

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    FakeIdpServer idp;
    idp.useTls(tls);
    ASSERT_TRUE(idp.start());
    ASSERT_EQ(idp.endpoint().scheme(), u"https"_s);
    idp.provider().addUser({.email = u"ana@plant.test"_s, .password = u"Ana-Pass-1"_s});

    // The client trusts the certificate as it would the dev backend's CA.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);

    const FakeIdentityProvider::Options &pool = idp.provider().options();
    CognitoAuthService service(nullptr, CognitoSettings{pool.poolId, pool.clientId, idp.endpoint().toString(), {}}, nullptr,
                               defaultClock(), defaultTimerFactory());
    const PasswordLoginResult result = korvo::test::run(service.loginWithPassword(u"ana@plant.test"_s, u"Ana-Pass-1"_s));
    EXPECT_TRUE(std::holds_alternative<PasswordLoginSuccess>(result));
}
