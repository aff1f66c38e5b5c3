#pragma once
// The app's one router, wired to the session, the site list, the beta-access
// denial, the active site, the claims, the settings registry and the route
// trail. Kept for the whole run.

#include "core/kernel/providers.h"
#include "routing/approuter.h"

#include <QLoggingCategory>

#include <memory>

namespace korvo {

// The router's log: each arrival ("router: at …"), debug level.
Q_DECLARE_LOGGING_CATEGORY(lcRouter)

extern const Provider<std::shared_ptr<routing::AppRouter>> appRouterProvider;

// The redirect's view of the providers, read each time the redirect runs.
[[nodiscard]] std::unique_ptr<routing::RouterEnvironment> providerRouterEnvironment(Ref ref);

} // namespace korvo
