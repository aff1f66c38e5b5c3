#pragma once
// The one check that downloaded code passes before it is staged and again
// before it is loaded: a detached signature (SHA-256, made with the
// publisher's private key) over the whole file, verified with the public key
// of the publisher certificate that ships with the installed program.
//
// This is the narrow function that the code-push files call; the shared
// signing library of the installer updater is meant to stand behind it.

#include <QByteArray>
#include <QString>

namespace korvo::codepush {

// True when `signaturePath` holds a valid signature of the file at `path`
// made by the key of the PEM certificate `certificatePem`. On false, `why`
// (when given) names the reason in one line. Reads the file in pieces.
[[nodiscard]] bool verifyModuleSignature(const QString &path, const QString &signaturePath,
                                         const QByteArray &certificatePem, QString *why = nullptr);

} // namespace korvo::codepush
