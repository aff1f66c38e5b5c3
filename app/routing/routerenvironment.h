#pragma once
// What the router reads of the rest of the app. The router's provider wires
// it to the session, the site list, the beta-access denial, the claims and
// the settings registry; tests give a fake.

#include "routing/redirects.h"
#include "routing/settingsroutes.h"

#include <QList>
#include <QString>

namespace korvo::routing {

class RouterEnvironment {
public:
    virtual ~RouterEnvironment() = default;

    // The state the global redirect reads, taken each time it runs.
    [[nodiscard]] virtual RedirectSnapshot snapshot() = 0;
    // The redirect's site sync: makes `slug` the current client id.
    virtual void setCurrentClientId(const QString &slug) = 0;
    // The settings registry, read once when the router is built.
    [[nodiscard]] virtual QList<SettingsSectionInfo> settingsSections() = 0;
    // Whether the developer pages are routed (dev builds only), read once
    // when the router is built.
    [[nodiscard]] virtual bool devRoutes() { return false; }
};

} // namespace korvo::routing
