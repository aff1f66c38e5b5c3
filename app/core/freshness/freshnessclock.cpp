#include "core/freshness/freshnessclock.h"

#include "core/kernel/clock.h"

namespace korvo {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const Provider<std::function<QDateTime()>> freshnessClockProvider(
    u"freshnessClockProvider"_s,
    [](Ref &) -> std::function<QDateTime()> { return [] { return defaultClock().nowUtc().toLocalTime(); }; },
    KeepAlive);

const Provider<std::chrono::milliseconds> staleAfterProvider(u"staleAfterProvider"_s,
                                                            [](Ref &) -> std::chrono::milliseconds { return 300s; });

} // namespace korvo
