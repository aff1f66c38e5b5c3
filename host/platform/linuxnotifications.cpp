/*
 * Shows toasts through the desktop's notification service over D-Bus and keeps m_shown, the list
 * that ties the service's numeric ids to tags and launch arguments. Show parses the toast XML,
 * sends Notify and records the returned id; removal, listing and clicks all work from that record.
 * The list and the cached markup capability belong to one owner of the service name, so
 * ownerChanged discards both when the owner changes. Calls to the service from Show block for up
 * to kCallTimeoutMs each, while removal is asynchronous. Handlers passed to the asynchronous
 * methods run from the event loop, after the method has returned.
 */
#include "platform/linuxnotifications.h"

#include "platform/toastcontent.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace korvo::host {

using namespace Qt::StringLiterals;

namespace {

constexpr const char *kNoBus = "no D-Bus session bus";

[[noreturn]] void ThrowCallError(const QDBusMessage &reply)
{
    throw PlatformError(kEFail, (reply.errorName() + u": "_s + reply.errorMessage()).toStdString());
}

QDBusMessage Call(const char *method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(FreedesktopNotificationPlatform::kService),
                                          QString::fromLatin1(FreedesktopNotificationPlatform::kPath),
                                          QString::fromLatin1(FreedesktopNotificationPlatform::kInterface),
                                          QString::fromLatin1(method));
}

// The zero timer runs the task from the application object's event loop, never inside the current
// call, so it needs a live QCoreApplication whose loop is running.
void Later(std::function<void()> task) { QTimer::singleShot(0, QCoreApplication::instance(), std::move(task)); }

} // namespace

FreedesktopNotificationPlatform::FreedesktopNotificationPlatform(std::optional<QDBusConnection> bus)
    : m_bus(bus.value_or(QDBusConnection::sessionBus()))
{
    if (!m_bus.isConnected())
        return;
    // Any sender reaches these slots; each checks that the signal comes from
    // the current owner of the service.
    m_bus.connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface), u"ActionInvoked"_s, this,
                  SLOT(onActionInvoked(uint, QString, QDBusMessage)));
    m_bus.connect(QString(), QString::fromLatin1(kPath), QString::fromLatin1(kInterface), u"NotificationClosed"_s,
                  this, SLOT(onNotificationClosed(uint, uint, QDBusMessage)));
    m_watcher = new QDBusServiceWatcher(QString::fromLatin1(kService), m_bus,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) { ownerChanged(newOwner); });
    // Asked only after the watcher is in place, so that a change of owner in between is not
    // missed. If the service is not running the reply is invalid and m_owner stays empty, which
    // makes fromOwner refuse its signals until an owner is known.
    if (const auto owner = m_bus.interface()->serviceOwner(QString::fromLatin1(kService)); owner.isValid())
        m_owner = owner.value();
}

FreedesktopNotificationPlatform::~FreedesktopNotificationPlatform() = default;

void FreedesktopNotificationPlatform::SetInvokedHandler(std::function<void(const QString &)> handler)
{
    m_invoked = std::move(handler);
}

void FreedesktopNotificationPlatform::Register()
{
    if (!m_bus.isConnected())
        throw PlatformError(kEFail, kNoBus);
    // The signals are connected since construction; this flag only lets clicks through. Closed
    // notifications are tracked whether it is set or not.
    m_listening = true;
}

void FreedesktopNotificationPlatform::Unregister() { m_listening = false; }

void FreedesktopNotificationPlatform::ownerChanged(const QString &newOwner)
{
    if (newOwner == m_owner)
        return;
    // A new service (or none) holds none of the old one's notifications.
    m_owner = newOwner;
    // Another service may support different markup, so the next Show asks again.
    m_bodyMarkup.reset();
    m_shown.clear();
}

bool FreedesktopNotificationPlatform::fromOwner(const QDBusMessage &signal) const
{
    return !m_owner.isEmpty() && signal.service() == m_owner;
}

