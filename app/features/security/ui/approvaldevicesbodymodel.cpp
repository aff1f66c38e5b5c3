/*
 * Builds the rows for approval devices and carries out their taps. rowsFor registers an action
 * under a row's key; a tap starts allow, or remove with its confirmation first, and both hand the
 * notifier's write to run. While run awaits it, m_busyDeviceId names the device, and rowsFor turns
 * that into one spinner and untappable rows. The model does not edit the lists itself: after a
 * successful write the notifier reloads the overview.
 */
#include "features/security/ui/approvaldevicesbodymodel.h"

#include "features/security/state/securityoverview.h"
#include "features/security/state/securitytexts.h"
#include "features/security/ui/securitymodals.h"
#include "features/security/ui/securityuitexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace texts = securityui;

namespace {

const QString kNoDevicesKey = u"approver-empty"_s;
const QString kRemovedHeadingKey = u"approver-removed-heading"_s;

} // namespace

ApprovalDevicesBodyModel::ApprovalDevicesBodyModel(QObject *parent)
    : SecurityCardModel(SecurityCard::approvalDevices, parent)
{
}

QList<SecurityRow> ApprovalDevicesBodyModel::rowsFor(const SecurityOverview &overview)
{
    const bool inDemo = demo();
    // With device A busy, enabled is false for the whole card: no row is tappable and none gets an
    // action below, while only A's row shows as busy. The demo switches actions off in the same
    // way.
    const bool enabled = !m_busyDeviceId && !inDemo;
    const ds::KorvoRowKind kind = inDemo ? ds::KorvoRowKind::readOnly : ds::KorvoRowKind::action;
    // Taken once, so that all rows are dated against the same day even if midnight passes while
    // they are built.
    const QDateTime at = now();

    QList<SecurityRow> rows;
    // Looks at the current devices only; the removed ones may still follow below this row.
    if (overview.approvalDevices.isEmpty()) {
        SecurityRow empty;
        empty.key = kNoDevicesKey;
        empty.title = texts::noDevices;
        rows << empty;
    }
    for (const ApprovalDeviceSummary &device : overview.approvalDevices) {
        SecurityRow row;
        row.key = u"approver-"_s + device.deviceId;
        row.title = approverDeviceTitle(device.label, device.platform);
        row.subtitle = approverRowSubtitle(device, at);
        row.kind = kind;
        row.leadingIcon = platformIcon(device.platform);
        // An empty optional equals no string, so no row is busy while nothing runs.
        row.busy = m_busyDeviceId == device.deviceId;
        row.value = texts::remove;
        row.tappable = enabled;
        if (device.thisDevice) {
            row.pill = texts::thisDevicePill;
            row.semanticLabel = texts::thisDeviceSpokenLabel(row.title);
        }
        // Tested before the row is added, so the first device has no line above it.
        row.dividerBefore = !rows.isEmpty();
        rows << row;
        if (enabled) {
            // The device is captured as a copy, because the overview it came from may have been
            // replaced by the time of the tap.
            setAction(row.key, [this, device](QPointer<QQuickItem> context) {
                start(remove(device, std::move(context)));
            });
        }
    }

    if (!overview.removedApprovalDevices.isEmpty()) {
        SecurityRow heading;
        heading.key = kRemovedHeadingKey;
        heading.type = SecurityRow::Type::heading;
        heading.title = texts::removedDevices;
        heading.dividerBefore = true;
        rows << heading;
        // Tracks the first removed device, which sits directly under the heading without a
        // divider. The rows.isEmpty() test used above can't tell, as the heading is already in the
        // list.
        bool first = true;
        for (const RemovedApprovalDevice &device : overview.removedApprovalDevices) {
            SecurityRow row;
            row.key = u"approver-removed-"_s + device.deviceId;
            row.title = approverDeviceTitle(device.label, device.platform);
            // Without a removal date the subtitle stays empty.
            if (device.removedAt)
                row.subtitle = texts::removedOn(securityDayLabel(*device.removedAt, at));
            row.kind = kind;
            row.leadingIcon = platformIcon(device.platform);
            row.busy = m_busyDeviceId == device.deviceId;
            row.value = texts::allowAgain;
            row.tappable = enabled;
            row.dividerBefore = !first;
            first = false;
            rows << row;
            if (enabled) {
                setAction(row.key, [this, device](QPointer<QQuickItem> context) {
                    start(allow(device, std::move(context)));
                });
            }
        }
    }
    return rows;
}

