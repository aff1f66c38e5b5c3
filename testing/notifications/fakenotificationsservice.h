#pragma once
// A fake notification service on D-Bus: org.freedesktop.Notifications at
// /org/freedesktop/Notifications, keeping what it was asked to show, and a
// control interface (org.korvo.testing.FakeNotifications at
// /org/korvo/testing/FakeNotifications) through which a test reads the open
// notifications and clicks or dismisses one, as a person would.

#include <QDBusConnection>
#include <QJsonArray>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace korvo::testing {

class FakeNotificationsService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification {
        uint id = 0;
        QString appName;
        uint replaces = 0;
        QString summary;
        QString body;
        QStringList actions;
    };

    explicit FakeNotificationsService(QStringList capabilities, QObject *parent = nullptr);

    // Registers both objects and takes the service name; false when it cannot.
    bool start(QDBusConnection bus);

    [[nodiscard]] const std::vector<Notification> &open() const { return m_open; }
    [[nodiscard]] int notifyCalls() const { return m_notifyCalls; }
    [[nodiscard]] QJsonArray openAsJson() const;
    // Emits ActionInvoked(id, "default"), then closes it as dismissed (reason 2).
    bool click(uint id);
    bool dismiss(uint id);

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                             const QString &body, const QStringList &actions, const QVariantMap &hints,
                             int expireTimeout);
    Q_SCRIPTABLE void CloseNotification(uint id);
    Q_SCRIPTABLE QStringList GetCapabilities();
    Q_SCRIPTABLE QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

Q_SIGNALS:
    Q_SCRIPTABLE void ActionInvoked(uint id, const QString &actionKey);
    Q_SCRIPTABLE void NotificationClosed(uint id, uint reason);

private:
    bool close(uint id, uint reason);

    QStringList m_capabilities;
    std::vector<Notification> m_open;
    uint m_nextId = 1;
    int m_notifyCalls = 0;
};

// The control side, for tests in another process.
class FakeNotificationsControl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.korvo.testing.FakeNotifications")
public:
    explicit FakeNotificationsControl(FakeNotificationsService &service, QObject *parent = nullptr)
        : QObject(parent), m_service(service)
    {
    }

public Q_SLOTS:
    // {"notifyCalls": n, "open": [{"id", "appName", "replaces", "summary", "body", "actions"}]}
    Q_SCRIPTABLE QString State();
    Q_SCRIPTABLE bool Click(uint id);
    Q_SCRIPTABLE bool Dismiss(uint id);
    // Ends the service's program.
    Q_SCRIPTABLE void Quit();

private:
    FakeNotificationsService &m_service;
};

} // namespace korvo::testing
