/*
 * Asks the desktop over D-Bus to keep the screen on, and withdraws the request, without waiting
 * for replies. The public calls only set `wanted`; follow() compares it with the held cookie and
 * sends the call that closes the gap. While an Inhibit is on its way follow() does nothing, and a
 * successful reply runs it again, so a change made meanwhile takes effect then. The Inhibit
 * handlers share ownership of the state, which lets a late cookie be returned after the service is
 * destroyed.
 */
#include "core/device/screensaverwakelock.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcWakeLock, "korvo.wakelock", QtInfoMsg)

const QString screenSaverService = u"org.freedesktop.ScreenSaver"_s;
const QString screenSaverInterface = u"org.freedesktop.ScreenSaver"_s;
// The object's usual path first; older desktops have it only at the root.
const std::array<QString, 2> screenSaverPaths = {u"/org/freedesktop/ScreenSaver"_s, u"/ScreenSaver"_s};

// With these errors the service was reached but lacks the object, interface or method at this
// path, so the other path is worth trying.
bool noSuchObject(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

// Nobody owns the service name, so another path would not help.
bool noSuchService(const QDBusError &error)
{
    return error.type() == QDBusError::ServiceUnknown
           || error.name() == u"org.freedesktop.DBus.Error.NameHasNoOwner"_s;
}

} // namespace

// Shared with the replies on their way, so that a cookie that arrives after
// the service object has gone is still given back.
struct ScreenSaverWakeLockService::State : std::enable_shared_from_this<State> {
    QDBusConnection bus;
    QString applicationName;
    QString reason;
    bool wanted = false;
    bool pending = false;
    std::optional<uint> cookie;
    QString cookiePath;
    bool toldMissing = false;

    State(QDBusConnection b, QString name, QString why)
        : bus(std::move(b))
        , applicationName(std::move(name))
        , reason(std::move(why))
    {
    }

    // Brings the bus in line with what is wanted; a reply on its way does so
    // when it arrives.
    void follow()
    {
        // A second Inhibit sent now would bring two cookies with room for one, and the overwritten
        // one could not be given back.
        if (pending)
            return;
        if (wanted && !cookie)
            inhibit(0);
        else if (!wanted && cookie)
            unInhibit();
    }

    void inhibit(std::size_t pathIndex)
    {
        // Returns with `pending` still false, so the next keepAwake() tries again.
        if (!bus.isConnected()) {
            missing(u"no session bus"_s);
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPaths[pathIndex],
                                                           screenSaverInterface, u"Inhibit"_s);
        call << applicationName << reason;
        pending = true;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        // The captured pointer keeps the state alive until the reply arrives; shared_from_this()
        // relies on the state having been made by make_shared. The watcher has no parent and frees
        // itself, by deleteLater() because it is still emitting its signal at that point.
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [self = shared_from_this(), pathIndex](QDBusPendingCallWatcher *finished) {
                             finished->deleteLater();
                             self->inhibited(*finished, pathIndex);
                         });
    }

    void inhibited(const QDBusPendingCall &call, std::size_t pathIndex)
    {
        // Must be cleared first: follow() returns at once while it is set, and inhibit() sets it
        // again for the next path.
        pending = false;
        const QDBusPendingReply<uint> reply = call;
        if (reply.isError()) {
            const QDBusError error = reply.error();
            // Moves from path 0 to path 1; with two paths, an error at index 1 ends the search. A
            // release in the meantime ends it too, without a message.
            if (noSuchObject(error) && pathIndex + 1 < screenSaverPaths.size()) {
                if (wanted)
                    inhibit(pathIndex + 1);
                return;
            }
            if (noSuchObject(error) || noSuchService(error))
                missing(error.name());
            else
                qCWarning(lcWakeLock).noquote() << "the screen saver refused to stay off:" << error.name()
                                                << error.message();
            // Tried again on the next request to keep the screen awake.
            return;
        }
        cookie = reply.value();
        // UnInhibit has to go to the object that issued the cookie, so the path is kept with it.
        cookiePath = screenSaverPaths[pathIndex];
        // `wanted` may have changed since the call: after keepAwake() and a quick release(), this
        // gives the new cookie straight back. If it is still wanted, nothing is sent.
        follow();
    }

    void unInhibit()
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(screenSaverService, cookiePath, screenSaverInterface, u"UnInhibit"_s);
        call << *cookie;
        // Forgotten on sending, not on the reply, so a keepAwake() right afterwards finds no
        // cookie and asks for a new one.
        cookie.reset();
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [](QDBusPendingCallWatcher *finished) {
            finished->deleteLater();
            if (finished->isError())
                qCWarning(lcWakeLock).noquote() << "the screen saver did not take back its inhibit:"
                                                << finished->error().name() << finished->error().message();
        });
    }

    void missing(const QString &why)
    {
        // exchange() hands back the old flag: false on the first call, which logs, and true on
        // later ones.
        if (std::exchange(toldMissing, true))
            return;
        qCInfo(lcWakeLock).noquote() << "no screen saver to keep the screen awake (" + why
                                            + u"); the screen follows the desktop's power settings"_s;
    }
};

ScreenSaverWakeLockService::ScreenSaverWakeLockService(QString applicationName, QString reason, QDBusConnection bus)
    : m_state(std::make_shared<State>(std::move(bus), std::move(applicationName), std::move(reason)))
{
}

ScreenSaverWakeLockService::~ScreenSaverWakeLockService()
{
    // A held cookie is returned now. With an Inhibit still pending, its handler keeps the state
    // alive, finds `wanted` false and returns the cookie then.
    m_state->wanted = false;
    m_state->follow();
}

void ScreenSaverWakeLockService::keepAwake()
{
    m_state->wanted = true;
    m_state->follow();
}

void ScreenSaverWakeLockService::release()
{
    m_state->wanted = false;
    m_state->follow();
}

bool ScreenSaverWakeLockService::holding() const
{
    return m_state->cookie.has_value();
}

bool ScreenSaverWakeLockService::pending() const
{
    return m_state->pending;
}

} // namespace korvo
