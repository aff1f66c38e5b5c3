#include "features/notify/ui/registernotify.h"

#include "routing/featureregistries.h"

namespace korvo {

void registerNotify(FeatureRegistries &registries)
{
    // The notifications section and its pages register here.
    (void)registries;
}

} // namespace korvo
