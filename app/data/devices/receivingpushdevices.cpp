/*
 * Counts the devices that receive push from four inputs: the device list, this device's id, the
 * permission and the push registration. The counting is a plain function of those values, and the
 * provider only watches them and passes them on, so a change in one of them leads to a new count.
 */
#include "data/devices/receivingpushdevices.h"

#include "core/push/devicepushstate.h"
#include "core/push/pushprompts.h"
#include "core/push/pushproviders.h"
#include "data/devices/devicesproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

std::optional<int> receivingPushDeviceCountOf(const AsyncValue<QList<DeviceSummary>> &list,
                                              const AsyncValue<QString> &thisDeviceId,
                                              const AsyncValue<PushPermission> &permission,
                                              PushRegistration registration)
{
    const QList<DeviceSummary> *devices = currentDevices(list);
    if (!devices || thisDeviceId.hasError() || !thisDeviceId.hasValue() || permission.hasError() ||
        !permission.hasValue())
        return std::nullopt;
    const QString &mine = thisDeviceId.value();
    // This device is judged by its local permission and registration, so it counts even when the
    // list lacks it. With another device that receives push and one that does not, the result is 1
    // + 1 + 0 = 2.
    int count = permission.value() == PushPermission::authorized && registration == PushRegistration::registered ? 1 : 0;
    for (const DeviceSummary &device : *devices)
        count += device.deviceId != mine && device.receivingPush ? 1 : 0;
    return count;
}

const Provider<std::optional<int>> receivingPushDeviceCountProvider(
    u"receivingPushDeviceCountProvider"_s,
    [](Ref &ref) {
        return receivingPushDeviceCountOf(ref.watch(devicesProvider), ref.watch(thisDeviceIdProvider),
                                          ref.watch(notificationPermissionProvider),
                                          ref.watch(pushRegistrationProvider));
    },
    KeepAlive);

} // namespace korvo
