/*
 * Keeps local notifications and the alert list in step with the alert socket. Socket events act at
 * once: they show or cancel a notification and, for the chosen site, invalidate the list and
 * history. Whatever may have been missed is made good by reconcile, which compares the shown tags
 * with the alerts the backend reports as open; it runs after the first connect, on resume and when
 * a dropped channel returns. Work started from a callback is not awaited, so `mounted()` is
 * checked before callbacks act and again after the wait for the shown tags.
 */
#include "data/alerts/alertlivesync.h"

#include "core/kernel/async.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/push/pushproviders.h"
#include "core/push/pushrouting.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alerthistory.h"
#include "data/alerts/alertwiretext.h"
#include "data/sites/activesiteprovider.h"

#include <QJsonArray>
#include <QJsonObject>

#include <stdexcept>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// An absent or null member reads "null", as the backend would write it.
QString tagPart(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return u"null"_s;
    return alertWireText(value);
}

} // namespace

AlertLiveSync::~AlertLiveSync()
{
    // Both listeners capture a bare `this`, so neither may outlive the object.
    m_events.close();
    m_connection.close();
}

QCoro::Task<void> AlertLiveSync::build()
{
    const Ref ref = this->ref();
    // A rebuild starts afresh: the previous socket's listeners go first, and a drop seen on that
    // socket must not trigger a catch-up on the new one.
    m_events.close();
    m_connection.close();
    m_dropped = false;
    const std::shared_ptr<AlertSocket> socket = ref.watch(alertSocketProvider);
    // The lifecycle listener holds the socket weakly, so it does not keep a replaced socket alive;
    // once the socket is gone the change is ignored.
    const std::weak_ptr<AlertSocket> weakSocket = socket;
    m_events = socket->events().listen([this](const AlertSocketEvent &event) {
        if (mounted())
            _onEvent(event);
    });
    m_connection = socket->connectionState().listen([this](const bool &connected) {
        if (mounted())
            onConnectionState(connected);
    });
    ref.listen(appLifecycleProvider, [this, weakSocket](const AppLifecycleState &state) {
        if (const std::shared_ptr<AlertSocket> current = weakSocket.lock(); current && mounted())
            onLifecycleChange(state, current);
    });
    // The listeners are closed before disconnecting, so the deliberate disconnect is not taken for
    // a drop. The captured shared pointer keeps the socket available for that call.
    ref.onDispose([this, socket] {
        m_events.close();
        m_connection.close();
        fireAndForget(socket->disconnect(), u"alert-live-sync"_s);
    });
    // Connects only after the listeners are in place, so that no early event or state change is
    // missed. The reconcile that follows leaves the list alone and only clears stale
    // notifications.
    co_await socket->connect();
    co_await reconcile(false);
}

void AlertLiveSync::onLifecycleChange(AppLifecycleState state, const std::shared_ptr<AlertSocket> &socket)
{
    switch (state) {
    case AppLifecycleState::resumed:
        fireAndForget(socket->connect(), u"alert-live-sync"_s);
        fireAndForget(reconcile(true), u"alert-live-sync"_s);
        break;
    case AppLifecycleState::inactive:
        break;
    case AppLifecycleState::hidden:
    case AppLifecycleState::paused:
    case AppLifecycleState::detached:
        fireAndForget(socket->disconnect(), u"alert-live-sync"_s);
        break;
    }
}

void AlertLiveSync::onConnectionState(bool connected)
{
    if (!connected) {
        m_dropped = true;
        return;
    }
    // Being connected without an earlier drop is the ordinary first connection, which build()
    // follows with its own reconcile.
    if (!m_dropped)
        return;
    // Events sent while the channel was down are lost: catch up once.
    fireAndForget(reconcile(true), u"alert-live-sync"_s);
}

void AlertLiveSync::refreshAlerts()
{
    const Ref ref = this->ref();
    ref.invalidate(activeAlertsProvider);
    ref.invalidate(alertHistoryProvider);
}

void AlertLiveSync::_onEvent(const AlertSocketEvent &event)
{
    const Ref ref = this->ref();
    const std::shared_ptr<LocalNotifier> notifier = ref.read(localNotifierProvider);
    switch (event.kind) {
    case AlertSocketKind::created:
        // With push, the push notification of the same alert shows it.
        if (!ref.read(pushSupportedProvider)) {
            const QString title = event.summary.isEmpty() ? u"New alert"_s : event.summary;
            const QString payload = encodeAppLinkTarget(event.clientId, u"/alerts"_s);
            // Shown under the event's tag, by which a later acknowledged or closed event, or
            // reconcile, can take it down.
            fireAndForget(notifier->show(title, QString(), event.tag(), payload), u"alert-live-sync"_s);
        }
        break;
    case AlertSocketKind::acknowledged:
    case AlertSocketKind::closed:
        fireAndForget(notifier->cancelByTag(event.tag()), u"alert-live-sync"_s);
        break;
    }
    // Notifications concern every site, the refresh only the chosen one: an event for "south"
    // while "north" is open still notifies but refetches nothing.
    const std::optional<Site> site = ref.read(activeSiteProvider);
    if (site && site->slug == event.clientId)
        refreshAlerts();
}

QCoro::Task<> AlertLiveSync::reconcile(bool refetchList)
{
    auto call = guard();
    if (!mounted())
        co_return;
    // Cleared before the first wait, so a drop during this run is recorded anew and the channel's
    // return starts another catch-up.
    m_dropped = false;
    if (refetchList)
        refreshAlerts();
    const std::shared_ptr<LocalNotifier> notifier = ref().read(localNotifierProvider);
    const QStringList shown = co_await notifier->activeTags();
    // With nothing shown there is nothing to remove, which spares the request for the open alerts.
    if (shown.isEmpty() || !mounted())
        co_return;
    const std::optional<QSet<QString>> open = co_await _openAlertTags();
    // None and an empty set differ: none means the answer could not be read and keeps every
    // notification, while an empty set means nothing is open and removes them all.
    if (!open)
        co_return;
    for (const QString &tag : shown) {
        if (!open->contains(tag))
            fireAndForget(notifier->cancelByTag(tag), u"alert-live-sync"_s);
    }
}

QCoro::Task<std::optional<QSet<QString>>> AlertLiveSync::_openAlertTags()
{
    std::optional<QSet<QString>> tags;
    try {
        const std::shared_ptr<HttpClient> client = ref().read(tolvanHttpProvider);
        // The user's own alerts, also while viewing as someone else.
        const HttpResponse response = co_await client->get(u"/me/alerts"_s, actorOnlyOptions());
        // An answer that is no JSON object says nothing of what is open.
        if (!response.data.isObject())
            throw std::runtime_error("/me/alerts: the answer is not an object");
        QSet<QString> open;
        for (const QJsonValue &element : response.data.toObject().value(u"alerts"_s).toArray()) {
            if (!element.isObject())
                continue;
            const QJsonObject alert = element.toObject();
            // Must have the same form as the tags the notifications are shown under, since
            // reconcile compares the two as plain strings.
            open.insert(tagPart(alert.value(u"clientId"_s)) + u':' + tagPart(alert.value(u"alertId"_s)));
        }
        tags = std::move(open);
    } catch (...) {
        tags.reset(); // unreadable: every shown notification stays
    }
    co_return tags;
}

const AsyncNotifierProvider<AlertLiveSync> alertLiveSyncProvider(u"alertLiveSyncProvider"_s, KeepAlive);

} // namespace korvo
