#include "features/admin/ui/registeradminsettings.h"

#include "features/admin/state/developersection.h"
#include "routing/featureregistries.h"

namespace korvo {

void registerAdminSettings(FeatureRegistries &registries)
{
    (void)registries;

    // view-as

    // developer
    registries.settings.add(9, developerSection());

    // import-phones

    // beta-access

}

} // namespace korvo
