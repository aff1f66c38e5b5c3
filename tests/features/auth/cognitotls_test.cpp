// The fake identity provider over HTTPS, as the dev backend serves it: a
// sign-in through a TLS connection that the client verifies.
#include "features/auth/data/cognitoauthservice.h"

#include "idp/fakeidpserver.h"

#include "cognitotesthelpers.h"

#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::FakeIdentityProvider;
using korvo::testing::FakeIdpServer;

namespace {

template<typename T, void (*Free)(T *)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

QByteArray pemOf(const std::function<int(BIO *)> &write)
{
    Owned<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
    write(bio.get());
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

// A self-signed certificate for 127.0.0.1 with its P-256 key.
std::pair<QSslCertificate, QSslKey> makeLoopbackCertificate()
{
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    Owned<X509, X509_free> cert(X509_new());
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (const auto &[nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
        Owned<X509_EXTENSION, X509_EXTENSION_free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
        X509_add_ext(cert.get(), ext.get(), -1);
    }
    X509_sign(cert.get(), key.get(), EVP_sha256());
    const QByteArray certPem = pemOf([&](BIO *bio) { return PEM_write_bio_X509(bio, cert.get()); });
    const QByteArray keyPem = pemOf(
        [&](BIO *bio) { return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return {QSslCertificate(certPem), QSslKey(keyPem, QSsl::Ec)};
}

} // namespace

TEST(FakeIdpOverTls, SignsInThroughAVerifiedConnection)
{
    const auto [certificate, key] = makeLoopbackCertificate();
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
