#pragma once
// Linux notification layer: toasts become freedesktop notifications
// (org.freedesktop.Notifications on the session bus). The service knows no
// tags, so this layer keeps them: the notifications it showed, by id, with
// their tag and launch argument, in the order shown, until the service says
// one closed. Showing with a tag that is already shown replaces that
// notification, as a toast with the same tag replaces the earlier one. A
// click (ActionInvoked) on one of ours becomes an activation with its launch
// argument. Signals are taken only from the service's current owner: another
// connection on the bus cannot click, close or replace anything.

#include "platform/notificationplatform.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <optional>
#include <vector>

class QDBusServiceWatcher;

namespace korvo::host {

class FreedesktopNotificationPlatform final : public QObject, public NotificationPlatform {
    Q_OBJECT
public:
    static constexpr const char *kService = "org.freedesktop.Notifications";
    static constexpr const char *kPath = "/org/freedesktop/Notifications";
    static constexpr const char *kInterface = "org.freedesktop.Notifications";
    static constexpr int kCallTimeoutMs = 3000;

    // Uses the session bus unless given another connection.
    explicit FreedesktopNotificationPlatform(std::optional<QDBusConnection> bus = std::nullopt);
    ~FreedesktopNotificationPlatform() override;

    void SetInvokedHandler(std::function<void(const QString &)> handler) override;
    // Throws without a bus; listens to the service's signals from then on.
    void Register() override;
    void Unregister() override;
    void Show(const QString &payloadXml, const QString &tag) override;
    void RemoveByTagAsync(const QString &tag, std::function<void(AsyncStatus)> completed) override;
    void GetAllAsync(std::function<void(AsyncStatus, ResultsReader)> completed) override;
    // Enabled while the service runs or can be started on the bus, else Unsupported.
    [[nodiscard]] std::int32_t ReadSetting() override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey, const QDBusMessage &signal);
    void onNotificationClosed(uint id, uint reason, const QDBusMessage &signal);

private:
    struct Shown {
        uint id = 0;
        QString tag;
        QString launch;
    };

    void ownerChanged(const QString &newOwner);
    [[nodiscard]] bool fromOwner(const QDBusMessage &signal) const;
    [[nodiscard]] bool bodyMarkup();

    QDBusConnection m_bus;
    std::function<void(const QString &)> m_invoked;
    bool m_listening = false;
    QDBusServiceWatcher *m_watcher = nullptr;
    QString m_owner; // unique bus name of the service's owner; empty when unknown
    std::optional<bool> m_bodyMarkup; // of the current owner
    std::vector<Shown> m_shown;
};

} // namespace korvo::host
