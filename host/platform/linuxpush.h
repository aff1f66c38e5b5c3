#pragma once
// Linux push layer: a loopback push stand-in. Linux has no push service of
// its own, so the host serves one: while push is registered it listens on
// 127.0.0.1 (never another address), and the channel URI it hands out,
// http://127.0.0.1:<port>/wns/<token>, carries a token of 256 random bits
// made once per registration. A sender POSTs to that URI the way a backend
// posts to a push channel:
// - "X-WNS-Type: wns/raw": the body is a raw push, handed to the push
//   received handler unchanged;
// - "X-WNS-Type: wns/toast": the body is a toast payload (the toast XML of
//   the app's notifications), shown through the notification layer with the
//   tag of "X-WNS-Tag", as the system shows a pushed toast; its click comes
//   back as an activation like any other toast's.
// Answers: 200 delivered; 400 unknown type or malformed toast; 404 wrong
// token or path; 413 a body over 5 KB; 503 the toast could not be shown.

#include "platform/notificationplatform.h"
#include "platform/pushplatform.h"

#include <QByteArray>
#include <QUrl>

#include <memory>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponse;

namespace korvo::host {

class LoopbackPushPlatform final : public PushPlatform {
public:
    static constexpr qsizetype kMaxPayloadBytes = 5 * 1024;

    // Pushed toasts are shown through `toasts`, which must outlive this layer.
    explicit LoopbackPushPlatform(NotificationPlatform &toasts);
    ~LoopbackPushPlatform() override;

    [[nodiscard]] bool IsSupported() override { return true; }
    void SetPushReceivedHandler(std::function<void(std::string)> handler) override;
    // Starts listening on 127.0.0.1 with a fresh token; throws when it cannot.
    void Register() override;
    // Stops listening: the channel URI no longer delivers.
    void Unregister() override;
    // Completes on the next turn of the event loop: with the channel URI while
    // registered, else with a failure.
    [[nodiscard]] std::shared_ptr<ChannelRequest> CreateChannelAsync(const QUuid &remoteId) override;

    // The channel URI while registered, else empty.
    [[nodiscard]] QUrl channelUri() const;

private:
    QHttpServerResponse receive(const QString &token, const QHttpServerRequest &request);

    NotificationPlatform &m_toasts;
    std::function<void(std::string)> m_received;
    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QByteArray m_token;
};

// One-shot timers on the Qt event loop of the UI thread.
class QtPoolTimer final : public PoolTimer {
public:
    void CreateTimer(std::function<void()> handler, std::chrono::milliseconds delay) override;
};

} // namespace korvo::host
