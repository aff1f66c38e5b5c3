/*
 * Condenses the merged rows and the loading state of the device list into one DevicesSectionState,
 * from which devicesFooter picks what to show below the rows. The rows and the list phase are
 * independent: this device's row can be present while the list is still loading or has failed. The
 * remaining functions word the removal of a device, including how a failure is told.
 */
#include "features/site_ops/state/devicessection.h"

#include "core/network/appexception.h"
#include "data/devices/devicesproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

DevicesSectionState devicesSectionState(const std::optional<QList<DeviceRow>> &rows,
                                        const AsyncValue<QList<DeviceSummary>> &list)
{
    DevicesSectionState state;
    state.rows = rows;
    // A usable list wins over an error held beside it. An error during a new load matches neither
    // branch and leaves the phase at loading.
    if (currentDevices(list)) {
        state.list = DevicesListPhase::ready;
    } else if (list.hasError() && !list.isLoading()) {
        state.list = DevicesListPhase::failed;
        // An exception_ptr can only be told apart by throwing it again. The catch-all keeps other
        // errors from escaping and leaves networkFailure false.
        try {
            std::rethrow_exception(list.error());
        } catch (const NetworkException &) {
            state.networkFailure = true;
        } catch (...) {
        }
    }
    return state;
}

const Provider<DevicesSectionState> devicesSectionStateProvider(u"devicesSectionStateProvider"_s, [](Ref &ref) {
    return devicesSectionState(ref.watch(mergedDeviceRowsProvider), ref.watch(devicesProvider));
});

DevicesFooter devicesFooter(const DevicesSectionState &state)
{
    DevicesFooter footer;
    if (!state.rows)
        return footer;
    // The first row is this device, so more than one row means that others are listed. A ready
    // list with one row gives noOthers; with three rows it gives no footer.
    const bool rowsAbove = state.rows->size() > 1;
    switch (state.list) {
    case DevicesListPhase::loading:
        footer.kind = DevicesFooterKind::loading;
        footer.divider = rowsAbove;
        break;
    case DevicesListPhase::failed:
        footer.kind = DevicesFooterKind::failed;
        footer.divider = rowsAbove;
        footer.errorSubtitle = state.networkFailure ? QString(devicetexts::checkConnection)
                                                    : QString(devicetexts::serverCouldNotList);
        break;
    case DevicesListPhase::ready:
        footer.kind = rowsAbove ? DevicesFooterKind::none : DevicesFooterKind::noOthers;
        break;
    }
    return footer;
}

QString removeDeviceTitle(const QString &label)
{
    return u"Remove "_s + label + u'?';
}

QString removeDeviceMessage(const QString &label)
{
    return label + u" will stop receiving Fernlo alerts. It will be added back automatically if someone signs in on it again."_s;
}

QString deviceRemovedText(const QString &label)
{
    return label + u" removed"_s;
}

// The error must not be null, as rethrow_exception requires.
QString deviceRemoveFailedText(std::exception_ptr error, const QString &label)
{
    try {
        std::rethrow_exception(error);
    } catch (const ActingReadOnlyException &refusal) {
        return refusal.message();
    } catch (const AuthException &refusal) {
        // An AuthException with another reason leaves the handler without returning and ends at
        // the general sentence below.
        if (refusal.reason() == AuthFailureReason::actingReadOnly)
            return refusal.message();
    } catch (...) {
    }
    return u"Couldn't remove "_s + label + u". Please try again."_s;
}

} // namespace korvo
