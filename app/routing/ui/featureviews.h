#pragma once
// Views of other features that the shell opens outside their routes: the
// site switcher (dashboards) and the passkey offer after a sign-in
// (security). Declared here so that the shell links none of their views;
// start-up overrides each with the feature's own. Neither has a default: a
// shell built without one fails loudly instead of silently opening nothing.

#include "core/kernel/providers.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <functional>
#include <memory>

namespace korvo {

namespace routing {
class AppRouter;
}

// Opens the site switcher over the window of `context` and, when a site is
// tapped while `context` still lives, makes it the current site.
using SiteSwitcherOpening = std::function<QCoro::Task<>(QPointer<QQuickItem> context, double windowWidth,
                                                      ProviderContainer &container,
                                                      std::shared_ptr<routing::AppRouter> router)>;
// Makes `slug` the current site: the current client id, the stored choice,
// then the overview.
using SiteSelection = std::function<void(ProviderContainer &container, routing::AppRouter &router, const QString &slug)>;

struct SiteSwitcherViews {
    SiteSwitcherOpening show;
    SiteSelection select;
};
extern const Provider<std::shared_ptr<const SiteSwitcherViews>> siteSwitcherViewsProvider;

// After a sign-in: offers passkey set-up where it applies; true when its
// dialog was shown. `container` must outlive the call.
using PasskeySignInOffer = std::function<QCoro::Task<bool>(ProviderContainer &container, QQuickItem *context)>;
extern const Provider<PasskeySignInOffer> passkeySignInOfferProvider;

} // namespace korvo
