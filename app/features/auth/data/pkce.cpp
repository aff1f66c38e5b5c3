#include "features/auth/data/pkce.h"

#include <QCryptographicHash>

#include <openssl/rand.h>

#include <stdexcept>

namespace korvo {

namespace {

constexpr int alphabetSize = sizeof(codeVerifierAlphabet) - 1;
// The largest multiple of the alphabet size that a byte can reach: bytes at
// or above it would make the first characters likelier.
constexpr int acceptBelow = 256 - 256 % alphabetSize;

QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace

QByteArray secureRandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        throw std::runtime_error("the secure random generator failed");
    return bytes;
}

QString createCodeVerifier()
{
    static_assert(alphabetSize == 66);
    QString verifier;
    verifier.reserve(codeVerifierLength);
    while (verifier.size() < codeVerifierLength) {
        for (const char byte : secureRandomBytes(codeVerifierLength)) {
            const int value = static_cast<unsigned char>(byte);
            if (value >= acceptBelow)
                continue;
            verifier.append(QLatin1Char(codeVerifierAlphabet[value % alphabetSize]));
            if (verifier.size() == codeVerifierLength)
                break;
        }
    }
    return verifier;
}

QString codeChallengeS256(const QString &verifier)
{
    return QString::fromLatin1(base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)));
}

QString createOAuthState() { return QString::fromLatin1(base64Url(secureRandomBytes(32))); }

} // namespace korvo
