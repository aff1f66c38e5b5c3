#include "core/log/logprovider.h"

#include "core/log/errortrackingclient.h"

namespace korvo {

std::shared_ptr<AppLog> buildUntrackedAppLog()
{
    // Never initialised, so it sends nothing; it lives as long as the log.
    auto tracking = std::make_shared<ErrorTrackingClient>();
    auto log = buildAppLog(*tracking);
    return std::shared_ptr<AppLog>(log.get(), [log, tracking](AppLog *) mutable {
        log.reset();
        tracking.reset();
    });
}

} // namespace korvo
