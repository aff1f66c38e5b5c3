/*
 * Defines the clock function that age displays share and the fixed age limit for stale data.
 */
#include "core/freshness/freshnessclock.h"

#include "core/kernel/clockprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const Provider<std::function<QDateTime()>> freshnessClockProvider(
    u"freshnessClockProvider"_s,
    [](Ref &ref) -> std::function<QDateTime()> {
        // The clock is captured when the provider builds; the time is read anew at each call.
        return [clock = ref.watch(clockProvider).clock] { return clock->nowUtc().toLocalTime(); };
    },
    KeepAlive);

const Provider<std::chrono::milliseconds> staleAfterProvider(u"staleAfterProvider"_s,
                                                            [](Ref &) -> std::chrono::milliseconds { return 300s; });

} // namespace korvo