bool FreedesktopNotificationPlatform::bodyMarkup()
{
    if (m_bodyMarkup)
        return *m_bodyMarkup;
    // Only a successful reply is cached. After a failure or timeout the next Show repeats the
    // question.
    const QDBusMessage reply = m_bus.call(Call("GetCapabilities"), QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return true; // unknown: escaped text is safe either way
    m_bodyMarkup = reply.arguments().value(0).toStringList().contains(u"body-markup"_s);
    return *m_bodyMarkup;
}

void FreedesktopNotificationPlatform::Show(const QString &payloadXml, const QString &tag)
{
    const ToastContent toast = ParseToastXml(payloadXml);
    if (!m_bus.isConnected())
        throw PlatformError(kEFail, kNoBus);

    // An id of 0 asks the service for a new notification. An empty tag therefore never replaces
    // anything; otherwise the search runs from the back to find the latest one with the tag.
    uint replaces = 0;
    if (!tag.isEmpty()) {
        const auto same = std::find_if(m_shown.rbegin(), m_shown.rend(), [&](const Shown &s) { return s.tag == tag; });
        if (same != m_shown.rend())
            replaces = same->id;
    }
    // A server with body markup reads the body as a subset of HTML.
    const QString body = bodyMarkup() ? toast.body.toHtmlEscaped() : toast.body;

    QDBusMessage call = Call("Notify");
    // The action key "default" must match the one onActionInvoked compares with. The closing -1
    // leaves the display time to the service.
    call << u"Fernlo"_s << replaces << QString() << toast.title << body << QStringList{u"default"_s, u"Open"_s}
         << QVariantMap() << -1;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        ThrowCallError(reply);
    // Notify may itself have started the service, and the reply can arrive before the watcher
    // reports the owner. Switching owner here, before the new id is recorded, matters: the
    // watcher's later report then names the same owner and does not clear the fresh entry.
    if (reply.service() != m_owner)
        ownerChanged(reply.service());

    const uint id = reply.arguments().value(0).toUInt();
    // The service may keep the id or give a new one. If a toast with id 4 is replaced and the
    // reply says 9, entries 4 and 9 are both dropped before 9 is added at the end, so an id is
    // never listed twice.
    std::erase_if(m_shown, [&](const Shown &s) { return s.id == id || (replaces != 0 && s.id == replaces); });
    m_shown.push_back({id, tag, toast.launch});
}

void FreedesktopNotificationPlatform::RemoveByTagAsync(const QString &tag, std::function<void(AsyncStatus)> completed)
{
    if (!m_bus.isConnected())
        throw PlatformError(kEFail, kNoBus);
    std::vector<uint> ids;
    // Entries go before the service has answered, so a listing made right after this no longer
    // shows them and clicks on them are ignored. A failed close does not bring them back.
    std::erase_if(m_shown, [&](const Shown &s) {
        if (s.tag != tag)
            return false;
        ids.push_back(s.id);
        return true;
    });
    // Nothing to remove counts as success, still reported later so that the handler never runs
    // inside this call.
    if (ids.empty()) {
        Later([completed = std::move(completed)] { completed(AsyncStatus::Completed); });
        return;
    }
    struct Closing {
        std::size_t left;
        bool failed = false;
        std::function<void(AsyncStatus)> completed;
    };
    // The close calls share one counter and report once, after the last answer. With three ids of
    // which the second fails, left goes 3, 2, 1, 0, failed stays true, and completed gets a single
    // Error.
    auto closing = std::make_shared<Closing>(Closing{ids.size(), false, std::move(completed)});
    for (const uint id : ids) {
        QDBusMessage call = Call("CloseNotification");
        call << id;
        // Each watcher is a child of this object, so destroying the object drops outstanding
        // answers and completed is then not called.
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [closing](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            closing->failed = closing->failed || w->isError();
            if (--closing->left == 0)
                closing->completed(closing->failed ? AsyncStatus::Error : AsyncStatus::Completed);
        });
    }
}

void FreedesktopNotificationPlatform::GetAllAsync(std::function<void(AsyncStatus, ResultsReader)> completed)
{
    if (!m_bus.isConnected())
        throw PlatformError(kEFail, kNoBus);
    QStringList tags;
    for (const Shown &s : m_shown)
        tags.append(s.tag);
    // Hands over a copy of the tags as they are now; later changes to m_shown do not affect it.
    // Untagged notifications appear as empty strings.
    Later([completed = std::move(completed), tags] { completed(AsyncStatus::Completed, [tags] { return tags; }); });
}

std::int32_t FreedesktopNotificationPlatform::ReadSetting()
{
    if (!m_bus.isConnected())
        return Unsupported;
    QDBusConnectionInterface *bus = m_bus.interface();
    const QString service = QString::fromLatin1(kService);
    // A failed query counts as not running and falls through to the list of startable services.
    if (const auto running = bus->isServiceRegistered(service); running.isValid() && running.value())
        return Enabled;
    if (const auto startable = bus->activatableServiceNames(); startable.isValid() && startable.value().contains(service))
        return Enabled;
    return Unsupported;
}

void FreedesktopNotificationPlatform::onActionInvoked(uint id, const QString &actionKey, const QDBusMessage &signal)
{
    if (!fromOwner(signal) || actionKey != u"default"_s || !m_listening || !m_invoked)
        return;
    // An id missing from the list belongs to another program or to an entry already removed, and
    // is ignored.
    const auto ours = std::find_if(m_shown.begin(), m_shown.end(), [id](const Shown &s) { return s.id == id; });
    if (ours != m_shown.end())
        m_invoked(ours->launch);
}

void FreedesktopNotificationPlatform::onNotificationClosed(uint id, uint, const QDBusMessage &signal)
{
    if (!fromOwner(signal))
        return;
    std::erase_if(m_shown, [id](const Shown &s) { return s.id == id; });
}

} // namespace korvo::host
