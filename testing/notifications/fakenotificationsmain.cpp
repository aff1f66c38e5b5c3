// korvo-fake-notifications [--no-body-markup]: serves the fake notification
// service on the session bus, then prints "bus=<address>" and a line feed, so
// that a test that started it under dbus-run-session can connect to that bus.
#include "notifications/fakenotificationsservice.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    if (!app.arguments().contains(QStringLiteral("--no-body-markup")))
        capabilities.append(QStringLiteral("body-markup"));

    QDBusConnection bus = QDBusConnection::sessionBus();
    korvo::testing::FakeNotificationsService service(capabilities);
    if (!bus.isConnected() || !service.start(bus)) {
        QTextStream(stderr) << "korvo-fake-notifications: cannot serve org.freedesktop.Notifications on the session bus"
                            << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "bus=" << qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS") << Qt::endl;
    return app.exec();
}
