/*
 * Overrides siteOpsModalsProvider with the app's modals, which take over the enrollment callback.
 */
#include "features/site_ops/ui/registersiteops.h"

#include "features/site_ops/ui/siteopsmodals.h"

namespace korvo {

Override siteOpsModalsOverride(std::function<QCoro::Task<bool>(QQuickItem *context)> enrollment)
{
    return overrideWithValue(siteOpsModalsProvider, appSiteOpsModals(std::move(enrollment)));
}

} // namespace korvo
