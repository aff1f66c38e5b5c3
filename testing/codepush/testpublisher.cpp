/*
 * Makes signed update patches and a TLS identity for loopback servers with OpenSSL. A publisher
 * holds one fresh P-256 key, certifies it by itself and signs modules with it, and stage() writes
 * module, signature and record into a folder named by the patch number. Failures to write or sign
 * throw std::runtime_error.
 */
#include "codepush/testpublisher.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace korvo::testing {

namespace {

// The free function is a template argument, so the deleter holds no state; unique_ptr does not
// call it for null.
template<typename T, void (*Free)(T *)>
struct TestOpenSslFree {
    void operator()(T *p) const { Free(p); }
};
template<typename T, void (*Free)(T *)>
using TestOwned = std::unique_ptr<T, TestOpenSslFree<T, Free>>;

QByteArray pemFromBio(BIO *bio)
{
    char *data = nullptr;
    // `data` points into the BIO's own buffer, so the bytes are copied before the caller frees it.
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

// A self-signed certificate of `key` with the given subject fields.
QByteArray selfSigned(EVP_PKEY *key, const char *field, const QByteArray &value, const char *altName)
{
    TestOwned<X509, X509_free> cert(X509_new());
    // X.509 counts versions from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago until a day ahead, so a slight clock difference does not matter.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key);
    // The certificate owns this name: it is edited in place and must not be freed here.
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(value.constData()), -1,
                               -1, 0);
    // Issuer and subject are the same, as a self-signed certificate requires.
    X509_set_issuer_name(cert.get(), name);
    if (altName) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
        for (const auto &[nid, text] : {std::pair{NID_subject_alt_name, altName}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
            TestOwned<X509_EXTENSION, X509_EXTENSION_free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, text));
            // X509_add_ext() stores a copy, so `ext` still frees its own object.
            X509_add_ext(cert.get(), ext.get(), -1);
        }
    }
    // Signing comes last because the signature covers the fields set above.
    X509_sign(cert.get(), key, EVP_sha256());
    TestOwned<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert.get());
    return pemFromBio(bio.get());
}

void writeFileOrThrow(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too, so no truncated file passes unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

struct TestPublisher::Key {
    TestOwned<EVP_PKEY, EVP_PKEY_free> key;
};

TestPublisher::TestPublisher(const QString &organisation) : m_key(new Key{TestOwned<EVP_PKEY, EVP_PKEY_free>(EVP_EC_gen("P-256"))})
{
    m_certificatePem = selfSigned(m_key->key.get(), "O", organisation.toUtf8(), nullptr);
}

// Deleting needs the complete Key type, so this has to stand below its definition.
TestPublisher::~TestPublisher() { delete m_key; }

QByteArray TestPublisher::sign(const QByteArray &bytes) const
{
    TestOwned<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    size_t size = 0;
    // The call without a buffer only asks for the largest possible size; the next one signs.
    if (EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, m_key->key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &size, reinterpret_cast<const unsigned char *>(bytes.constData()),
                       static_cast<size_t>(bytes.size())) != 1)
        throw std::runtime_error("cannot sign");
    QByteArray signature(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &size,
                       reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<size_t>(bytes.size())) != 1)
        throw std::runtime_error("cannot sign");
    // ECDSA signatures in DER vary in length, for P-256 up to 72 bytes, so the unused tail is cut
    // off.
    signature.resize(static_cast<qsizetype>(size));
    return signature;
}

void TestPublisher::stage(const QString &folder, int patch, const QByteArray &module, const QString &release,
                          const QByteArray *signature) const
{
    const QDir dir(QDir(folder).filePath(QString::number(patch)));
    if (!QDir().mkpath(dir.path()))
        throw std::runtime_error("cannot make " + dir.path().toStdString());
    writeFileOrThrow(dir.filePath(QString::fromLatin1(codepush::moduleFileName)), module);
    // A given signature is written as it is, even if it does not match the module; the record's
    // hash is still taken from the module.
    writeFileOrThrow(dir.filePath(QString::fromLatin1(codepush::signatureFileName)), signature ? *signature : sign(module));
    const codepush::PatchRecord record{patch, sha256Hex(module), release, QStringLiteral("stable")};
    writeFileOrThrow(dir.filePath(QString::fromLatin1(codepush::recordFileName)), codepush::patchRecordJson(record));
}

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// An unreadable file and an empty one both give an empty array.
QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

LoopbackTls makeLoopbackTls()
{
    TestOwned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    // Clients that connect by IP address match it against the alternative name, so the address has
    // to be there and not only in the common name.
    const QByteArray certificatePem = selfSigned(key.get(), "CN", QByteArrayLiteral("127.0.0.1"), "IP:127.0.0.1");
    TestOwned<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
    // No cipher is given, so the PEM is unencrypted and QSslKey reads it without a passphrase.
    PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    const QSslCertificate certificate(certificatePem);
    LoopbackTls tls;
    tls.server = QSslConfiguration::defaultConfiguration();
    tls.server.setLocalCertificate(certificate);
    tls.server.setPrivateKey(QSslKey(pemFromBio(bio.get()), QSsl::Ec));
    tls.client = QSslConfiguration::defaultConfiguration();
    // Replaces the system's authorities, so this client configuration trusts only the certificate
    // made here.
    tls.client.setCaCertificates({certificate});
    return tls;
}

} // namespace korvo::testing
