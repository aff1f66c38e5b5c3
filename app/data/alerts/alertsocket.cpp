/*
 * Turns the frames of the backend's alert channel into typed events and publishes them, together
 * with the state of the connection. ReconnectingSocket does the opening, closing and retrying;
 * create wires it to the alert socket through callbacks for the token, the channel, the frames and
 * the connection changes. A frame passes from the channel to onFrame, through both tryParse
 * overloads, and then to the listeners of events(). The provider builds the socket for a signed-in
 * session and disconnects it on disposal, but leaves the call to connect to its users.
 */
#include "data/alerts/alertsocket.h"

#include "core/config/configproviders.h"
#include "core/errors/stateerror.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/network/appexception.h"
#include "core/network/authtokencontroller.h"
#include "core/network/clients/clientsteps.h"
#include "data/alerts/alertwiretext.h"
#include "domain/session/sessiontoken.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <stdexcept>
#include <variant>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {


QString kindName(AlertSocketKind kind)
{
    // Has no default case, so a compiler that checks switches can point out a kind added to the
    // enum; a value outside it gives empty text.
    switch (kind) {
    case AlertSocketKind::created:
        return u"created"_s;
    case AlertSocketKind::acknowledged:
        return u"acknowledged"_s;
    case AlertSocketKind::closed:
        return u"closed"_s;
    }
    return {};
}

} // namespace

AlertSocket::~AlertSocket() = default;

QString AlertSocketEvent::toString() const
{
    return u"AlertSocketEvent(%1, %2)"_s.arg(kindName(kind), tag());
}

