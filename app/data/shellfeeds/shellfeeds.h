#pragma once
// What the app shell reads of the features whose destinations it shows,
// declared below the features so that the shell links none of them: the
// dashboards' site capabilities, the settings' motion, wall-mount, what's-new
// and view-as steps, and the field report's route trail, outbox and report
// boundary. Start-up overrides each with the feature's own
// (dashboardsShellFeeds(), settingsShellFeeds(), fieldReportShellFeeds());
// the session's state is domain/session/sessionstate.h. None has a default:
// a shell built without them fails loudly instead of silently showing less.

#include "core/kernel/providers.h"
#include "domain/session/actingas.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace korvo {

class ProviderContainer;

// Dashboards: the site list holds more than one site.
extern const Provider<bool> shellCanSwitchSitesProvider;
// Dashboards: a site is active and the claims allow managing its team.
extern const Provider<bool> shellCanManageTeamProvider;

// Settings: the reduce-motion preference of this device.
extern const Provider<bool> shellReduceMotionProvider;
// Settings: the wall-mount board's wake lock; watched so that it runs.
extern const Provider<std::monostate> shellWallMountWakeLockProvider;
// Settings: right after a sign-in, pushes the release notes through `push`
// when unseen ones exist and answers whether it did.
using WhatsNewOffer = std::function<bool(ProviderContainer &container, const std::function<void(const QString &)> &push)>;
extern const Provider<WhatsNewOffer> shellWhatsNewOfferProvider;

// What the shell does when a view-as session starts, switches or ends.
struct ActingAsTransition {
    enum class Action {
        none,
        goHome,             // go to "/"
        snackBarThenGoHome, // show `snackBar`, then go to "/"
    };
    Action action = Action::none;
    QString snackBar;

    bool operator==(const ActingAsTransition &other) const = default;
};
// Settings: the decision for a change of the view-as session (`endCause`
// counts only when `next` is none).
using ActingAsTransitionRule = std::function<ActingAsTransition(
    const std::optional<ActingAs> &previous, const std::optional<ActingAs> &next, std::optional<ActingStopCause> endCause)>;
extern const Provider<ActingAsTransitionRule> shellActingAsTransitionProvider;

// What the route trail needs of a router: the current location (path and
// query) and a way to hear of each change. `listen` answers the function
// that stops listening.
struct RouteSource {
    std::function<QString()> location;
    std::function<std::function<void()>(std::function<void()> onChange)> listen;
};
// Field report: records the router's locations from now on; answers the
// function that unhooks the trail.
using RouteTrailHook = std::function<std::function<void()>(const RouteSource &router)>;
extern const Provider<RouteTrailHook> shellRouteTrailProvider;
// Field report: sends the reports waiting in the outbox; watched so that it runs.
extern const Provider<std::monostate> shellReportOutboxSyncProvider;
// Field report: the key of the repaint boundary round the window content.
extern const Provider<QString> shellReportBoundaryKeyProvider;

} // namespace korvo
