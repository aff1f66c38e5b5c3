#include "features/settings/state/wallmount.h"

#include "core/config/configproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::monostate> wallMountWakeLockProvider(
    u"wallMountWakeLockProvider"_s,
    [](Ref &ref) {
        const auto service = ref.watch(wakeLockServiceProvider);
        if (ref.watch(wallMountActiveProvider)) {
            service->keepAwake();
            ref.onDispose([service] { service->release(); });
        }
        return std::monostate();
    },
    KeepAlive);

} // namespace korvo
