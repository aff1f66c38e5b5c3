#include "entry/registerfeatures.h"

#include "features/auth/ui/registerauth.h"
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
}

} // namespace korvo
