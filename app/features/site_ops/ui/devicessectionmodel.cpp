/*
 * Keeps the device cards' view in step with the section's state and runs what follows a tap on a
 * row. Each new state is stored and made into a view together with m_removing, the id of the
 * device being removed. A tap goes from open to sheetFlow, and from there either to the
 * notificationsRequested signal or to removeFlow. The model can be destroyed while a flow waits,
 * so the flows hold a QPointer to it and check that before they use members again.
 */
#include "features/site_ops/ui/devicessectionmodel.h"

#include "core/kernel/async.h"
#include "core/kernel/nextturn.h"
#include "data/devices/devicesproviders.h"
#include "features/site_ops/ui/siteopsmodals.h"
#include "ui/modal/snackbar.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

void startDeviceFlow(QCoro::Task<> task)
{
    fireAndForget(std::move(task), u"devices"_s);
}

} // namespace

DevicesSectionModel::DevicesSectionModel(QObject *parent)
    : ScreenViewModel(parent)
{
    watchState([]() -> const auto & { return devicesSectionStateProvider; },
               [this](const DevicesSectionState &state) {
                   m_state = state;
                   m_view = DevicesSectionView::of(state, m_removing);
                   // The cards show their own loading and error rows.
                   return screenStatusFrom(false, true, false, nullptr, {});
               },
               [](std::exception_ptr) { return QString(devicetexts::couldNotLoad); });
}

void DevicesSectionModel::setReloadWhenShown(bool reload)
{
    if (reload == m_reloadWhenShown)
        return;
    m_reloadWhenShown = reload;
    Q_EMIT reloadWhenShownChanged();
}

void DevicesSectionModel::screenAttached()
{
    if (!m_reloadWhenShown)
        return;
    // Once the current work is done, and only while the card is still shown.
    QPointer<DevicesSectionModel> self(this);
    nextTurn(this, [self] {
        if (self)
            self->reload();
    });
}

void DevicesSectionModel::reload()
{
    // The container is read only while attached, so a call on a detached model does nothing.
    if (!isAttached())
        return;
    startDeviceFlow(container().read(devicesProvider.notifier()).reload());
}

// Looks the id up in the last stored state and returns a copy, which a flow can keep while newer
// states replace the list. An unknown id and a list that is not there yet both give nullopt.
std::optional<DeviceRow> DevicesSectionModel::row(const QString &deviceId) const
{
    if (!m_state.rows)
        return std::nullopt;
    for (const DeviceRow &row : *m_state.rows) {
        if (row.deviceId == deviceId)
            return row;
    }
    return std::nullopt;
}

// The busy mark is worked into m_view, so a new id has to be followed by inputChanged to reach the
// cards.
void DevicesSectionModel::setRemoving(std::optional<QString> id)
{
    m_removing = std::move(id);
    inputChanged();
}

void DevicesSectionModel::open(const QString &deviceId, QQuickItem *context)
{
    if (!isAttached() || (m_removing && *m_removing == deviceId))
        return;
    // The tap names only an id; if that device has left the list in the meantime, no sheet opens.
    const std::optional<DeviceRow> found = row(deviceId);
    if (!found)
        return;
    startDeviceFlow(sheetFlow(*found, QPointer<QQuickItem>(context)));
}

QCoro::Task<> DevicesSectionModel::sheetFlow(DeviceRow row, QPointer<QQuickItem> context)
{
    QPointer<DevicesSectionModel> self(this);
    const std::shared_ptr<const SiteOpsModals> modals = container().read(siteOpsModalsProvider);
    const std::optional<DeviceSheetAction> action = co_await modals->deviceSheet(context, row);
    if (!self || !action)
        co_return;
    if (*action == DeviceSheetAction::openNotifications) {
        Q_EMIT self->notificationsRequested();
        co_return;
    }
    // Any action but openNotifications ends up here, and this device is kept from being removed
    // whatever the sheet returned.
    if (!row.thisDevice)
        co_await self->removeFlow(row, context);
}

QCoro::Task<> DevicesSectionModel::removeFlow(DeviceRow row, QPointer<QQuickItem> context)
{
    QPointer<DevicesSectionModel> self(this);
    const std::shared_ptr<const SiteOpsModals> modals = container().read(siteOpsModalsProvider);
    // The outcome goes to the screen that showed the dialog, also once the card has gone.
    const modal::SnackBarMessenger messenger(context.data());
    const modal::KorvoConfirmSpec spec{removeDeviceTitle(row.label), removeDeviceMessage(row.label), u"Remove"_s};
    const bool confirmed = co_await modals->confirm(context, spec);
    if (!confirmed || !self)
        co_return;
    // Marks the row busy before the request starts, so open ignores further taps on it.
    self->setRemoving(row.deviceId);
    DevicesList &devices = self->container().read(devicesProvider.notifier());
    // The exception is held instead of being handled in the catch block, so success and failure go
    // through the same steps below.
    std::exception_ptr failure;
    try {
        co_await devices.remove(row.deviceId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    messenger.show(failure ? deviceRemoveFailedText(failure, row.label) : deviceRemovedText(row.label));
    // Another removal may have started during the wait. If A is removed and then B, m_removing
    // holds B when A finishes, and B's row must stay busy.
    if (self->m_removing == row.deviceId)
        self->setRemoving(std::nullopt);
}

} // namespace korvo
