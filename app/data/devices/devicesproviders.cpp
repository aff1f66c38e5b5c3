/*
 * Holds the device list of the effective identity and replaces it after a reload or a removal.
 * Both take a guard before they wait and publish only while it is not stale, so a slow answer
 * cannot overwrite a newer one.
 */
#include "data/devices/devicesproviders.h"

#include "core/network/clients/httpclientproviders.h"
#include "core/push/devicepushstate.h"
#include "core/push/pushprompts.h"
#include "core/push/pushproviders.h"
#include "data/devices/receivingpushdevices.h"
#include "domain/session/actinggate.h"
#include "domain/session/actingas.h"
#include "domain/session/effectiveidentity.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

using DeviceListValue = AsyncValue<QList<DeviceSummary>>;

} // namespace

const Provider<std::shared_ptr<TolvanDevicesClient>> tolvanDevicesClientProvider(
    u"tolvanDevicesClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanDevicesClient>(ref.watch(tolvanHttpProvider)); }, KeepAlive);

QCoro::Task<QList<DeviceSummary>> DevicesList::build()
{
    // The identity values are not used themselves; watching them reads the list again when either
    // changes.
    const Ref r = ref();
    (void)r.watch(effectiveIdentityProvider);
    (void)r.watch(identityGenerationProvider);
    const std::shared_ptr<TolvanDevicesClient> client = r.watch(tolvanDevicesClientProvider);
    co_return co_await client->list();
}

QCoro::Task<> DevicesList::reload()
{
    const AliveGuard call = guardLatest();
    if (!mounted())
        co_return;
    std::shared_ptr<TolvanDevicesClient> client;
    // A failure to get the client becomes the list's error state here, so reload() does not throw
    // it.
    try {
        client = ref().read(tolvanDevicesClientProvider);
    } catch (...) {
        setState(DeviceListValue::error(std::current_exception()));
        co_return;
    }
    setState(state().asLoading(false));
    try {
        QList<DeviceSummary> devices = co_await client->list();
        if (!call.stale())
            setState(DeviceListValue::data(std::move(devices)));
    } catch (...) {
        if (!call.stale())
            setState(DeviceListValue::error(std::current_exception()));
    }
}

QCoro::Task<> DevicesList::remove(QString deviceId)
{
    // A later reload or a rebuild for another identity overtakes the list
    // read at the end, so it never lands under someone else.
    const AliveGuard call = guardLatest();
    const Ref r = ref();
    // Checked before anything is sent, so a refusal leaves both the device and the list untouched.
    requireActionsAllowed(r);
    const std::shared_ptr<TolvanDevicesClient> client = r.read(tolvanDevicesClientProvider);
    // Errors from here on reach the caller and leave the shown list as it was, unlike in reload().
    // If only the second call throws, the removal itself has already gone through.
    co_await client->remove(deviceId);
    QList<DeviceSummary> devices = co_await client->list();
    if (!call.stale())
        setState(DeviceListValue::data(std::move(devices)));
}

const AsyncNotifierProvider<DevicesList> devicesProvider(u"devicesProvider"_s, KeepAlive);

const QList<DeviceSummary> *currentDevices(const DeviceListValue &list)
{
    // Null means "not known now" and is distinct from a pointer to an empty list, which says there
    // are no devices.
    if (list.hasError() || list.isReloading())
        return nullptr;
    return list.valueOrNull();
}

} // namespace korvo
