/*
 * Carries a mute end from the sheet to the backend and then into this device's state. Muting and
 * un-muting both end in applyDeviceMute, which awaits the sender and updates the state only after
 * it succeeds. The host holds its view weakly, so a view destroyed during a wait is noticed before
 * a message is shown or a chosen end is applied.
 */
#include "features/notify/state/devicemuteflows.h"

#include "core/kernel/container.h"
#include "core/push/pushproviders.h"
#include "ui/devicemute/devicemute.h"
#include "ui/modal/modalhelpers.h"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

class QuickDeviceMuteHost final : public DeviceMuteHost {
public:
    explicit QuickDeviceMuteHost(QQuickItem *view)
        : m_view(view)
        , m_messages(view)
    {
    }

    [[nodiscard]] bool viewShown() const override { return !m_view.isNull(); }
    void showMessage(const QString &text) const override { m_messages.show(text); }
    QCoro::Task<std::optional<QDateTime>> muteSheet() override
    {
        const QPointer<QQuickItem> view = m_view;
        const QUrl sheet(u"qrc:/qt/qml/Korvo/Notify/MuteSheet.qml"_s);
        const std::optional<QVariant> result = co_await modal::showSheetFile(view, sheet, {});
        // A dismissed sheet, a result of another type and an invalid date all count as no choice.
        if (!result || !result->canConvert<QDateTime>())
            co_return std::nullopt;
        const QDateTime end = result->toDateTime();
        if (!end.isValid())
            co_return std::nullopt;
        co_return end;
    }

private:
    QPointer<QQuickItem> m_view;
    modal::SnackBarMessenger m_messages;
};

} // namespace

const Provider<DeviceMuteSender> deviceMuteSenderProvider(u"deviceMuteSenderProvider"_s, [](Ref &ref) {
    const std::shared_ptr<DeviceRegistrar> registrar = ref.watch(deviceRegistrarProvider);
    // The sender shares ownership of the registrar, so it stays usable for as long as a copy of
    // the sender exists.
    return DeviceMuteSender([registrar](std::optional<QDateTime> end) { return registrar->setMutedUntil(end); });
});

// The container is used again after the wait, so it must outlive the task. The host may be null;
// failures are then not shown.
QCoro::Task<bool> applyDeviceMute(std::shared_ptr<DeviceMuteHost> host, ProviderContainer &container,
                                  std::optional<QDateTime> end)
{
    // The signed-in user's own request: the registrar sends no view-as
    // header, and the view-as gate does not apply to this device's mute.
    const DeviceMuteSender send = container.read(deviceMuteSenderProvider);
    std::exception_ptr failure;
    try {
        co_await send(end);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (host && host->viewShown())
            host->showMessage(deviceMuteErrorText(failure));
        co_return false;
    }
    // Only what the backend accepted is kept, also when the view has gone.
    container.read(deviceMuteProvider.notifier()).mutedUntil(end);
    co_return true;
}

QCoro::Task<> showMuteSheet(std::shared_ptr<DeviceMuteHost> host, ProviderContainer &container)
{
    const std::optional<QDateTime> end = co_await host->muteSheet();
    // Here none means nothing was chosen, while applyDeviceMute takes none as un-mute. Without
    // this return, dismissing the sheet would clear an existing mute.
    if (!end || !host->viewShown())
        co_return;
    (void)co_await applyDeviceMute(host, container, end);
}

QCoro::Task<> unmuteNotifications(std::shared_ptr<DeviceMuteHost> host, ProviderContainer &container)
{
    (void)co_await applyDeviceMute(host, container, std::nullopt);
}

// An object that is not a QQuickItem leaves the view null, so viewShown is false from the start.
std::shared_ptr<DeviceMuteHost> quickDeviceMuteHost(QObject *view)
{
    return std::make_shared<QuickDeviceMuteHost>(qobject_cast<QQuickItem *>(view));
}

} // namespace korvo
