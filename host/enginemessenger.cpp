/*
 * Bridges the C function table that the application module calls and a C++ channel hub. Send
 * copies the caller's bytes into the hub's application side and wraps the C reply function for the
 * answer. SetHandler goes the other way: it wraps a C handler for the hub, and that handler
 * answers through ReplyToHost.
 */
#include "enginemessenger.h"

#include <memory>

namespace korvo::host {

namespace {

// The application's handler context, released when the handler is replaced
// or removed (or when the last delivery holding it ends).
struct AppHandler {
    AppHandler(KorvoMessageFn f, void *c, KorvoReleaseFn r) : fn(f), ctx(c), release(r) {}
    // A copy would call release a second time on the same ctx.
    AppHandler(const AppHandler &) = delete;
    AppHandler &operator=(const AppHandler &) = delete;
    KorvoMessageFn fn;
    void *ctx;
    KorvoReleaseFn release;
    ~AppHandler()
    {
        if (release)
            release(ctx);
    }
};

// Reply context handed to the application's handler; freed by its one reply.
void ReplyToHost(void *replyCtx, const std::uint8_t *data, std::size_t size, int handled)
{
    // Takes back the Reply that SetHandler allocated, so every return path frees it; replyCtx is
    // dangling afterwards.
    std::unique_ptr<channel::BinaryMessenger::Reply> reply(static_cast<channel::BinaryMessenger::Reply *>(replyCtx));
    if (!*reply)
        return;
    // An empty answer with handled set stays distinct from no answer, which is nullopt.
    if (handled)
        (*reply)(channel::Bytes(data, data + size));
    else
        (*reply)(std::nullopt);
}

} // namespace

EngineMessenger::EngineMessenger()
    : m_hub([this](std::function<void()> task) {
          QMetaObject::invokeMethod(&m_context, std::move(task), Qt::QueuedConnection);
      })
{
}

EngineMessenger &EngineMessenger::Instance()
{
    static auto *instance = new EngineMessenger; // never destroyed, see the class comment
    return *instance;
}

void EngineMessenger::FillHostApi(KorvoHostApi &api)
{
    api.host_ctx = this;
    api.send = &EngineMessenger::Send;
    api.set_handler = &EngineMessenger::SetHandler;
}

void EngineMessenger::Send(void *hostCtx, const char *channel, const std::uint8_t *data, std::size_t size,
                           KorvoReplyFn reply, void *replyCtx)
{
    auto *self = static_cast<EngineMessenger *>(hostCtx);
    // The message is copied because delivery happens after this call has returned.
    channel::Bytes message(data, data + size);
    self->m_hub.appSide().send(channel ? channel : "", std::move(message),
                               [reply, replyCtx](std::optional<channel::Bytes> answer) {
                                   if (!reply)
                                       return;
                                   // The answer's bytes are valid only during the reply call.
                                   if (answer)
                                       reply(replyCtx, answer->data(), answer->size(), 1);
                                   else
                                       reply(replyCtx, nullptr, 0, 0);
                               });
}

void EngineMessenger::SetHandler(void *hostCtx, const char *channel, KorvoMessageFn handler, void *handlerCtx,
                                 KorvoReleaseFn release)
{
    auto *self = static_cast<EngineMessenger *>(hostCtx);
    const std::string name = channel ? channel : "";
    if (!handler) {
        self->m_hub.appSide().setHandler(name, {});
        return;
    }
    // Copies of the lambda share this one AppHandler, so release runs once, when the last of them
    // goes.
    auto owned = std::make_shared<AppHandler>(handler, handlerCtx, release);
    self->m_hub.appSide().setHandler(name, [owned](channel::Bytes message, channel::BinaryMessenger::Reply reply) {
        // On the heap so that the application may answer after its handler has returned; the
        // message bytes do not last that long.
        auto *replyCtx = new channel::BinaryMessenger::Reply(std::move(reply));
        owned->fn(owned->ctx, message.data(), message.size(), &ReplyToHost, replyCtx);
    });
}

} // namespace korvo::host
