/*
 * Turns the board's active flag and the window's visibility into a held wake lock; the provider's
 * value carries nothing.
 */
#include "features/settings/state/wallmount.h"

#include "core/config/applifecycle.h"
#include "core/config/configproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::monostate> wallMountWakeLockProvider(
    u"wallMountWakeLockProvider"_s,
    [](Ref &ref) {
        const auto service = ref.watch(wakeLockServiceProvider);
        // Nobody looks at a board whose window is hidden or minimized.
        const bool active = ref.watch(wallMountActiveProvider);
        // While the board is inactive the window's state is not even watched, so showing or hiding
        // the window then causes no rebuild.
        if (active && ref.watch(appWindowShownProvider)) {
            service->keepAwake();
            // Registered only after keepAwake, so a build that asked for nothing releases nothing.
            ref.onDispose([service] { service->release(); });
        }
        return std::monostate();
    },
    KeepAlive);

} // namespace korvo
