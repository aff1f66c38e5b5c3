#pragma once
// Settings of this build, fixed when the program is linked: the app module
// links exactly one settings library (cmake/KorvoSettings.cmake), the
// default one or the dev backend's.

namespace korvo::build {
extern const char apiBaseUrl[];
extern const char privacyUrl[];
extern const char termsUrl[];
extern const char supportUrl[];
// The address that site access requests are mailed to.
extern const char supportEmail[];
extern const char sitesDomain[];
extern const char errorTrackingDsn[];
extern const char updateHost[];
// The firm whose signature a downloaded installer must carry, and its
// certificate (PEM). The dev build's path is relative to the XDG data home.
extern const char publisherName[];
extern const char publisherCertificateFile[];
extern const char userPoolId[];
extern const char userPoolClientId[];
// The user pool's JSON API and its token issuer (base of its OpenID
// discovery document).
extern const char userPoolEndpoint[];
extern const char userPoolIssuer[];
extern const char wnsRemoteId[];
// Per-site dashboard-service overrides: "slug=https://address;…"
extern const char siteOverrides[];
// Domain under which the web app, the backend and every site have their
// host, and the domain of the short links that open the alerts.
extern const char makerDomain[];
extern const char shortLinkDomain[];
// This build's version (the project's) and its build number, which CI or
// the developer passes as KORVO_BUILD_NUMBER; empty when none was given.
extern const char version[];
extern const char buildNumber[];
// How often the backend sends a frame ("data" or "ping") on the data socket.
extern const long long dataPingIntervalMs;
extern const bool devBuild;
} // namespace korvo::build
