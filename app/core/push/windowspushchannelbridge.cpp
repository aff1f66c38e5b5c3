/*
 * Talks to the host over a method channel for calls and an event channel for what happens later.
 * Calls are coroutines that await a ChannelCall with a time limit and check the type of an answer
 * they use. Event listeners share one EventHub, which opens the event channel for the first
 * listener, cancels it after the last, and asks the start-up question once and keeps the answer.
 * Streams and subscriptions hold the hub weakly, so after the bridge is gone they do nothing.
 */
#include "core/push/windowspushchannelbridge.h"

#include "core/kernel/clock.h"
#include "core/push/channelcall.h"

#include <map>
#include <vector>

namespace korvo {

namespace {
std::string utf8(const QString &s) { return s.toStdString(); }

// Null means no value, while any other type than text is an error; what names the call in the
// error text.
std::optional<QString> optionalText(const channel::Value &v, const char *what)
{
    if (v.isNull())
        return std::nullopt;
    if (const auto *s = v.get<std::string>())
        return QString::fromStdString(*s);
    throw ChannelFormatError(std::string(what) + ": answer is not text");
}
// The showToast call's arguments.
channel::Value toastArguments(const QString &title, const QString &body, const std::optional<QString> &tag,
                              const std::optional<QString> &launch)
{
    channel::ValueMap args;
    args.emplace_back(channel::Value("title"), channel::Value(utf8(title)));
    args.emplace_back(channel::Value("body"), channel::Value(utf8(body)));
    // An absent tag or launch argument is left out of the map, not sent as null.
    if (tag)
        args.emplace_back(channel::Value("tag"), channel::Value(utf8(*tag)));
    if (launch)
        args.emplace_back(channel::Value("launch"), channel::Value(utf8(*launch)));
    return channel::Value(std::move(args));
}

channel::Value tagArgument(const QString &tag)
{
    channel::ValueMap args;
    args.emplace_back(channel::Value("tag"), channel::Value(utf8(tag)));
    return channel::Value(std::move(args));
}
} // namespace

// The listeners of the event channel and whether it listens, and the one
// start-up activation question.
struct WindowsPushChannelBridge::EventHub {
    EventHub(channel::BinaryMessenger &messenger, const channel::MethodChannel &methods, TimerFactory *timers)
        : channel(messenger, "korvo/wns/events"), methods(methods), timers(timers)
    {
    }

    Future<std::optional<QString>> askStartup()
    {
        // A valid future means that the question was already sent, so later callers share its
        // answer, or its failure.
        if (startup.isValid())
            return startup;
        Promise<std::optional<QString>> promise;
        // Stored before the call goes out, so someone asking while the answer is pending does not
        // ask the host again.
        startup = promise.future();
        // The callback captures only the promise and not the hub, so a late answer does not touch
        // a hub that is gone.
        invokeWithLimit(methods, "initialActivation", {}, timers, WindowsPushChannelBridge::callLimitMs,
                        [promise](std::optional<channel::MethodResult> result) mutable {
                            try {
                                promise.setValue(optionalText(
                                    ChannelCall::valueOf(std::move(result), "initialActivation", "korvo/wns"),
                                    "initialActivation"));
                            } catch (const ChannelErrorException &) {
                                promise.setValue(std::nullopt); // the host could not say
                            } catch (const MissingHandlerException &) {
                                promise.setValue(std::nullopt);
                            } catch (...) {
                                // Other failures, such as an answer of the wrong type, are kept
                                // and reach each one who waits on the future.
                                promise.setError(std::current_exception());
                            }
                        });
        return startup;
    }

    void dispatch(const channel::Value &event)
    {
        // Only maps are passed on; other events are dropped.
        if (!event.get<channel::ValueMap>())
            return;
        // A handler may add or remove listeners; each present one is called once.
        std::vector<quint64> ids;
        ids.reserve(listeners.size());
        for (const auto &entry : listeners)
            ids.push_back(entry.first);
        for (const quint64 id : ids) {
            // Looked up again because an earlier handler may have removed it. With ids 1, 2 and 3,
            // if 1 ends 2, then 2 is skipped and 3 is still called. A listener added meanwhile
            // waits for the next event.
            const auto it = listeners.find(id);
            if (it == listeners.end())
                continue;
            // A copy, since a handler that ends its own subscription erases the map entry while it
            // is still running.
            const auto handler = it->second;
            handler(event);
        }
    }

