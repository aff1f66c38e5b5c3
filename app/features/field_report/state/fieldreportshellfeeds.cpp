/*
 * Replaces three providers that the shell reads with the field report's own: a hook that attaches
 * the route trail to a router, the outbox sync and the boundary key.
 */
#include "features/field_report/state/fieldreportshellfeeds.h"

#include "data/shellfeeds/shellfeeds.h"
#include "features/field_report/state/reportboundary.h"
#include "features/field_report/state/reportoutboxsync.h"
#include "features/field_report/state/routetrail.h"

namespace korvo {

std::vector<Override> fieldReportShellFeeds()
{
    return {
        overrideWith(shellRouteTrailProvider,
                     [](Ref &ref) -> RouteTrailHook {
                         // The hook shares ownership of the trail, so the trail lives at least as
                         // long as the hook does.
                         std::shared_ptr<RouteTrail> trail = ref.read(routeTrailProvider);
                         return [trail](const RouteSource &router) { return attachRouteTrail(router, trail); };
                     }),
        overrideWith(shellReportOutboxSyncProvider,
                     [](Ref &ref) {
                         (void)ref.watch(reportOutboxSyncProvider);
                         // The value carries nothing; the watch above is what ties the sync to
                         // this provider.
                         return std::monostate{};
                     }),
        overrideWith(shellReportBoundaryKeyProvider, [](Ref &ref) { return ref.read(reportBoundaryKeyProvider); }),
    };
}

} // namespace korvo