std::optional<AlertSocketEvent> AlertSocketEvent::tryParse(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    AlertSocketEvent event;
    // Ids may come as text or as numbers: 17 becomes "17". An absent, null or empty id makes the
    // whole frame unusable, whereas a missing summary just stays empty.
    event.clientId = alertWireText(object.value(u"clientId"_s));
    event.alertId = alertWireText(object.value(u"alertId"_s));
    if (event.clientId.isEmpty() || event.alertId.isEmpty())
        return std::nullopt;
    event.summary = alertWireText(object.value(u"summary"_s));
    const QString type = alertWireText(object.value(u"type"_s));
    if (type == u"alert") {
        event.kind = AlertSocketKind::created;
    } else if (type == u"alert_status") {
        // The event starts out as created, so an unknown status must be refused here; otherwise it
        // would be announced as a new alert.
        const QString status = alertWireText(object.value(u"status"_s));
        if (status == u"acknowledged")
            event.kind = AlertSocketKind::acknowledged;
        else if (status == u"closed")
            event.kind = AlertSocketKind::closed;
        else
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return event;
}

std::optional<AlertSocketEvent> AlertSocketEvent::tryParse(const ChannelFrame &frame)
{
    // Text frames are encoded as UTF-8 because the JSON parser takes bytes; binary frames are
    // taken to hold the same JSON.
    const QByteArray bytes = std::holds_alternative<QString>(frame) ? std::get<QString>(frame).toUtf8()
                                                                    : std::get<QByteArray>(frame);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // The explicit QJsonValue picks the overload that reads the members, not this one.
    return tryParse(QJsonValue(document.object()));
}

QString alertsWsUrl(const QString &baseUrl)
{
    QString address = baseUrl;
    if (const auto at = address.indexOf(u"https://"_s); at >= 0)
        address.replace(at, 8, u"wss://"_s);
    if (const auto at = address.indexOf(u"http://"_s); at >= 0)
        address.replace(at, 7, u"ws://"_s);
    while (address.endsWith(u'/'))
        address.chop(1);
    return address + u"/ws/alerts"_s;
}

std::shared_ptr<TolvanAlertSocket> TolvanAlertSocket::create(QString address, TokenGetter token,
                                                             std::shared_ptr<TimerFactory> timers,
                                                             SocketChannelConnector connector,
                                                             std::shared_ptr<AuthTokenController> session)
{
    // Built before the next line moves the address away.
    const QUrl url(address);
    // The constructor is private, so make_shared cannot reach it. Creating the socket here also
    // ensures that a shared_ptr owns it, which shared_from_this in connect and disconnect relies
    // on.
    auto socket = std::shared_ptr<TolvanAlertSocket>(new TolvanAlertSocket(std::move(address), std::move(token)));
    // The socket owns m_client, which holds the callbacks below. A strong pointer in them would
    // close a cycle and keep both alive, so each one locks this weak pointer and does nothing, or
    // fails, once the socket is gone.
    const std::weak_ptr<TolvanAlertSocket> weak = socket;

    ReconnectingSocket::Settings settings;
    settings.backoffMs.assign(backoffMs.begin(), backoffMs.end());
    settings.context = u"alert-socket"_s;
    // No sign-out of its own: a session the backend no longer takes is the
    // HTTP clients' and the data socket's to end.
    settings.session = std::move(session);
    ReconnectingSocket::Handlers handlers;
    handlers.onFrame = [weak](const ChannelFrame &frame) {
        if (const auto self = weak.lock())
            self->onFrame(frame);
    };
    handlers.onConnected = [weak] {
        if (const auto self = weak.lock())
            self->m_connectionState.publish(true);
    };
    handlers.onDropped = [weak](bool) {
        if (const auto self = weak.lock())
            self->m_connectionState.publish(false);
    };

    // Set after construction, as the callbacks need the weak pointer first. The state getters
    // dereference m_client unchecked, so it must be in place before create returns.
    socket->m_client = ReconnectingSocket::create(
        url,
        [weak]() -> QCoro::Task<SocketCredentials> {
            // The strong pointer is held across the co_await, so the token getter and m_client
            // outlive a slow token request.
            const auto self = weak.lock();
            if (!self)
                throw std::runtime_error("the alert socket is gone");
            SocketCredentials credentials;
            std::exception_ptr failure;
            try {
                credentials.token = co_await self->m_token();
            } catch (...) {
                // Kept so that the failure can be examined after the handler and then passed on
                // unchanged; ReconnectingSocket still learns that the attempt failed.
                failure = std::current_exception();
            }
            if (failure) {
                // Signed out: no further attempt until the next connect.
                if (isSignedOutFailure(failure))
                    (void)self->m_client->close();
                std::rethrow_exception(failure);
            }
            co_return credentials;
        },
        [connector = std::move(connector)](const QUrl &url, const SocketCredentials &credentials) {
            // The connector takes a bare token, so this adapter unpacks the credentials.
            return connector(url, credentials.token);
        },
        std::move(timers), std::move(settings), std::move(handlers));
    return socket;
}

TolvanAlertSocket::TolvanAlertSocket(QString address, TokenGetter token)
    : m_address(std::move(address))
    , m_token(std::move(token))
{
}

QCoro::Task<> TolvanAlertSocket::connect()
{
    // Both locals keep the socket and its client alive while the coroutine is suspended, even if
    // the caller lets go of its pointer.
    const auto self = shared_from_this();
    const std::shared_ptr<ReconnectingSocket> client = m_client;
    co_await client->open();
}

QCoro::Task<> TolvanAlertSocket::disconnect()
{
    const auto self = shared_from_this();
    // Closing begins before the wait, and the future is held in a local until it is done.
    const Future<void> closed = m_client->close();
    co_await closed;
}

void TolvanAlertSocket::onFrame(const ChannelFrame &frame)
{
    // A frame that is not an alert event is ignored; the channel stays.
    if (std::optional<AlertSocketEvent> event = AlertSocketEvent::tryParse(frame))
        m_events.publish(std::move(*event));
}

const Provider<std::shared_ptr<AlertSocket>> alertSocketProvider(
    u"alertSocketProvider"_s,
    [](Ref &ref) -> std::shared_ptr<AlertSocket> {
        // Watched, not just read, so that signing in or out builds the provider's value anew.
        if (!ref.watch(authIsSignedInProvider))
            throw StateError(u"Not authenticated — the alert socket needs a session"_s);
        const std::shared_ptr<const AppConfig> config = ref.watch(appConfigProvider);
        const std::shared_ptr<AuthTokenController> session = ref.watch(authTokenControllerProvider);
        const TimeServices time = ref.watch(clockProvider);
        auto socket = TolvanAlertSocket::create(
            alertsWsUrl(config->apiBaseUrl()), [session] { return session->getIdToken(); }, time.timers,
            connectSocketChannel, session);
        // The closure owns the socket, keeping it alive until disposal. Disposal cannot await, so
        // the disconnect runs on its own.
        ref.onDispose([socket] { fireAndForget(socket->disconnect(), u"alert-socket"_s); });
        return socket;
    },
    KeepAlive);

} // namespace korvo
