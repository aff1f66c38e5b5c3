#include "entry/registerfeatures.h"

#include "features/admin/ui/accountheadermodel.h"
#include "features/dashboards/ui/siteswitcher.h"
#include "features/field_report/ui/helpflows.h"
#include "features/field_report/ui/showfieldreport.h"
#include "features/overview/ui/breachinspectormodel.h"
#include "features/security/ui/enrollment/maybeofferpasskeysignin.h"
#include "features/security/ui/enrollment/showenrollmentflow.h"
#include "features/site_ops/ui/registersiteops.h"

namespace korvo {

std::vector<Override> featureViewOverrides()
{
    return {
        // The commands card offers the security feature's set-up.
        siteOpsModalsOverride([](QQuickItem *context) { return showEnrollmentFlow(context, false); }),
        // What the shell and the other features open of a feature's views.
        siteSwitcherViewsOverride(),
        breachInspectorOpenerOverride(),
        passkeySignInOfferOverride(),
        // Page titles, tiles and slots open the field report's composer.
        reportEntryOverride(),
        // The settings' account and help sections open these features' sheets.
        accountDeletionOpenerOverride(),
        helpFlowsOverride(),
    };
}

} // namespace korvo
