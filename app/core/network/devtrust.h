#pragma once
// The dev build trusts the local CA that scripts/devcerts.sh makes, for the
// dev backend on this machine only: requests and sockets to a loopback host
// carry a TLS configuration whose one authority is the dev CA. Everything
// else, and every other build, trusts the system's store, which Qt loads on
// demand at the first handshake that needs it (never at start). Certificate
// checks stay on in every build.

#include <QString>

#include <QSslConfiguration>

#include <optional>

class QNetworkRequest;
class QUrl;

namespace korvo {

// "<XDG data home>/korvo-dev/ca.pem", where set-up leaves the dev CA.
[[nodiscard]] QString devCaFile();

// Adds the certificates of the PEM file at `path` to the process's default
// TLS configuration, next to the system's. False, changing nothing, when the
// file holds no certificate. Loads the whole system store: for tests and
// tools whose peers' certificates are signed by a CA of their own.
bool trustCaFile(const QString &path);

// Dev build: trusts devCaFile() for loopback hosts (see
// trustCaFileForLoopbackWhenAsked), with a warning when it is missing. Call
// at start-up before any request. Other builds: nothing.
void trustDevCertificateAuthority();

// Makes the certificates of the PEM file at `path` the only authority for
// https and wss addresses on a loopback host (localhost, 127.0.0.0/8, ::1).
// False, changing nothing, when the file holds no certificate.
bool trustCaFileForLoopback(const QString &path);
// The same, with the file read when a loopback address first asks for its
// authority (devTrustFor), not now: none when it then holds no certificate.
// Replaces the authority set before.
void trustCaFileForLoopbackWhenAsked(const QString &path);

// The loopback authority set above for `url`, when there is one and the
// address is a secure one on a loopback host; none otherwise (the default
// configuration holds).
[[nodiscard]] std::optional<QSslConfiguration> devTrustFor(const QUrl &url);
// Gives `request` devTrustFor(its address), when there is one.
void applyDevTrust(QNetworkRequest &request);

} // namespace korvo
