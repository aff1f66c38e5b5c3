/*
 * Makes throwaway keys and self-signed X.509 certificates in memory with OpenSSL, and signs
 * content with them. The loopback path hands its pair to Qt as PEM, a form both libraries read.
 * The publisher path keeps the PEM text itself, and signing parses the key from it again on every
 * call, so a publisher can be copied like any value. Each call that makes a certificate generates
 * a new key, so no two results share one.
 */
#include "signing/testpublisher.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace korvo::testing {

namespace {

// The free function is part of the deleter's type, so the pointer stores nothing extra. It must
// return void, hence BIO_free_all and not BIO_free, which returns an int.
template<typename T, void (*Free)(T *)>
using OwnedLoopbackSsl = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

QByteArray loopbackPem(const std::function<int(BIO *)> &write)
{
    OwnedLoopbackSsl<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
    write(bio.get());
    char *data = nullptr;
    // The BIO still owns the bytes that `data` points to, so they are copied into the result
    // before the BIO is freed on return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

std::pair<QSslCertificate, QSslKey> makeLoopbackTlsCertificateImpl()
{
    OwnedLoopbackSsl<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    OwnedLoopbackSsl<X509, X509_free> cert(X509_new());
    // Versions count from zero: 2 means X.509 v3, which the extensions below require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 7);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600 * 24);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    // Issuer equal to subject makes this self-issued. The name is copied, so the subject must be
    // complete by now.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // A client that connects by address matches the IP entry of the alternative name.
    for (const auto &[nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
        OwnedLoopbackSsl<X509_EXTENSION, X509_EXTENSION_free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
        // The certificate takes a copy, so `ext` still frees its own; -1 appends.
        X509_add_ext(cert.get(), ext.get(), -1);
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    X509_sign(cert.get(), key.get(), EVP_sha256());
    const QByteArray certPem = loopbackPem([&](BIO *bio) { return PEM_write_bio_X509(bio, cert.get()); });
    const QByteArray keyPem = loopbackPem(
        [&](BIO *bio) { return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return {QSslCertificate(certPem), QSslKey(keyPem, QSsl::Ec)};
}

} // namespace

std::pair<QSslCertificate, QSslKey> makeLoopbackTlsCertificate()
{
    return makeLoopbackTlsCertificateImpl();
}


namespace {

template<typename T, void (*Free)(T *)>
using OwnedSsl = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

QByteArray pemFrom(const std::function<int(BIO *)> &write)
{
    OwnedSsl<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
    if (write(bio.get()) != 1)
        throw std::runtime_error("PEM write failed");
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

OwnedSsl<EVP_PKEY, EVP_PKEY_free> readKey(const QByteArray &pem)
{
    // The BIO reads `pem` in place without a copy, so `pem` must outlive it.
    OwnedSsl<BIO, BIO_free_all> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    return OwnedSsl<EVP_PKEY, EVP_PKEY_free>(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

} // namespace

// The key's type picks the scheme, so EC and RSA publishers share this code. A key that does not
// parse comes back null and throws here, as does any failed OpenSSL step.
QByteArray TestPublisher::sign(const QByteArray &content) const
{
    const OwnedSsl<EVP_PKEY, EVP_PKEY_free> key = readKey(keyPem);
    const OwnedSsl<EVP_MD_CTX, EVP_MD_CTX_free> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        throw std::runtime_error("sign init failed");
    size_t size = 0;
    const auto *data = reinterpret_cast<const unsigned char *>(content.constData());
    // With no buffer this call only reports the largest possible size. An ECDSA signature varies
    // in length: for P-256 it may reserve 72 bytes and then write 70, and the truncation below
    // drops the other two.
    if (EVP_DigestSign(ctx.get(), nullptr, &size, data, static_cast<size_t>(content.size())) != 1)
        throw std::runtime_error("sign size failed");
    QByteArray signature(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &size, data,
                       static_cast<size_t>(content.size())) != 1)
        throw std::runtime_error("sign failed");
    signature.truncate(static_cast<qsizetype>(size));
    return signature;
}

TestPublisher makeTestPublisher(const QList<QPair<QByteArray, QString>> &subject, TestKeyKind kind)
{
    OwnedSsl<EVP_PKEY, EVP_PKEY_free> key(kind == TestKeyKind::ec ? EVP_EC_gen("P-256") : EVP_RSA_gen(2048));
    OwnedSsl<X509, X509_free> cert(X509_new());
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600 * 24);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    for (const auto &[field, value] : subject) {
        const QByteArray utf8 = value.toUtf8();
        // The first -1 measures the value up to its terminating null, the second appends the
        // entry, and 0 gives it a name component of its own, so the subject keeps the list's
        // order.
        X509_NAME_add_entry_by_txt(name, field.constData(), MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char *>(utf8.constData()), -1, -1, 0);
    }
    X509_set_issuer_name(cert.get(), name);
    // Success returns the signature's length, not 1, so the check is for a positive result.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        throw std::runtime_error("certificate signing failed");
    TestPublisher publisher;
    publisher.certificatePem = pemFrom([&](BIO *bio) { return PEM_write_bio_X509(bio, cert.get()); });
    publisher.keyPem = pemFrom(
        [&](BIO *bio) { return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return publisher;
}

} // namespace korvo::testing
