#pragma once
// The user's devices as shared state: the list for whoever the app acts for
// now. The notification settings, the test-push row and the devices section
// all read it, so it lives below every feature.

#include "core/kernel/providers.h"
#include "data/devices/tolvandevicesclient.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace korvo {

// Over the watched backend client; lives for the run.
extern const Provider<std::shared_ptr<TolvanDevicesClient>> tolvanDevicesClientProvider;

// The list in the backend's order, or the failure of the last fetch. It
// watches the effective identity, so a view-as start, switch or end reads
// the list again for the user now in force.
class DevicesList : public AsyncNotifier<QList<DeviceSummary>> {
public:
    QCoro::Task<QList<DeviceSummary>> build() override;
    // Loading, then the list or its failure; never fails its caller. A newer
    // reload or a rebuild overtakes it.
    QCoro::Task<> reload();
    // The view-as gate, the removal, then the list again, stored without
    // passing through loading. Any failure reaches the caller and leaves the
    // state as it was.
    QCoro::Task<> remove(QString deviceId);
};

extern const AsyncNotifierProvider<DevicesList> devicesProvider;

// The list when it can stand for the identity now in force: none while it
// loads for the first time, after a change of identity (the old user's list
// is not shown under the new one) or when it holds a failure.
[[nodiscard]] const QList<DeviceSummary> *currentDevices(const AsyncValue<QList<DeviceSummary>> &list);

} // namespace korvo
