/*
 * Maps the gathered inputs to one status by checks in order of precedence, so the age of the data
 * matters only once nothing is failing or loading.
 */
#include "dashboard_state/freshness/freshnessrules.h"

namespace korvo {

using ds::ConnectionStatus;

ConnectionStatus freshnessStatus(const FreshnessInputs &inputs)
{
    // An empty optional is not equal to false, so an unknown state falls through.
    if (inputs.online == false)
        return ConnectionStatus::Offline;
    if (inputs.feed == false)
        return ConnectionStatus::Stale;
    if (inputs.anyFailingPanel)
        return ConnectionStatus::Delayed;
    if (inputs.anyLoadUnsettled)
        return ConnectionStatus::Loading;
    if (!inputs.hasUpdate)
        return inputs.feed == true ? ConnectionStatus::Loading : ConnectionStatus::Delayed;
    return inputs.freshEnough ? ConnectionStatus::Live : ConnectionStatus::Stale;
}

bool isFreshEnough(const std::optional<QDateTime> &lastUpdated, const QDateTime &now,
                   std::chrono::milliseconds staleAfter)
{
    if (!lastUpdated)
        return true;
    // The limit is inclusive, and a time ahead of now gives a negative age, which passes too.
    return lastUpdated->msecsTo(now) <= staleAfter.count();
}

} // namespace korvo