// Asks nothing first, unlike remove: allowing a device again goes straight to the write.
QCoro::Task<> ApprovalDevicesBodyModel::allow(RemovedApprovalDevice device, QPointer<QQuickItem> context)
{
    SecurityOverviewNotifier &overview = notifier();
    const QString id = device.deviceId;
    auto running = run(
        id, [&overview, id] { return overview.allowApprover(id); },
        texts::couldNotAllow(approverDeviceTitle(device.label, device.platform)), std::move(context));
    co_await running;
}

QCoro::Task<> ApprovalDevicesBodyModel::remove(ApprovalDeviceSummary device, QPointer<QQuickItem> context)
{
    // The model can be destroyed while the dialog is open. After the await, members are reached
    // only through this pointer once it has been tested.
    QPointer<ApprovalDevicesBodyModel> self(this);
    const std::shared_ptr<const SecurityModals> shown = modals();
    const QString title = approverDeviceTitle(device.label, device.platform);
    // The device in use gets its own wording; the others are named by the same title their row
    // shows.
    modal::KorvoConfirmSpec spec = device.thisDevice
        ? modal::KorvoConfirmSpec{texts::removeThisDeviceTitle, texts::removeThisDeviceMessage, texts::remove}
        : modal::KorvoConfirmSpec{texts::removeDeviceTitle(title), texts::removeDeviceMessage(title), texts::remove};
    auto asking = shown->confirm(context, std::move(spec));
    const bool confirmed = co_await asking;
    if (!confirmed || !self)
        co_return;
    // Looked up after the dialog, not before, so no reference to the notifier is held while the
    // user decides.
    SecurityOverviewNotifier &overview = self->notifier();
    const QString id = device.deviceId;
    auto running = self->run(
        id, [&overview, id] { return overview.removeApprover(id); }, texts::couldNotRemove(title),
        std::move(context));
    co_await running;
}

QCoro::Task<> ApprovalDevicesBodyModel::run(QString deviceId, std::function<QCoro::Task<>()> action,
                                            QString failureText, QPointer<QQuickItem> context)
{
    QPointer<ApprovalDevicesBodyModel> self(this);
    // Held locally, so that a failure can still be reported when the model has gone by the time
    // the write ends.
    const std::shared_ptr<const SecurityModals> shown = modals();
    // Set before the action starts, so the rows are already locked while the request is under way.
    setBusyDevice(deviceId);
    std::exception_ptr failure;
    try {
        auto running = action();
        co_await running;
    } catch (...) {
        // Kept rather than passed on, so that success and failure both reach the step below that
        // clears the busy device.
        failure = std::current_exception();
    }
    // A view-as refusal speaks for itself; other failures use the caller's sentence, which names
    // the device.
    if (failure)
        shown->snackBar(context, viewAsRefusalMessage(failure).value_or(failureText));
    if (self)
        self->setBusyDevice(std::nullopt);
}

void ApprovalDevicesBodyModel::setBusyDevice(std::optional<QString> deviceId)
{
    if (m_busyDeviceId == deviceId)
        return;
    m_busyDeviceId = std::move(deviceId);
    // rowsFor reads m_busyDeviceId only when it runs, so without this call the spinner and the
    // lock would not show, nor go away after the action.
    refreshRows();
    Q_EMIT busyChanged();
}

} // namespace korvo

#include "moc_approvaldevicesbodymodel.cpp"
