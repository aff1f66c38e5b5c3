#include "features/admin/ui/registeradminsettings.h"

#include "routing/featureregistries.h"

namespace korvo {

void registerAdminSettings(FeatureRegistries &registries)
{
    (void)registries;

    // view-as

    // developer

    // import-phones

    // beta-access

}

} // namespace korvo
