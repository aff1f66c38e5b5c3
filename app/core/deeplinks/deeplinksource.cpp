/*
 * Brings links from the host's channels to the subscribers. The first subscriber starts listening
 * on the event channel, and the end of the last one stops it, as does destroying the source.
 * Listener and subscriptions hold the shared state only weakly, so either may still be called
 * after the source is gone and then does nothing.
 */
#include "core/deeplinks/deeplinksource.h"

#include "core/push/channelcall.h"

#include <map>
#include <vector>

namespace korvo {

LinkSubscription &LinkSubscription::operator=(LinkSubscription &&other) noexcept
{
    if (this != &other) {
        // The subscription held so far is ended before the other one is taken over.
        close();
        m_cancel = std::exchange(other.m_cancel, {});
    }
    return *this;
}

void LinkSubscription::close()
{
    // Emptied before the call, so a second close(), even from within cancel, does nothing.
    if (auto cancel = std::exchange(m_cancel, {}))
        cancel();
}

std::optional<QUrl> linkFromChannelValue(const channel::Value &value)
{
    const auto *text = value.get<std::string>();
    if (!text)
        return std::nullopt;
    QUrl link(QString::fromStdString(*text), QUrl::StrictMode);
    // Text without a scheme is a relative URL and is refused.
    if (!link.isValid() || link.isRelative())
        return std::nullopt;
    return link;
}

// Shared with the event channel's listener and the subscriptions, which may
// outlive the source.
struct ChannelDeepLinkSource::State {
    channel::BinaryMessenger *messenger;
    std::map<int, LinkHandler> handlers;
    int nextId = 0;
    bool listening = false;

    void stopListening()
    {
        // Only the first call after a listen cancels, so a last unsubscribe followed by the
        // destructor cancels once.
        if (!std::exchange(listening, false))
            return;
        channel::EventChannel(*messenger, deepLinkEventChannel).cancel();
    }
};

ChannelDeepLinkSource::ChannelDeepLinkSource(channel::BinaryMessenger &messenger)
    : m_messenger(messenger), m_state(std::make_shared<State>(State{&messenger, {}}))
{
}

ChannelDeepLinkSource::~ChannelDeepLinkSource() { m_state->stopListening(); }

QCoro::Task<std::optional<QUrl>> ChannelDeepLinkSource::initialLink()
{
    // Owned by this frame: the source may go while the host answers.
    const channel::MethodChannel methods(m_messenger, deepLinkMethodChannel);
    const channel::Value answer = co_await ChannelCall(methods, "getInitialLink", {});
    co_return linkFromChannelValue(answer);
}

LinkSubscription ChannelDeepLinkSource::subscribe(LinkHandler handler)
{
    const int id = m_state->nextId++;
    m_state->handlers.emplace(id, std::move(handler));
    const std::weak_ptr<State> weak = m_state;
    if (!m_state->listening) {
        m_state->listening = true;
        channel::EventChannel::Listener listener;
        listener.onEvent = [weak](const channel::Value &event) {
            const auto state = weak.lock();
            const std::optional<QUrl> link = linkFromChannelValue(event);
            if (!state || !link)
                return;
            // A handler may end its own or another subscription.
            std::vector<int> ids;
            // The ids are copied and each is looked up again, so a handler erased during the round
            // is skipped and one added waits for the next link.
            for (const auto &[key, _] : state->handlers)
                ids.push_back(key);
            for (int key : ids) {
                // Called through a copy, since the handler may erase its own map entry while it
                // runs.
                if (auto it = state->handlers.find(key); it != state->handlers.end())
                    LinkHandler(it->second)(*link);
            }
        };
        channel::EventChannel(m_messenger, deepLinkEventChannel).listen({}, std::move(listener));
    }
    return LinkSubscription([weak, id] {
        const auto state = weak.lock();
        if (!state)
            return;
        state->handlers.erase(id);
        if (state->handlers.empty())
            state->stopListening();
    });
}

} // namespace korvo
