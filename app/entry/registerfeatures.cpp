/*
 * Gathers the features' registrations in one set of registries and turns that set into provider
 * overrides for the container. Each register call adds to the same object, which is converted
 * after the last of them. One more override then joins two features: the push summary shown for
 * this device is taken from the notifications summary.
 */
#include "entry/registerfeatures.h"

#include "core/config/buildsettings.h"
#include "features/admin/ui/registeradminsettings.h"
#include "features/alerts/ui/registeralerts.h"
#include "features/auth/ui/registerauth.h"
#include "features/beta_access/ui/registerbetaaccess.h"
#include "features/dashboard_viewer/ui/registerdashboardviewer.h"
#include "features/dashboards/ui/registerdashboards.h"
#include "features/field_report/ui/registerhelpsettings.h"
#include "features/notify/ui/registernotify.h"
#include "features/notify/state/pushalerts.h"
#include "features/notify/ui/registernotifysettings.h"
#include "features/overview/ui/registeroverview.h"
#include "features/security/ui/registersecurity.h"
#include "features/settings/ui/registersettings.h"
#include "features/site_ops/state/devicerows.h"
#include "features/site_ops/ui/registersiteopssettings.h"
#include "features/stepup/ui/registerstepup.h"
#include "features/team/ui/registerteam.h"
#include "routing/featureregistries.h"

namespace korvo {

std::vector<Override> registerFeatures()
{
    // Lives for this call; the features fill it by reference, and what the caller receives is the
    // list of overrides.
    FeatureRegistries registries;
    registerAuth(registries);
    registerBetaAccess(registries);
    registerStepUp(registries);
    registerSettings(registries);
    registerSecurity(registries);
    registerDashboards(registries, build::devBuild);
    registerDashboardViewer(registries);
    registerOverview(registries);
    registerAlerts(registries);
    registerNotify(registries);
    registerNotifySettings(registries);
    registerSiteOpsSettings(registries);
    registerAdminSettings(registries);
    registerHelpSettings(registries);
    registerTeam(registries);
    // Keep new registrations above this line, since the conversion is made from what the
    // registries hold at this point.
    std::vector<Override> overrides = registryOverrides(registries);
    // This device's row in the devices section says what the notifications
    // section says of push here.
    overrides.push_back(overrideWith(thisDevicePushSummaryProvider,
                                     [](Ref &ref) { return ref.watch(notificationsSummaryProvider); }));
    return overrides;
}

} // namespace korvo
