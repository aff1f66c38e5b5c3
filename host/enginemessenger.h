#pragma once
// The engine's messenger: a channel hub whose host side serves the host's
// channels and plug-ins, and whose application side the application module
// reaches through the C functions of KorvoHostApi. Deliveries are queued on
// the UI thread's event loop, so no sender is re-entered from its own send.
//
// The program's instance lives until the process ends: the application's
// objects may still send or drop handlers while they are destroyed, after
// the window is gone.

#include <korvo/channel/hostapi.h>
#include <korvo/channel/messenger.h>

#include <QObject>

namespace korvo::host {

class EngineMessenger {
public:
    EngineMessenger();
    EngineMessenger(const EngineMessenger &) = delete;
    EngineMessenger &operator=(const EngineMessenger &) = delete;

    // The program's process-wide messenger.
    static EngineMessenger &Instance();

    [[nodiscard]] channel::BinaryMessenger &hostSide() { return m_hub.hostSide(); }
    [[nodiscard]] channel::ChannelHub &hub() { return m_hub; }
    // Fills host_ctx, send and set_handler.
    void FillHostApi(KorvoHostApi &api);

private:
    static void Send(void *hostCtx, const char *channel, const std::uint8_t *data, std::size_t size,
                     KorvoReplyFn reply, void *replyCtx);
    static void SetHandler(void *hostCtx, const char *channel, KorvoMessageFn handler, void *handlerCtx,
                           KorvoReleaseFn release);

    QObject m_context; // queued deliveries run on its thread, the UI thread
    channel::ChannelHub m_hub;
};

} // namespace korvo::host
