#pragma once
// Binary messengers: named channels carrying encoded messages between the host
// and the application. `ChannelHub` is the host's switchboard with one endpoint
// per side; `HostApiMessenger` is the application's view of it through the C
// boundary.

#include "korvo/channel/codec.h"
#include "korvo/channel/hostapi.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace korvo::channel {

class BinaryMessenger {
public:
    // nullopt: nobody serves the channel. An empty message from a handler
    // means the handler does not know the method.
    using Reply = std::function<void(std::optional<Bytes>)>;
    using Handler = std::function<void(Bytes message, Reply reply)>;

    virtual ~BinaryMessenger() = default;
    virtual void send(const std::string &channel, Bytes message, Reply reply) = 0;
    // An empty handler removes the channel's handler.
    virtual void setHandler(const std::string &channel, Handler handler) = 0;
};

// Two handler tables, one per side. What one side sends reaches the other
// side's handler. Delivery goes through `post` when one is given, so a sender
// is never re-entered from inside its own send.
class ChannelHub {
public:
    using Post = std::function<void(std::function<void()>)>;

    explicit ChannelHub(Post post = {}) : m_post(std::move(post)) {}

    BinaryMessenger &hostSide() { return m_host; }
    BinaryMessenger &appSide() { return m_app; }
    [[nodiscard]] bool hasHostHandler(const std::string &channel) const { return m_host.handlers.count(channel) > 0; }
    [[nodiscard]] bool hasAppHandler(const std::string &channel) const { return m_app.handlers.count(channel) > 0; }

private:
    struct Endpoint : BinaryMessenger {
        Endpoint(ChannelHub *h, Endpoint *p) : hub(h), peer(p) {}
        ChannelHub *hub;
        Endpoint *peer;
        std::unordered_map<std::string, std::shared_ptr<Handler>> handlers;

        void send(const std::string &channel, Bytes message, Reply reply) override
        {
            auto deliver = [peer = peer, channel, message = std::move(message), reply = std::move(reply)]() mutable {
                auto it = peer->handlers.find(channel);
                if (it == peer->handlers.end()) {
                    if (reply)
                        reply(std::nullopt);
                    return;
                }
                auto handler = it->second; // keeps the handler alive while it runs
                (*handler)(std::move(message), reply ? std::move(reply) : Reply([](std::optional<Bytes>) {}));
            };
            if (hub->m_post)
                hub->m_post(std::move(deliver));
            else
                deliver();
        }
        void setHandler(const std::string &channel, Handler handler) override
        {
            if (handler)
                handlers[channel] = std::make_shared<Handler>(std::move(handler));
            else
                handlers.erase(channel);
        }
    };

    Post m_post;
    Endpoint m_host{this, &m_app};
    Endpoint m_app{this, &m_host};

public:
    ChannelHub(const ChannelHub &) = delete;
    ChannelHub &operator=(const ChannelHub &) = delete;
};

// The application's messenger over the host's C functions.
class HostApiMessenger : public BinaryMessenger {
public:
    explicit HostApiMessenger(const KorvoHostApi &api) : m_api(api) {}

    void send(const std::string &channel, Bytes message, Reply reply) override
    {
        auto *ctx = new Reply(std::move(reply));
        m_api.send(m_api.host_ctx, channel.c_str(), message.data(), message.size(), &onReply, ctx);
    }

    void setHandler(const std::string &channel, Handler handler) override
    {
        if (!handler) {
            m_api.set_handler(m_api.host_ctx, channel.c_str(), nullptr, nullptr, nullptr);
            return;
        }
        auto *ctx = new Handler(std::move(handler));
        m_api.set_handler(m_api.host_ctx, channel.c_str(), &onMessage, ctx,
                          [](void *c) { delete static_cast<Handler *>(c); });
    }

private:
    static void onReply(void *ctx, const std::uint8_t *data, std::size_t size, int handled)
    {
        std::unique_ptr<Reply> reply(static_cast<Reply *>(ctx));
        if (!*reply)
            return;
        if (!handled)
            (*reply)(std::nullopt);
        else
            (*reply)(Bytes(data, data + size));
    }

    static void onMessage(void *ctx, const std::uint8_t *data, std::size_t size, KorvoReplyFn reply, void *replyCtx)
    {
        auto &handler = *static_cast<Handler *>(ctx);
        handler(Bytes(data, data + size), [reply, replyCtx](std::optional<Bytes> answer) {
            if (answer)
                reply(replyCtx, answer->data(), answer->size(), 1);
            else
                reply(replyCtx, nullptr, 0, 0);
        });
    }

    KorvoHostApi m_api;
};

} // namespace korvo::channel
