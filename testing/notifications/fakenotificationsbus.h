#pragma once
// Starts korvo-fake-notifications on a private session bus of its own
// (dbus-run-session) and connects to that bus, so a test shows, lists and
// clicks notifications without touching the desktop's bus.

#include <QDBusConnection>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace korvo::testing {

class FakeNotificationsBus {
public:
    // `program`: the path of korvo-fake-notifications.
    explicit FakeNotificationsBus(QString program);
    ~FakeNotificationsBus();
    FakeNotificationsBus(const FakeNotificationsBus &) = delete;
    FakeNotificationsBus &operator=(const FakeNotificationsBus &) = delete;

    // False (with the reason in error()) when the bus or the service did not come up.
    bool start(const QStringList &serviceArguments = {});
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] QString address() const { return m_address; }
    // A connection to the private bus; each call with a new name is a new one.
    [[nodiscard]] QDBusConnection connect(const QString &name);

    // The service's {"notifyCalls", "open"} state.
    [[nodiscard]] QJsonObject state();
    bool click(uint id);
    bool dismiss(uint id);

private:
    bool control(const char *method, uint id);

    QString m_program;
    std::unique_ptr<QProcess> m_process;
    QString m_address;
    QString m_error;
    QStringList m_connections;
};

} // namespace korvo::testing
