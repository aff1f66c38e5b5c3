#include "korvo/codepush/modulesignature.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace korvo::codepush {

namespace {

template<typename T, void (*Free)(T *)>
struct OpenSslFree {
    void operator()(T *p) const { Free(p); }
};
template<typename T, void (*Free)(T *)>
using OpenSslPtr = std::unique_ptr<T, OpenSslFree<T, Free>>;

// A signature is a few hundred bytes; anything far larger is not one.
constexpr qint64 maxSignatureBytes = 16 * 1024;
constexpr qint64 chunkBytes = 256 * 1024;

bool refuse(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

} // namespace

bool verifyModuleSignature(const QString &path, const QString &signaturePath, const QByteArray &certificatePem,
                           QString *why)
{
    if (certificatePem.isEmpty())
        return refuse(why, QStringLiteral("no publisher certificate"));
    OpenSslPtr<BIO, BIO_free_all> bio(BIO_new_mem_buf(certificatePem.constData(), static_cast<int>(certificatePem.size())));
    OpenSslPtr<X509, X509_free> certificate(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!certificate)
        return refuse(why, QStringLiteral("the publisher certificate is unreadable"));
    EVP_PKEY *key = X509_get0_pubkey(certificate.get());
    if (!key)
        return refuse(why, QStringLiteral("the publisher certificate has no usable key"));

    QFile signatureFile(signaturePath);
    if (!signatureFile.open(QIODevice::ReadOnly))
        return refuse(why, QStringLiteral("no signature at %1").arg(signaturePath));
    if (signatureFile.size() > maxSignatureBytes)
        return refuse(why, QStringLiteral("the signature at %1 is too large").arg(signaturePath));
    const QByteArray signature = signatureFile.readAll();
    if (signature.isEmpty())
        return refuse(why, QStringLiteral("the signature at %1 is empty").arg(signaturePath));

    QFile module(path);
    if (!module.open(QIODevice::ReadOnly))
        return refuse(why, QStringLiteral("cannot read %1").arg(path));
    OpenSslPtr<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1)
        return refuse(why, QStringLiteral("the publisher key cannot verify signatures"));
    QByteArray chunk(chunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = module.read(chunk.data(), chunk.size());
        if (read < 0)
            return refuse(why, QStringLiteral("cannot read %1").arg(path));
        if (read == 0)
            break;
        if (EVP_DigestVerifyUpdate(context.get(), chunk.constData(), static_cast<size_t>(read)) != 1)
            return refuse(why, QStringLiteral("cannot hash %1").arg(path));
    }
    const int verdict = EVP_DigestVerifyFinal(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                                              static_cast<size_t>(signature.size()));
    if (verdict != 1)
        return refuse(why, QStringLiteral("the signature of %1 does not verify against the publisher certificate").arg(path));
    return true;
}

} // namespace korvo::codepush