    channel::EventChannel channel;
    // Belongs to the bridge, which therefore has to keep the channel alive for as long as the hub
    // is used.
    const channel::MethodChannel &methods;
    TimerFactory *timers;
    std::map<quint64, std::function<void(const channel::Value &)>> listeners;
    quint64 nextId = 0;
    bool listening = false;
    Future<std::optional<QString>> startup;
    bool startupClaimed = false;
};

WindowsPushChannelBridge::WindowsPushChannelBridge(channel::BinaryMessenger &messenger, TimerFactory *timers)
    : m_timers(timers ? timers : &defaultTimerFactory())
    , m_methods(messenger, "korvo/wns")
    , m_events(std::make_shared<EventHub>(messenger, m_methods, m_timers))
{
}

Future<std::optional<QString>> WindowsPushChannelBridge::startupActivation()
{
    return m_events->askStartup();
}

bool WindowsPushChannelBridge::claimStartupActivation()
{
    // True for the first caller and false for later ones, whichever listener they serve.
    return !std::exchange(m_events->startupClaimed, true);
}

WindowsPushChannelBridge::~WindowsPushChannelBridge()
{
    // Cancels only a channel that is open; when the last listener has left, it is already
    // cancelled.
    if (m_events->listening)
        m_events->channel.cancel();
}

PushStream<channel::Value> WindowsPushChannelBridge::eventMaps()
{
    return PushStream<channel::Value>([weak = std::weak_ptr(m_events)](auto onEvent, auto) {
        const auto hub = weak.lock();
        if (!hub)
            return PushSubscription();
        // Ids are not reused, so a subscription that ends late cannot remove another listener, and
        // the map's order is the order of listening.
        const quint64 id = hub->nextId++;
        // Registered before the channel opens, so events handed over on listening already find it.
        hub->listeners.emplace(id, std::move(onEvent));
        if (!hub->listening) {
            // Set before any call goes out, so a listener added in the meantime does not open the
            // channel again.
            hub->listening = true;
            // The host answers in call order: the start-up activation is
            // taken before the listen request empties the queue.
            (void)hub->askStartup();
            channel::EventChannel::Listener listener;
            // The hub owns the channel and the channel holds this callback; a strong pointer here
            // would keep the hub alive for good.
            listener.onEvent = [weak](const channel::Value &event) {
                if (const auto live = weak.lock())
                    live->dispatch(event);
            };
            hub->channel.listen({}, std::move(listener));
        }
        return PushSubscription([weak, id] {
            const auto live = weak.lock();
            if (!live)
                return;
            live->listeners.erase(id);
            // The last listener to leave closes the channel. A later one opens it again, but the
            // start-up answer is still the first one.
            if (live->listeners.empty() && live->listening) {
                live->listening = false;
                live->channel.cancel();
            }
        });
    });
}

PushStream<QString> WindowsPushChannelBridge::activations()
{
    const PushStream<channel::Value> maps = eventMaps();
    return PushStream<QString>([maps](auto onArgument, auto onError) {
        return maps.listen(
            [onArgument](const channel::Value &event) {
                const channel::Value *kind = event.find("kind");
                const std::string *kindText = kind ? kind->get<std::string>() : nullptr;
                // Events of another kind, and activations whose argument is not text, are skipped;
                // an empty argument text is passed on.
                if (!kindText || *kindText != "activation")
                    return;
                const channel::Value *argument = event.find("argument");
                if (const std::string *text = argument ? argument->get<std::string>() : nullptr)
                    onArgument(QString::fromStdString(*text));
            },
            onError);
    });
}

QCoro::Task<WindowsPushCapabilities> WindowsPushChannelBridge::capabilities()
{
    const channel::Value answer = co_await ChannelCall(m_methods, "capabilities", {}, m_timers, callLimitMs);
    co_return WindowsPushCapabilities::fromMap(answer);
}

QCoro::Task<QString> WindowsPushChannelBridge::createChannel()
{
    // Uses a time limit of its own, apart from the one the other calls share.
    const auto uri = optionalText(co_await ChannelCall(m_methods, "createChannel", {}, m_timers, createChannelLimitMs), "createChannel");
    // A null answer is an error here, as callers need a URI; it is not turned into an empty text.
    if (!uri)
        throw ChannelFormatError("createChannel: no channel URI in the answer");
    co_return *uri;
}

QCoro::Task<QString> WindowsPushChannelBridge::notificationSetting()
{
    const auto setting = optionalText(co_await ChannelCall(m_methods, "notificationSetting", {}, m_timers, callLimitMs), "notificationSetting");
    // A null answer becomes a word that permissionFromSetting() does not know, and so ends as
    // notDetermined.
    co_return setting.value_or(QStringLiteral("unsupported"));
}

QCoro::Task<> WindowsPushChannelBridge::showToast(QString title, QString body, std::optional<QString> tag,
                                                  std::optional<QString> launch)
{
    // The answer's value is ignored; a failure reaches the caller as an exception.
    co_await ChannelCall(m_methods, "showToast", toastArguments(title, body, tag, launch), m_timers, callLimitMs);
}

QCoro::Task<> WindowsPushChannelBridge::removeByTag(QString tag)
{
    co_await ChannelCall(m_methods, "removeByTag", tagArgument(tag), m_timers, callLimitMs);
}

QCoro::Task<QStringList> WindowsPushChannelBridge::activeTags()
{
    const channel::Value answer = co_await ChannelCall(m_methods, "activeTags", {}, m_timers, callLimitMs);
    QStringList tags;
    // Null counts as no tags, but a single item that is not text fails the whole list instead of
    // being skipped.
    if (answer.isNull())
        co_return tags;
    const auto *list = answer.get<channel::ValueList>();
    if (!list)
        throw ChannelFormatError("activeTags: answer is not a list");
    for (const channel::Value &item : *list) {
        const auto *s = item.get<std::string>();
        if (!s)
            throw ChannelFormatError("activeTags: a tag is not text");
        tags.append(QString::fromStdString(*s));
    }
    co_return tags;
}

QCoro::Task<std::optional<QString>> WindowsPushChannelBridge::initialActivation()
{
    // Sends a new question each time: it neither uses the hub's kept answer nor claims it, and
    // channel errors reach the caller.
    co_return optionalText(co_await ChannelCall(m_methods, "initialActivation", {}, m_timers, callLimitMs), "initialActivation");
}

} // namespace korvo
