/*
 * Brings links from this launch and from later ones to the application. StartDeepLinks settles
 * first whether this process goes on, then stores the launch's link for one getInitialLink call.
 * Later links come from SingleInstance signals into Deliver, which sends them to the current
 * listener or queues them until OnListen empties the queue in arrival order.
 */
#include "plugins/deeplinks/deeplinkplugin.h"

#include "plugins/deeplinks/deeplinktext.h"
#include "plugins/deeplinks/singleinstance.h"

#include <QQuickView>

#include <cstdio>

namespace korvo::host {

namespace {

channel::Value LinkValue(const QString &link) { return channel::Value(link.toStdString()); }

} // namespace

DeepLinkPlugin &DeepLinkPlugin::Instance()
{
    static auto *instance = new DeepLinkPlugin; // lives as long as the engine's messenger
    return *instance;
}

void DeepLinkPlugin::Register(channel::BinaryMessenger &messenger, QQuickView *view)
{
    m_sink.reset();
    m_view = view;
    channel::MethodChannel(messenger, kDeepLinkMethodChannel)
        .setCallHandler([this](const channel::MethodCall &call, channel::MethodResponder responder) {
            if (call.method != "getInitialLink") {
                responder.notImplemented();
                return;
            }
            // Taking the link out leaves nothing behind, so a second call answers with a null
            // value.
            const std::optional<QString> link = std::exchange(m_initial, std::nullopt);
            responder.success(link ? LinkValue(*link) : channel::Value());
        });
    channel::EventChannel(messenger, kDeepLinkEventChannel)
        .setStreamHandler(channel::EventChannel::StreamHandler{
            [this](const channel::Value &, std::unique_ptr<channel::EventSink> sink) {
                return OnListen(std::move(sink));
            },
            [this](const channel::Value &) -> std::optional<channel::MethodError> {
                // With the sink gone, Deliver queues links again until the next listener.
                m_sink.reset();
                return std::nullopt;
            }});
}

std::optional<channel::MethodError> DeepLinkPlugin::OnListen(std::unique_ptr<channel::EventSink> sink)
{
    m_sink = std::move(sink);
    // Each link is copied and popped before it is sent, and the sink is tested every round, so a
    // listener that goes away during a send leaves the rest queued.
    while (m_sink && !m_queue.empty()) {
        const QString link = m_queue.front();
        m_queue.pop_front();
        m_sink->success(LinkValue(link));
    }
    return std::nullopt;
}

void DeepLinkPlugin::Deliver(const QString &link)
{
    if (m_sink) {
        m_sink->success(LinkValue(link));
        return;
    }
    // Makes room before adding: with 64 links waiting, the 65th pushes out the oldest.
    while (m_queue.size() >= kMaxQueuedLinks)
        m_queue.pop_front();
    m_queue.push_back(link);
}

void DeepLinkPlugin::BringToFront()
{
    // The guarded pointer turns null when the view is destroyed, so a late request does nothing.
    QQuickView *view = m_view.data();
    if (!view || !view->isVisible())
        return; // the window shows itself once the application has content
    // Clears only the minimised bit, so a maximised or full-screen window keeps that state.
    view->setWindowStates(view->windowStates() & ~Qt::WindowMinimized);
    view->raise();
    view->requestActivate();
}

std::optional<int> StartDeepLinks(const std::vector<std::string> &arguments, const QString &instanceSocket,
                                  std::unique_ptr<SingleInstance> &instance)
{
    const std::optional<QString> link = InitialDeepLink(arguments);
    if (!instanceSocket.isEmpty()) {
        // The caller owns the instance and must keep it alive; destroying it ends the listening
        // and these connections.
        instance = std::make_unique<SingleInstance>(instanceSocket);
        switch (instance->Claim(link)) {
        case SingleInstance::Outcome::HandedOver:
            return 0;
        case SingleInstance::Outcome::NoAnswer:
            std::fprintf(stderr, "korvo: the running instance did not answer\n");
            return 1;
        case SingleInstance::Outcome::Running:
            break;
        }
        DeepLinkPlugin &plugin = DeepLinkPlugin::Instance();
        // Connecting after Claim loses nothing, because connections are accepted from the event
        // loop, which Claim does not run.
        QObject::connect(instance.get(), &SingleInstance::linkReceived, instance.get(), [&plugin](const QString &l) {
            plugin.Deliver(l);
            plugin.BringToFront();
        });
        QObject::connect(instance.get(), &SingleInstance::frontRequested, instance.get(),
                         [&plugin] { plugin.BringToFront(); });
    }
    // Reached without a socket path too; a launch that was handed over has returned before this.
    DeepLinkPlugin::Instance().SetInitialLink(link);
    return std::nullopt;
}

} // namespace korvo::host
