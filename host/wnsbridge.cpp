/*
 * Answers the application's method calls by passing them to the push and notification modules, and
 * sets up the event stream beside them. AttachBridge installs both handlers on a messenger,
 * HandleCall picks the branch by method name, and DetachBridge takes the handlers away. Most
 * branches answer before HandleCall returns; createChannel and activeTags answer through PostToUi,
 * because their callbacks need not run on the UI thread.
 */
#include "wnsbridge.h"

#include "eventchannel.h"
#include "hosttext.h"
#include "notificationmodule.h"
#include "pushlog.h"
#include "pushmodule.h"
#include "uidispatcher.h"

namespace korvo::host {

using channel::MethodResponder;
using channel::Value;

namespace {

Value Capabilities(const win::PushModule &push)
{
    // Read afresh on each call: a map sent before the deferred registration cannot show a
    // registerError that the registration runs into later.
    return channel::stringMap({
        {"supported", push.supported()},
        {"packaged", push.packaged()},
        {"elevated", push.elevated()},
        {"runtime", "2.2"},
        {"runtimeError", OptionalHresultValue(push.runtimeError())},
        {"registerError", OptionalHresultValue(push.registerError())},
        {"packageFamilyName", OptionalTextValue(push.packageFamilyName())},
        {"appUserModelId", OptionalTextValue(push.appUserModelId())},
    });
}

} // namespace

WnsBridge::WnsBridge(win::PushModule &push, NotificationModule &notifications)
    : m_push(push), m_notifications(notifications)
{
}

// The call handler captures this, so it has to be removed before the object goes.
WnsBridge::~WnsBridge() { DetachBridge(); }

void WnsBridge::AttachBridge(channel::BinaryMessenger &messenger)
{
    // On a second attach the old channel gives up its handler first, because emplace destroys that
    // channel object.
    if (m_methods)
        m_methods->setCallHandler({});
    m_methods.emplace(messenger, kWnsChannel);
    m_methods->setCallHandler(
        [this](const channel::MethodCall &call, MethodResponder responder) { HandleCall(call, std::move(responder)); });

    if (m_events)
        m_events->setStreamHandler(std::nullopt);
    m_events.emplace(messenger, kWnsEventsChannel);
    m_events->setStreamHandler(channel::EventChannel::StreamHandler{&OnEventsListen, &OnEventsCancel});

    PushLog(Info, "bridge attached (korvo/wns, korvo/wns/events)");
}

void WnsBridge::DetachBridge()
{
    ReleaseEventSink();
    // The channels are tested first, so a detach without an attach, or a second one from the
    // destructor, skips these steps.
    if (m_methods)
        m_methods->setCallHandler({});
    if (m_events)
        m_events->setStreamHandler(std::nullopt);
    m_methods.reset();
    m_events.reset();
}

void WnsBridge::HandleCall(const channel::MethodCall &call, MethodResponder responder)
{
    // Anything but a map reads as an empty map.
    const Value arguments = call.arguments.is<channel::ValueMap>() ? call.arguments : Value(channel::ValueMap{});
    const std::string &method = call.method;

    if (method == "capabilities") {
        responder.success(Capabilities(m_push));
    } else if (method == "createChannel") {
        // CreateChannel may refuse at once, on this thread, or answer later on another. Both ways
        // go through PostToUi, so the responder is used from the UI event loop, after this call
        // has returned.
        m_push.CreateChannel([responder](win::ChannelOutcome outcome) mutable {
            PostToUi([responder, outcome = std::move(outcome)]() mutable {
                if (!outcome.code.empty())
                    responder.error(outcome.code, outcome.message);
                else
                    responder.success(Value(outcome.uri));
            });
        });
    } else if (method == "notificationSetting") {
        const auto read = m_notifications.ReadSetting();
        if (read.hr)
            responder.error("runtime", "AppNotificationManager.Setting failed " + FormatHresult(*read.hr));
        else
            responder.success(Value(read.setting));
    } else if (method == "showToast") {
        const auto title = StringArgument(arguments, "title");
        const auto body = StringArgument(arguments, "body");
        // Only title and body are required; a missing tag or launch is passed on as an empty
        // string.
        if (!title || !body) {
            responder.error("notifications", "showToast needs title and body");
            return;
        }
        const auto tag = StringArgument(arguments, "tag").value_or(std::string());
        const auto launch = StringArgument(arguments, "launch").value_or(std::string());
        const auto failure =
            m_notifications.Show(Utf8ToWide(*title), Utf8ToWide(*body), Utf8ToWide(tag), Utf8ToWide(launch));
        if (failure)
            responder.error("notifications", FormatHresult(failure->hr) + ": " + failure->message);
        else
            responder.success();
    } else if (method == "removeByTag") {
        const auto tag = StringArgument(arguments, "tag");
        // A missing or empty tag removes nothing and is still answered with success.
        if (tag && !tag->empty())
            m_notifications.RemoveByTag(Utf8ToWide(*tag));
        responder.success();
    } else if (method == "activeTags") {
        m_notifications.ActiveTags([responder](QStringList tags, std::optional<HResult> hr) mutable {
            PostToUi([responder, tags = std::move(tags), hr]() mutable {
                // The error is tested first, so tags that come along with an error code are
                // dropped and no partial list is sent.
                if (hr) {
                    responder.error("runtime", "AppNotificationManager.GetAllAsync failed " + FormatHresult(*hr));
                    return;
                }
                channel::ValueList list;
                for (const QString &tag : tags)
                    list.emplace_back(WideToUtf8(tag));
                responder.success(Value(std::move(list)));
            });
        });
    } else if (method == "initialActivation") {
        // Success without a value tells the application that no activation is waiting; it is not
        // an error.
        if (auto oldest = TakeOldestActivation())
            responder.success(Value(std::move(*oldest)));
        else
            responder.success();
    } else if (method == "unregister") {
        // PushModule::Unregister logs the platform's failures and does not throw them, so the
        // notifications are unregistered as well, and the application gets success even when the
        // push side failed.
        m_push.Unregister();
        m_notifications.Unregister();
        responder.success();
    } else {
        responder.notImplemented();
    }
}

} // namespace korvo::host
