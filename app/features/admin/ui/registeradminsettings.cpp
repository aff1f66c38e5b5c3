/*
 * Adds the five admin sections to the settings registry, each built here and stored under an
 * explicit number.
 */
#include "features/admin/ui/registeradminsettings.h"

#include "features/admin/state/accountsection.h"
#include "features/admin/state/betaaccesssection.h"
#include "features/admin/state/developersection.h"
#include "features/admin/state/importphonessection.h"
#include "features/admin/state/viewassection.h"
#include "routing/featureregistries.h"

namespace korvo {

// The calls do not follow numeric order: 10 is added before 9. Each number belongs to its section,
// so move the pair together.
void registerAdminSettings(FeatureRegistries &registries)
{
    (void)registries;

    // account
    registries.settings.add(1, accountSection());

    // view-as
    registries.settings.add(10, viewAsSection());

    // developer
    registries.settings.add(9, developerSection());

    // import-phones
    registries.settings.add(12, importPhonesSection());

    // beta-access
    registries.settings.add(13, betaAccessSection());

}

} // namespace korvo
