/*
 * Connects the push classes to the provider container. The registrar and the foreground notifier
 * get callbacks that hold a Ref and look up further providers when called, so outcomes and test
 * receipts reach their notifiers without either class knowing the container. Dependencies that
 * should cause a rebuild are watched, the others read or listened to.
 */
#include "core/push/pushproviders.h"

#include "core/config/configproviders.h"
#include "core/device/appversion.h"
#include "core/device/deviceproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/log/logprovider.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/push/deviceidentity.h"
#include "core/push/devicepushstate.h"
#include "core/push/pushprompts.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QCoro::Task<QString> deviceIdOf(Ref ref)
{
    // This local keeps the store alive while stableDeviceId works on a reference to it.
    const std::shared_ptr<PreferenceStore> preferences = ref.read(preferencesProvider);
    co_return co_await stableDeviceId(*preferences);
}

QCoro::Task<std::optional<DeviceDescriptor>> descriptorOf(Ref ref)
{
    // A registration may ask after the provider is gone; it then gets no descriptor instead of a
    // read through an unmounted ref.
    if (!ref.mounted())
        co_return std::nullopt;
    // ref is not used after the co_await, so the provider may go away while the read is pending.
    // appVersionOf keeps the same order.
    const Future<DeviceDescriptor> descriptor = ref.read(deviceDescriptorProvider.future());
    const DeviceDescriptor value = co_await descriptor;
    co_return value;
}

QCoro::Task<std::optional<QString>> appVersionOf(Ref ref)
{
    if (!ref.mounted())
        co_return std::nullopt;
    const Future<QString> version = ref.read(appVersionProvider.future());
    const QString value = co_await version;
    co_return value;
}

} // namespace

const FutureProvider<PushPermission> notificationPermissionProvider(
    u"notificationPermissionProvider"_s,
    [](Ref ref) -> QCoro::Task<PushPermission> {
        const std::shared_ptr<PushService> push = ref.watch(pushServiceProvider);
        co_return co_await push->permissionStatus();
    },
    KeepAlive);

const Provider<std::shared_ptr<DeviceRegistrar>> deviceRegistrarProvider(
    u"deviceRegistrarProvider"_s,
    [](Ref &ref) {
        DeviceRegistrar::Services services;
        services.push = ref.watch(pushServiceProvider);
        services.backend = ref.watch(tolvanHttpProvider);
        services.log = ref.watch(logProvider);
        // Read, not watched: a rebuild for the clock would discard the registrar's chain.
        services.timers = ref.read(clockProvider).timers;
        // The descriptor and the version are read when a registration asks
        // for them; listening keeps them for the registrar's life.
        ref.listen(deviceDescriptorProvider, [](const AsyncValue<DeviceDescriptor> &) {});
        // The empty callbacks are enough, since only the subscription counts; watching would
        // rebuild the registrar when a value arrives.
        ref.listen(appVersionProvider, [](const AsyncValue<QString> &) {});
        // A copy, because the lambdas outlive this call and the parameter is only a reference.
        const Ref self = ref;
        services.onRegistration = [self](PushRegistration registration) {
            // A registration still running on a replaced registrar can report late; its outcome is
            // then dropped.
            if (self.mounted())
                self.read(pushRegistrationProvider.notifier()).set(registration);
        };
        services.deviceId = [self] { return deviceIdOf(self); };
        services.describe = [self] { return descriptorOf(self); };
        services.appVersion = [self] { return appVersionOf(self); };
        return std::make_shared<DeviceRegistrar>(std::move(services));
    },
    KeepAlive);

const Provider<std::shared_ptr<ForegroundNotifier>> foregroundNotifierProvider(
    u"foregroundNotifierProvider"_s,
    [](Ref &ref) {
        const Ref self = ref;
        // The route locations are read when a message comes: start-up installs them.
        RouteLocator locate = [self](const RouteKey &key) { return self.read(routeLocatorProvider)(key); };
        // A new push service or notifier gives a new ForegroundNotifier; a subscription started on
        // the old one keeps its old parts.
        return std::make_shared<ForegroundNotifier>(ref.watch(pushServiceProvider), ref.watch(localNotifierProvider),
                                                    std::move(locate), [self](const QString &deviceId) {
                                                        if (self.mounted())
                                                            self.read(pushTestReceiptProvider.notifier()).record(deviceId);
                                                    });
    },
    KeepAlive);

} // namespace korvo
