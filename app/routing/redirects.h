#pragma once
// The router's global redirect and its helpers: sign-in, the return
// address, beta access, settings fallbacks and team rights. Pure functions
// of a snapshot of the app's state, so every rule is testable on its own.

#include "routing/location.h"
#include "routing/settingsroutes.h"

#include <QString>

#include <functional>
#include <optional>

namespace korvo::routing {

// What the redirect reads, taken when it runs.
struct RedirectSnapshot {
    bool restoring = true;        // the session has neither a value nor an error yet
    bool signedIn = false;        // the session's value is Authenticated
    bool explicitSignOut = false; // Unauthenticated with its explicit flag set
    bool betaAccessDenied = false;
    std::optional<QString> activeSiteSlug;
    std::optional<QString> currentClientId;
    // Claims checks; empty (no claims) answers no.
    std::function<bool(const QString &siteSlug)> canManageTeam;
    std::function<bool(const QString &partner)> canManagePartnerTeam;
    // The login query's links; empty uses isResetLink / isInviteLink of the route table.
    std::function<bool(const QueryItems &)> isResetLink;
    std::function<bool(const QueryItems &)> isInviteLink;
    // The settings registry's path reader; the router fills it from its
    // sections when left empty (empty recognises nothing).
    std::function<std::optional<SettingsRoute>(const QString &path)> settingsRouteFor;
};

// The text when it is a safe in-app destination to return to, else nothing.
[[nodiscard]] std::optional<QString> safeDest(const std::optional<QString> &text);
// safeDest of the text, else "/".
[[nodiscard]] QString returnTo(const std::optional<QString> &text);
// "?from=" and the encoded safe destination, or "" when there is none.
[[nodiscard]] QString fromQuery(const std::optional<QString> &text);
// Where the session sends `location` (a path), or nothing to stay.
[[nodiscard]] std::optional<QString> authRedirect(const std::optional<QString> &returnTo, bool signedIn,
                                                  const QString &location, bool restoring);

struct RedirectDecision {
    std::optional<QString> location;          // where to go; nothing to stay
    std::optional<QString> setCurrentClientId; // the active site's slug, when the current client id differs
    friend bool operator==(const RedirectDecision &, const RedirectDecision &) = default;
};

// The global redirect of `location` under `snapshot`.
[[nodiscard]] RedirectDecision globalRedirect(const RedirectSnapshot &snapshot, const ParsedLocation &location);

} // namespace korvo::routing
