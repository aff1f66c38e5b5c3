#pragma once
// Muting this device for a while and un-muting it: the backend is told the
// end first, and only once it accepted the end does the device keep it. A
// refusal or a lost connection changes nothing and is told in the snack bar
// of the view that asked, while that view is still shown.

#include "core/kernel/providers.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

class ProviderContainer;

// What the mute flows need of the view that runs them. The views implement
// it with the real sheet; tests script it.
class DeviceMuteHost {
public:
    virtual ~DeviceMuteHost() = default;
    // The view still shows.
    [[nodiscard]] virtual bool viewShown() const = 0;
    // Shows a transient message in the view's window.
    virtual void showMessage(const QString &text) const = 0;
    // The mute sheet: the chosen end, or none when it was dismissed.
    [[nodiscard]] virtual QCoro::Task<std::optional<QDateTime>> muteSheet() = 0;
};

// Tells the backend this device's mute end (none: un-muted); fails as the
// backend client does. By default the device registrar's call.
using DeviceMuteSender = std::function<QCoro::Task<>(std::optional<QDateTime>)>;
extern const Provider<DeviceMuteSender> deviceMuteSenderProvider;

// Shows the mute sheet and, when an end was chosen and the view still
// shows, applies it.
QCoro::Task<> showMuteSheet(std::shared_ptr<DeviceMuteHost> host, ProviderContainer &container);
// Clears the mute, or shows why it could not.
QCoro::Task<> unmuteNotifications(std::shared_ptr<DeviceMuteHost> host, ProviderContainer &container);
// Sends `end` to the backend, then keeps it; on failure keeps nothing and
// tells the view (when still shown). True when applied.
QCoro::Task<bool> applyDeviceMute(std::shared_ptr<DeviceMuteHost> host, ProviderContainer &container,
                                  std::optional<QDateTime> end);

// The host for a settings row: the mute sheet of Korvo.Notify over the row's
// window and that window's snack bar.
[[nodiscard]] std::shared_ptr<DeviceMuteHost> quickDeviceMuteHost(QObject *view);

} // namespace korvo
