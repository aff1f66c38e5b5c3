#pragma once
// The platform's deep-link service as the application sees it: the link that
// started the application, once, and the links that arrive while it runs.
// On this platform the host's deep-link plug-in serves both over the method
// channel "korvo/deeplinks" and the event channel "korvo/deeplinks/events".

#include <korvo/channel/channels.h>

#include <QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

inline constexpr char deepLinkMethodChannel[] = "korvo/deeplinks";
inline constexpr char deepLinkEventChannel[] = "korvo/deeplinks/events";

// Ends a subscription when it goes (or when closed).
class LinkSubscription {
public:
    LinkSubscription() = default;
    explicit LinkSubscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    LinkSubscription(LinkSubscription &&other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    LinkSubscription &operator=(LinkSubscription &&other) noexcept;
    LinkSubscription(const LinkSubscription &) = delete;
    LinkSubscription &operator=(const LinkSubscription &) = delete;
    ~LinkSubscription() { close(); }
    void close();

private:
    std::function<void()> m_cancel;
};

// What the root view needs of the platform's link service; tests give fakes.
class DeepLinkSource {
public:
    using LinkHandler = std::function<void(const QUrl &link)>;
    virtual ~DeepLinkSource() = default;

    // The link that started the application; handed out once, so later calls
    // answer nothing. Channel failures are thrown.
    virtual QCoro::Task<std::optional<QUrl>> initialLink() = 0;
    // Each later link goes to `handler` while the subscription lives.
    [[nodiscard]] virtual LinkSubscription subscribe(LinkHandler handler) = 0;
};

// The source over the host plug-in's channels. It listens on the event
// channel while anyone subscribes; the host keeps links while nobody does.
// The messenger must outlive the source.
class ChannelDeepLinkSource final : public DeepLinkSource {
public:
    explicit ChannelDeepLinkSource(channel::BinaryMessenger &messenger);
    ~ChannelDeepLinkSource() override;
    ChannelDeepLinkSource(const ChannelDeepLinkSource &) = delete;
    ChannelDeepLinkSource &operator=(const ChannelDeepLinkSource &) = delete;

    QCoro::Task<std::optional<QUrl>> initialLink() override;
    [[nodiscard]] LinkSubscription subscribe(LinkHandler handler) override;

private:
    struct State;
    channel::BinaryMessenger &m_messenger;
    std::shared_ptr<State> m_state;
};

// A link text from the host as a URL; nothing for anything that is not one.
[[nodiscard]] std::optional<QUrl> linkFromChannelValue(const channel::Value &value);

} // namespace korvo
