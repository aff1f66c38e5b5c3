#pragma once
// How many of the user's devices receive push: none while that is unknown.

#include "core/kernel/providers.h"
#include "core/push/pushpermission.h"
#include "core/push/pushservice.h"
#include "data/devices/devicesmodels.h"

#include <QList>

#include <optional>

namespace korvo {

// None while the device list, this device's id or the permission is not
// known (loading or failed). Else this device counts once when its
// permission is authorized and it is registered, plus every other listed
// device that receives push; this device's own list entry never counts by its flag.
[[nodiscard]] std::optional<int> receivingPushDeviceCountOf(const AsyncValue<QList<DeviceSummary>> &list,
                                                            const AsyncValue<QString> &thisDeviceId,
                                                            const AsyncValue<PushPermission> &permission,
                                                            PushRegistration registration);

// The count of the user's devices now in force; lives for the run.
extern const Provider<std::optional<int>> receivingPushDeviceCountProvider;

} // namespace korvo
