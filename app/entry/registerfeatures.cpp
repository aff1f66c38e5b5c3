#include "entry/registerfeatures.h"

#include "core/config/buildsettings.h"
#include "features/auth/ui/registerauth.h"
#include "features/dashboard_viewer/ui/registerdashboardviewer.h"
#include "features/dashboards/ui/registerdashboards.h"
#include "features/security/ui/registersecurity.h"
#include "features/settings/ui/registersettings.h"
#include "features/stepup/ui/registerstepup.h"

namespace korvo {

void registerFeatures()
{
    registerAuth();
    registerStepUp();
    registerSettings();
    registerSecurity();
    registerDashboards(build::devBuild);
    registerDashboardViewer();
}

} // namespace korvo
