#pragma once
// Whether a file comes from our publisher. A release file travels with a
// detached signature: the raw bytes that `openssl dgst -sha256 -sign
// publisher.key` writes (RSA PKCS#1 v1.5 or ECDSA, over SHA-256). The
// publisher is pinned: its certificate is a setting of the build, and its
// organisation (O=, else CN=) must be the expected publisher name exactly,
// ignoring case, so "Korvo Ltd Evil" never passes for "Korvo Ltd".
//
// Qt Core and OpenSSL only; safe to call from any thread.

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace korvo::signing {

// The certificate that release files must be signed with and the name its
// organisation must carry.
struct Publisher {
    QByteArray certificatePem;
    QString name;
};

enum class SignatureStatus {
    valid,
    missingSignature,   // no signature bytes (or absurdly many)
    badCertificate,     // the publisher certificate does not load or has no usable key
    wrongPublisher,     // the certificate's organisation is not the expected name
    badSignature,       // the signature does not match the content
    unreadableContent,  // the file could not be read
};

struct SignatureVerdict {
    SignatureStatus status = SignatureStatus::badSignature;
    QString signer;  // the certificate's organisation (O=, else CN=); empty when unknown
    QString detail;  // why it failed, for the log; empty when valid
    [[nodiscard]] bool ok() const { return status == SignatureStatus::valid; }
};

// A signature longer than this is refused unread.
inline constexpr qsizetype kMaxSignatureBytes = 16 * 1024;

// Reads the publisher certificate file (PEM). None, with `error` set, when it
// is missing or unreadable.
[[nodiscard]] std::optional<Publisher> loadPublisher(const QString &certificateFile, const QString &name,
                                                     QString *error = nullptr);

// The certificate's organisation: its one O= entry, else its one CN= entry;
// empty when the certificate does not load or the entry is absent or repeated.
[[nodiscard]] QString signerName(const QByteArray &certificatePem);

// True when `signer` is `expected`, ignoring case; an empty name never matches.
[[nodiscard]] bool publisherMatches(const QString &signer, const QString &expected);

// Checks `signature` over everything `content` yields from its current
// position, read in chunks (the content is never held whole in memory).
[[nodiscard]] SignatureVerdict verifyDetachedSignature(QIODevice &content, const QByteArray &signature,
                                                       const Publisher &publisher);
// The same over the file at `path`.
[[nodiscard]] SignatureVerdict verifyFileSignature(const QString &path, const QByteArray &signature,
                                                   const Publisher &publisher);

// The SHA-256 of the file at `path` as lower-case hexadecimal, read in
// chunks; none, with `error` set, when it cannot be read.
[[nodiscard]] std::optional<QString> fileSha256Hex(const QString &path, QString *error = nullptr);

} // namespace korvo::signing
