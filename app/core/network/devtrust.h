#pragma once
// The dev build trusts, besides the system's store, the local CA that
// scripts/devcerts.sh makes for the dev backend. Other builds trust only the
// system's store. Certificate checks stay on in every build.

#include <QString>

namespace korvo {

// "<XDG data home>/korvo-dev/ca.pem", where set-up leaves the dev CA.
[[nodiscard]] QString devCaFile();

// Adds the certificates of the PEM file at `path` to the process's default
// TLS configuration, next to the system's. False, changing nothing, when the
// file holds no certificate.
bool trustCaFile(const QString &path);

// Dev build: trusts devCaFile(), with a warning when it is missing. Call at
// start-up before any request. Other builds: nothing.
void trustDevCertificateAuthority();

} // namespace korvo
