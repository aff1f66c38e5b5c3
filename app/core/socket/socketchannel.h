#pragma once
// One open duplex text channel to a backend, and the WebSocket one under it.
// The live sockets read it through the same listen, ready and close
// operations.

#include "core/kernel/future.h"
#include "core/socket/livestream.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <variant>

class QWebSocket;

namespace korvo {

// A received frame: text frames as text, binary frames as bytes.
using ChannelFrame = std::variant<QString, QByteArray>;

// The extra headers of a channel's opening handshake.
using HandshakeHeaders = QList<std::pair<QByteArray, QByteArray>>;

// Who hears a channel's incoming side: each frame in order, then its end
// (or a failure, after which the end still follows).
struct ChannelListener {
    std::function<void(const ChannelFrame &)> onFrame;
    std::function<void(const QString &)> onError;
    std::function<void()> onDone;
};

class SocketChannel {
public:
    virtual ~SocketChannel();
    // Sends one text frame.
    virtual void send(const QString &text) = 0;
    // One listener of the incoming frames; the subscription ends it.
    [[nodiscard]] virtual LiveSubscription listen(ChannelListener listener) = 0;
    // Settles when the opening handshake succeeded; fails when it failed.
    [[nodiscard]] virtual Future<void> ready() = 0;
    // Closes the channel; settles once it is closed.
    virtual Future<void> close() = 0;
    // Whether the backend refused the handshake (it did not take the
    // credentials): known once the channel has failed or ended.
    [[nodiscard]] virtual bool refused() const { return false; }
};

// The channel over a WebSocket client connection. Destroying it drops the
// connection without waiting.
class WsSocketChannel final : public SocketChannel {
public:
    // Opens the connection; the handshake goes on in the background.
    WsSocketChannel(const QUrl &address, const HandshakeHeaders &headers);
    ~WsSocketChannel() override;
    WsSocketChannel(const WsSocketChannel &) = delete;
    WsSocketChannel &operator=(const WsSocketChannel &) = delete;

    void send(const QString &text) override;
    [[nodiscard]] LiveSubscription listen(ChannelListener listener) override;
    [[nodiscard]] Future<void> ready() override;
    Future<void> close() override;
    // The upgrade answered 401 or 403, or the peer closed with "policy
    // violated" before sending a frame.
    [[nodiscard]] bool refused() const override;

    struct Shared;

private:
    QWebSocket *m_socket;
    std::shared_ptr<Shared> m_shared;
};

// A channel to `address`; with a token that is not empty the handshake
// carries "Authorization: Bearer <token>", else no extra header. Returned at
// once; `ready` tells how the handshake went.
[[nodiscard]] std::shared_ptr<SocketChannel> connectSocketChannel(const QUrl &address, const QString &token);

using SocketChannelConnector = std::function<std::shared_ptr<SocketChannel>(const QUrl &, const QString &)>;

} // namespace korvo
