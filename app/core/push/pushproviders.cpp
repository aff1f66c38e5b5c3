#include "core/push/pushproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

const FutureProvider<PushPermission> notificationPermissionProvider(
    u"notificationPermissionProvider"_s,
    [](Ref ref) -> QCoro::Task<PushPermission> {
        const std::shared_ptr<PushService> push = ref.watch(pushServiceProvider);
        co_return co_await push->permissionStatus();
    },
    KeepAlive);

const Provider<std::shared_ptr<DeviceRegistrar>> deviceRegistrarProvider(
    u"deviceRegistrarProvider"_s,
    [](Ref &ref) { return std::make_shared<DeviceRegistrar>(ref.watch(pushServiceProvider)); }, KeepAlive);

const Provider<std::shared_ptr<ForegroundNotifier>> foregroundNotifierProvider(
    u"foregroundNotifierProvider"_s,
    [](Ref &ref) {
        return std::make_shared<ForegroundNotifier>(ref.watch(pushServiceProvider), ref.watch(localNotifierProvider));
    },
    KeepAlive);

} // namespace korvo
