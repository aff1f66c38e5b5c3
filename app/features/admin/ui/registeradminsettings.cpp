#include "features/admin/ui/registeradminsettings.h"

#include "features/admin/state/betaaccesssection.h"
#include "routing/featureregistries.h"

namespace korvo {

void registerAdminSettings(FeatureRegistries &registries)
{
    (void)registries;

    // view-as

    // developer

    // import-phones

    // beta-access
    registries.settings.add(13, betaAccessSection());

}

} // namespace korvo
