#pragma once
// The host's deep-link plug-in: it serves the method channel
// "korvo/deeplinks" ("getInitialLink": the launch's link, handed out once)
// and the event channel "korvo/deeplinks/events", on which links from later
// launches arrive. Links that come while nobody listens wait in a queue.
// The program has one process-wide instance; everything runs on the UI
// thread.

#include <korvo/channel/channels.h>

#include <QPointer>
#include <QString>

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QQuickView;

namespace korvo::host {

class SingleInstance;

inline constexpr char kDeepLinkMethodChannel[] = "korvo/deeplinks";
inline constexpr char kDeepLinkEventChannel[] = "korvo/deeplinks/events";
// Links kept while nobody listens; beyond it the oldest goes.
inline constexpr std::size_t kMaxQueuedLinks = 64;

class DeepLinkPlugin {
public:
    DeepLinkPlugin() = default;
    DeepLinkPlugin(const DeepLinkPlugin &) = delete;
    DeepLinkPlugin &operator=(const DeepLinkPlugin &) = delete;

    static DeepLinkPlugin &Instance();

    void SetInitialLink(std::optional<QString> link) { m_initial = std::move(link); }
    // Serves the channels on the engine's messenger; a new engine's listener
    // starts afresh, so an earlier one's sink is dropped.
    void Register(channel::BinaryMessenger &messenger, QQuickView *view);
    // A link (already checked) from a later launch: sent, or queued.
    void Deliver(const QString &link);
    // Raises the main window once it is shown.
    void BringToFront();

    [[nodiscard]] std::size_t queuedLinks() const { return m_queue.size(); }

private:
    std::optional<channel::MethodError> OnListen(std::unique_ptr<channel::EventSink> sink);

    std::optional<QString> m_initial;
    std::deque<QString> m_queue;
    std::unique_ptr<channel::EventSink> m_sink;
    QPointer<QQuickView> m_view;
};

// Start-up's deep-link step: the launch's link becomes the initial link and,
// with an instance socket path, this process either becomes the running
// instance (later launches reach the plug-in through it) or hands the launch
// to the one that runs. Answers the exit code when this process must end
// here: 0 when it handed over, 1 when the running instance did not answer.
[[nodiscard]] std::optional<int> StartDeepLinks(const std::vector<std::string> &arguments,
                                                const QString &instanceSocket,
                                                std::unique_ptr<SingleInstance> &instance);

} // namespace korvo::host
