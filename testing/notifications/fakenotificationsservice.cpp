/*
 * Keeps the open notifications in a vector and serves them as two D-Bus objects, one for the
 * program under test and one for the test itself. Notify() adds or replaces an entry, and close()
 * ends one and emits NotificationClosed for CloseNotification(), click() and dismiss() alike. The
 * control object keeps no state of its own: it passes calls on to the service and returns the
 * state as JSON text.
 */
#include "notifications/fakenotificationsservice.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace korvo::testing {

using namespace Qt::StringLiterals;

FakeNotificationsService::FakeNotificationsService(QStringList capabilities, QObject *parent)
    : QObject(parent), m_capabilities(std::move(capabilities))
{
}

bool FakeNotificationsService::start(QDBusConnection bus)
{
    // The service is the parent, so the control object is deleted along with the service it refers
    // to.
    auto *control = new FakeNotificationsControl(*this, this);
    // The name is taken last, so a client that waits for it finds both objects in place.
    return bus.registerObject(u"/org/freedesktop/Notifications"_s, this,
                              QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals) &&
           bus.registerObject(u"/org/korvo/testing/FakeNotifications"_s, control,
                              QDBusConnection::ExportScriptableSlots) &&
           bus.registerService(u"org.freedesktop.Notifications"_s);
}

QJsonArray FakeNotificationsService::openAsJson() const
{
    QJsonArray list;
    for (const Notification &n : m_open) {
        // JSON numbers are doubles here, and a double holds any 32-bit id exactly.
        list.append(QJsonObject{{u"id"_s, double(n.id)},
                                {u"appName"_s, n.appName},
                                {u"replaces"_s, double(n.replaces)},
                                {u"summary"_s, n.summary},
                                {u"body"_s, n.body},
                                {u"actions"_s, QJsonArray::fromStringList(n.actions)}});
    }
    return list;
}

uint FakeNotificationsService::Notify(const QString &appName, uint replacesId, const QString &, const QString &summary,
                                      const QString &body, const QStringList &actions, const QVariantMap &, int)
{
    ++m_notifyCalls;
    // The old id is kept only while that notification is open. With 1 and 2 open, replacing 1
    // returns 1 and leaves the order 2, 1; replacing 9, or passing 0, returns 3. A replaced entry
    // goes without a NotificationClosed signal.
    const auto same = std::find_if(m_open.begin(), m_open.end(), [&](const Notification &n) { return n.id == replacesId; });
    const uint id = same != m_open.end() ? replacesId : m_nextId++;
    if (same != m_open.end())
        m_open.erase(same);
    m_open.push_back({id, appName, replacesId, summary, body, actions});
    return id;
}

void FakeNotificationsService::CloseNotification(uint id) { close(id, 3); }

QStringList FakeNotificationsService::GetCapabilities() { return m_capabilities; }

QString FakeNotificationsService::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    vendor = u"Korvo tests"_s;
    version = u"1"_s;
    specVersion = u"1.2"_s;
    return u"korvo-fake-notifications"_s;
}

// The entry is erased before the signal, so a slot that runs on it no longer finds the id in
// open(). An unknown or already closed id gives false and no signal.
bool FakeNotificationsService::close(uint id, uint reason)
{
    const auto it = std::find_if(m_open.begin(), m_open.end(), [id](const Notification &n) { return n.id == id; });
    if (it == m_open.end())
        return false;
    m_open.erase(it);
    Q_EMIT NotificationClosed(id, reason);
    return true;
}

bool FakeNotificationsService::click(uint id)
{
    const auto it = std::find_if(m_open.begin(), m_open.end(), [id](const Notification &n) { return n.id == id; });
    if (it == m_open.end())
        return false;
    // Sent while the entry is still open, so that listeners get the action ahead of the close.
    Q_EMIT ActionInvoked(id, u"default"_s);
    return close(id, 2);
}

bool FakeNotificationsService::dismiss(uint id) { return close(id, 2); }

QString FakeNotificationsControl::State()
{
    const QJsonObject state{{u"notifyCalls"_s, m_service.notifyCalls()}, {u"open"_s, m_service.openAsJson()}};
    return QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact));
}

bool FakeNotificationsControl::Click(uint id) { return m_service.click(id); }

bool FakeNotificationsControl::Dismiss(uint id) { return m_service.dismiss(id); }

// Ends the event loop in main(), so the program returns 0 and the dbus-run-session around it ends
// too.
void FakeNotificationsControl::Quit() { QCoreApplication::exit(0); }

} // namespace korvo::testing
