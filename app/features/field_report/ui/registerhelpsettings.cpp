/*
 * Adds the help section to the settings registry inside the caller's FeatureRegistries.
 */
#include "features/field_report/ui/registerhelpsettings.h"

#include "features/field_report/state/helpsection.h"
#include "routing/featureregistries.h"

namespace korvo {

void registerHelpSettings(FeatureRegistries &registries)
{
    registries.settings.add(6, helpSection());
}

} // namespace korvo
