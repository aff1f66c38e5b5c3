/*
 * Gathers the overrides that three features each define for their own client step into one new
 * list per call.
 */
#include "auth/clientsteps.h"

#include "features/admin/data/actingasinterceptor.h"
#include "features/beta_access/data/betaaccessinterceptor.h"
#include "features/field_report/state/failurelog.h"

namespace korvo::testing {

std::vector<Override> featureClientSteps()
{
    return {actingAsStepOverride(), betaAccessStepOverride(), failureLogStepOverride()};
}

} // namespace korvo::testing
