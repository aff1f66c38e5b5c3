/*
 * Decides whether content was signed by the pinned publisher. A check runs through the signature's
 * size, the certificate, its organisation and its key, and only then streams the content through
 * SHA-256; the first step that fails fixes the status. Each check parses the certificate again
 * from its PEM bytes. OpenSSL's per-thread error queue is cleared after a failed parse or
 * verification, so that a later message does not report an old error.
 */
#include "signing/publishersignature.h"

#include <QCryptographicHash>
#include <QFile>
#include <QIODevice>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <limits>
#include <memory>

namespace korvo::signing {

namespace {

// The free function is part of the type, so no deleter has to be passed when an object is made.
template<typename T, void (*Free)(T *)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

constexpr qint64 kChunkBytes = 64 * 1024;

// Takes the oldest error of this thread's queue and drops the rest. ERR_error_string_n cuts a long
// text to the buffer and still ends it with a NUL.
QString sslError()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("no detail");
    char text[256] = {};
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

// Loads the first certificate in `pem`; null when there is none. The size test guards the cast
// below, since BIO_new_mem_buf takes an int length. The BIO reads the bytes of `pem` in place, so
// it must not outlive them.
Owned<X509, X509_free> readCertificate(const QByteArray &pem)
{
    if (pem.isEmpty() || pem.size() > std::numeric_limits<int>::max())
        return {};
    Owned<BIO, BIO_free_all> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio)
        return {};
    Owned<X509, X509_free> cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    if (!cert)
        ERR_clear_error();
    return cert;
}

// The one entry of `nid` in `name`; empty when absent or repeated.
QString onlyEntry(X509_NAME *name, int nid)
{
    // The second search starts after the first hit: with entries at positions 1 and 3, `first` is
    // 1, the search finds 3 and the result is empty.
    const int first = X509_NAME_get_index_by_NID(name, nid, -1);
    if (first < 0 || X509_NAME_get_index_by_NID(name, nid, first) >= 0)
        return {};
    ASN1_STRING *data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, first));
    unsigned char *utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, data);
    if (length < 0)
        return {};
    // The explicit length keeps an embedded NUL in the text, so a name cannot be cut short there
    // and then match.
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), length);
    OPENSSL_free(utf8);
    return text;
}

QString organisationOf(X509 *cert)
{
    X509_NAME *subject = X509_get_subject_name(cert);
    if (!subject)
        return {};
    // An organisation that is present but repeated is ambiguous: no fallback to CN.
    if (X509_NAME_get_index_by_NID(subject, NID_organizationName, -1) >= 0)
        return onlyEntry(subject, NID_organizationName);
    return onlyEntry(subject, NID_commonName);
}

SignatureVerdict verdict(SignatureStatus status, QString signer, QString detail)
{
    return SignatureVerdict{status, std::move(signer), std::move(detail)};
}

} // namespace

// Parses the certificate only to refuse a bad file early; the Publisher keeps the PEM bytes. The
// name is not compared here, so a mismatch first shows as wrongPublisher at verification.
std::optional<Publisher> loadPublisher(const QString &certificateFile, const QString &name, QString *error)
{
    QFile file(certificateFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read the publisher certificate %1: %2").arg(certificateFile, file.errorString());
        return std::nullopt;
    }
    // A certificate is a few kilobytes; anything far larger is not one.
    const QByteArray pem = file.read(256 * 1024);
    if (!readCertificate(pem)) {
        if (error)
            *error = QStringLiteral("the publisher certificate %1 is not a PEM certificate").arg(certificateFile);
        return std::nullopt;
    }
    return Publisher{pem, name};
}

QString signerName(const QByteArray &certificatePem)
{
    const Owned<X509, X509_free> cert = readCertificate(certificatePem);
    return cert ? organisationOf(cert.get()) : QString();
}

bool publisherMatches(const QString &signer, const QString &expected)
{
    // Without this test two empty names would compare equal, and a certificate with no usable
    // organisation would match an unset name.
    if (signer.isEmpty() || expected.isEmpty())
        return false;
    return signer.compare(expected, Qt::CaseInsensitive) == 0;
}

SignatureVerdict verifyDetachedSignature(QIODevice &content, const QByteArray &signature, const Publisher &publisher)
{
    if (signature.isEmpty() || signature.size() > kMaxSignatureBytes)
        return verdict(SignatureStatus::missingSignature, {},
                       signature.isEmpty() ? QStringLiteral("no signature") : QStringLiteral("signature too long"));
    const Owned<X509, X509_free> cert = readCertificate(publisher.certificatePem);
    if (!cert)
        return verdict(SignatureStatus::badCertificate, {}, QStringLiteral("publisher certificate does not load"));
    const QString signer = organisationOf(cert.get());
    if (!publisherMatches(signer, publisher.name))
        return verdict(SignatureStatus::wrongPublisher, signer,
                       QStringLiteral("signer \"%1\" is not \"%2\"").arg(signer, publisher.name));
    // X509_get_pubkey hands over a reference of its own, which has to be freed, unlike the subject
    // name, which stays the certificate's.
    const Owned<EVP_PKEY, EVP_PKEY_free> key(X509_get_pubkey(cert.get()));
    if (!key)
        return verdict(SignatureStatus::badCertificate, signer, QStringLiteral("publisher key: %1").arg(sslError()));

    const Owned<EVP_MD_CTX, EVP_MD_CTX_free> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return verdict(SignatureStatus::badCertificate, signer,
                       QStringLiteral("publisher key unusable for SHA-256: %1").arg(sslError()));
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    for (;;) {
        // A read may come back short, so only `got` bytes count. A 150 KiB file gives 65536, 65536
        // and 22528 bytes, then 0, which ends the loop.
        const qint64 got = content.read(chunk.data(), chunk.size());
        if (got < 0)
            return verdict(SignatureStatus::unreadableContent, signer, content.errorString());
        if (got == 0)
            break;
        if (EVP_DigestVerifyUpdate(ctx.get(), chunk.constData(), static_cast<size_t>(got)) != 1)
            return verdict(SignatureStatus::badSignature, signer, sslError());
    }
    // Gives 1 for a match, 0 for a mismatch and possibly a negative value for other failures, so
    // only 1 may pass; a test for non-zero would accept an error.
    const int result = EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                                             static_cast<size_t>(signature.size()));
    if (result != 1) {
        ERR_clear_error();
        return verdict(SignatureStatus::badSignature, signer, QStringLiteral("signature does not match"));
    }
    return verdict(SignatureStatus::valid, signer, {});
}

SignatureVerdict verifyFileSignature(const QString &path, const QByteArray &signature, const Publisher &publisher)
{
    // A file that cannot be opened is reported before the signature is looked at, even when that
    // is missing too.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return verdict(SignatureStatus::unreadableContent, {}, file.errorString());
    return verifyDetachedSignature(file, signature, publisher);
}

// An empty file is not an error: it gives the 64 digits of the hash of no bytes.
std::optional<QString> fileSha256Hex(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), chunk.size());
        if (got < 0) {
            if (error)
                *error = file.errorString();
            return std::nullopt;
        }
        if (got == 0)
            break;
        hash.addData(QByteArrayView(chunk.constData(), got));
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace korvo::signing
