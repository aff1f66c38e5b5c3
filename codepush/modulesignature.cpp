#include "korvo/codepush/modulesignature.h"

#include "signing/publishersignature.h"

#include <QFile>

namespace korvo::codepush {

namespace {

// A signature is a few hundred bytes; anything far larger is not one.
constexpr qint64 maxSignatureBytes = 16 * 1024;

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
    // The certificate is pinned, so its key is what vouches for the module;
    // the publisher is whoever that certificate names.
    const signing::Publisher publisher{certificatePem, signing::signerName(certificatePem)};
    if (publisher.name.isEmpty())
        return refuse(why, QStringLiteral("the publisher certificate is unreadable or names no publisher"));

    QFile signatureFile(signaturePath);
    if (!signatureFile.open(QIODevice::ReadOnly))
        return refuse(why, QStringLiteral("no signature at %1").arg(signaturePath));
    if (signatureFile.size() > maxSignatureBytes)
        return refuse(why, QStringLiteral("the signature at %1 is too large").arg(signaturePath));
    const QByteArray signature = signatureFile.readAll();
    if (signature.isEmpty())
        return refuse(why, QStringLiteral("the signature at %1 is empty").arg(signaturePath));

    const signing::SignatureVerdict verdict = signing::verifyFileSignature(path, signature, publisher);
    if (!verdict.ok())
        return refuse(why, QStringLiteral("the signature of %1 does not verify against the publisher certificate: %2")
                               .arg(path, verdict.detail));
    return true;
}

} // namespace korvo::codepush
