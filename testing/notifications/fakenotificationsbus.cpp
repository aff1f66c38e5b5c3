/*
 * Runs a program under dbus-run-session as a child process, takes the private bus address from its
 * first output line and opens named connections to that bus. start() has to succeed before
 * state(), click() or dismiss(), because these call the service through connect(), which needs the
 * address. They share one connection, while the destructor asks for the quit over another and then
 * drops every name it has recorded.
 */
#include "notifications/fakenotificationsbus.h"

#include <QDBusMessage>
#include <QJsonDocument>

namespace korvo::testing {

using namespace Qt::StringLiterals;

namespace {
QDBusMessage ControlCall(const char *method)
{
    return QDBusMessage::createMethodCall(u"org.freedesktop.Notifications"_s, u"/org/korvo/testing/FakeNotifications"_s,
                                          u"org.korvo.testing.FakeNotifications"_s, QString::fromLatin1(method));
}
} // namespace

FakeNotificationsBus::FakeNotificationsBus(QString program) : m_program(std::move(program)) {}

FakeNotificationsBus::~FakeNotificationsBus()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        QDBusConnection bus = connect(u"quit"_s);
        bus.call(ControlCall("Quit"), QDBus::NoBlock);
        bus.interface(); // flushes the message
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
    for (const QString &name : m_connections)
        QDBusConnection::disconnectFromBus(name);
}

bool FakeNotificationsBus::start(const QStringList &serviceArguments)
{
    m_process = std::make_unique<QProcess>();
    // The child's stderr goes to the test's own, while stdout stays readable here for the address
    // line.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(u"dbus-run-session"_s, QStringList{u"--"_s, m_program} + serviceArguments);
    if (!m_process->waitForStarted(5000)) {
        m_error = u"dbus-run-session did not start"_s;
        return false;
    }
    // The 5 seconds apply to each wait for output, not to the whole loop, and half a line does not
    // end it.
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(5000)) {
            m_error = u"the fake notification service did not come up"_s;
            return false;
        }
    }
    const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
    if (!line.startsWith(u"bus="_s)) {
        m_error = u"unexpected first line: "_s + line;
        return false;
    }
    // Cuts the four characters of "bus=", so "bus=unix:path=/x" leaves "unix:path=/x".
    m_address = line.mid(4);
    return true;
}

QDBusConnection FakeNotificationsBus::connect(const QString &name)
{
    const QString unique = u"korvo-fake-notifications-"_s + name;
    // Qt returns the existing connection for a name already in use, so each name is listed, and
    // later disconnected, once.
    if (!m_connections.contains(unique))
        m_connections.append(unique);
    return QDBusConnection::connectToBus(m_address, unique);
}

QJsonObject FakeNotificationsBus::state()
{
    const QDBusMessage reply = connect(u"control"_s).call(ControlCall("State"), QDBus::Block, 3000);
    return QJsonDocument::fromJson(reply.arguments().value(0).toString().toUtf8()).object();
}

bool FakeNotificationsBus::control(const char *method, uint id)
{
    QDBusMessage call = ControlCall(method);
    call << id;
    const QDBusMessage reply = connect(u"control"_s).call(call, QDBus::Block, 3000);
    return reply.arguments().value(0).toBool();
}

bool FakeNotificationsBus::click(uint id) { return control("Click", id); }

bool FakeNotificationsBus::dismiss(uint id) { return control("Dismiss", id); }

} // namespace korvo::testing
