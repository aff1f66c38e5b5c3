/*
 * Serves push channels from an HTTP server inside the process and hands out that server's own
 * address as the channel. Register creates the server, port and token that channelUri and receive
 * work from, and Unregister clears all three. A POST passes the token, size and type checks in
 * that order, then goes to the raw push handler or the toast layer, and the HTTP status tells the
 * sender the outcome. A channel request gets its result when it is created but signals completion
 * from a timer, so the caller has time to attach a handler.
 */
#include "platform/linuxpush.h"

#include "platform/toastcontent.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <array>
#include <mutex>
#include <optional>

namespace korvo::host {

using namespace Qt::StringLiterals;
using Status = QHttpServerResponder::StatusCode;

namespace {

// A call made before Register or after Unregister.
constexpr HResult kEIllegalMethodCall = static_cast<HResult>(0x8000000Eu);

// 256 bits from the system's secure source, URL-safe.
QByteArray NewToken()
{
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    // The 32 bytes encode to 44 characters with one '=' of padding; leaving that out gives a
    // 43-character token that needs no escaping in the path.
    return QByteArray(reinterpret_cast<const char *>(words.data()), sizeof(words))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Compares without stopping at the first difference.
bool SameToken(const QByteArray &a, const QByteArray &b)
{
    // Refusing empty tokens matters after Unregister: m_token is then empty, and an empty token
    // from a request must not match it.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    // Differing bits pile up and no later byte clears them: 0x41 against 0x43 leaves 0x02 set to
    // the end.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Header names match in any letter case and the first match wins. A missing header and an empty
// one both give an empty value.
QByteArray HeaderValue(const QHttpServerRequest &request, const QByteArray &name)
{
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value.trimmed();
    }
    return {};
}

QHttpServerResponse Answer(const QByteArray &text, Status status)
{
    return QHttpServerResponse("text/plain", text + '\n', status);
}

// A request that is already decided; it reports on the next turn of the
// event loop, as the platform's asynchronous requests do.
class LoopbackChannelRequest final : public ChannelRequest {
public:
    explicit LoopbackChannelRequest(ChannelResult result) : m_result(std::move(result)) {}

    // Under the lock the handler is either stored for finish() or found to be late, so it cannot
    // fall between the two. A late handler runs at once, in this call.
    void SetCompleted(std::function<void(ChannelRequest &, AsyncStatus)> handler) override
    {
        std::optional<AsyncStatus> finished;
        {
            const std::lock_guard lock(m_mutex);
            if (m_status)
                finished = m_status;
            else
                m_handler = std::move(handler);
        }
        // Called without the lock: a handler that calls GetResults locks the same mutex, which is
        // not recursive and would deadlock.
        if (finished)
            handler(*this, *finished);
    }
    [[nodiscard]] ChannelResult GetResults() override
    {
        const std::lock_guard lock(m_mutex);
        return m_result;
    }
    void Cancel() override { finish(AsyncStatus::Canceled); }

    // The first final status wins. A Cancel before the timer fires reports Canceled, and the
    // timer's later Completed returns early.
    void finish(AsyncStatus status)
    {
        std::function<void(ChannelRequest &, AsyncStatus)> handler;
        {
            const std::lock_guard lock(m_mutex);
            if (m_status)
                return;
            m_status = status;
            // Moving the handler out lets everything it captured go after the call, even when that
            // includes a reference to this request.
            handler = std::move(m_handler);
        }
        if (handler)
            handler(*this, status);
    }

private:
    std::mutex m_mutex;
    ChannelResult m_result;
    // Empty while the request is pending; finish() sets it once.
    std::optional<AsyncStatus> m_status;
    std::function<void(ChannelRequest &, AsyncStatus)> m_handler;
};

} // namespace

LoopbackPushPlatform::LoopbackPushPlatform(NotificationPlatform &toasts) : m_toasts(toasts) {}

LoopbackPushPlatform::~LoopbackPushPlatform() = default;

void LoopbackPushPlatform::SetPushReceivedHandler(std::function<void(std::string)> handler)
{
    m_received = std::move(handler);
}

void LoopbackPushPlatform::Register()
{
    // The server stays local until it listens, so a failed Register throws with the earlier
    // server, port and token still in place.
    auto server = std::make_unique<QHttpServer>();
    server->route(u"/wns/<arg>"_s, QHttpServerRequest::Method::Post,
                  [this](const QString &token, const QHttpServerRequest &request) { return receive(token, request); });
    // Port 0 lets the system choose a free port; a returned 0 means that listening failed.
    const quint16 port = server->listen(QHostAddress::LocalHost, 0);
    if (port == 0)
        throw PlatformError(kEFail, "the push stand-in cannot listen on 127.0.0.1");
    m_server = std::move(server);
    m_port = port;
    m_token = NewToken();
}

void LoopbackPushPlatform::Unregister()
{
    m_server.reset();
    m_port = 0;
    m_token.clear();
}

QUrl LoopbackPushPlatform::channelUri() const
{
    if (!m_server)
        return {};
    return QUrl(u"http://127.0.0.1:%1/wns/%2"_s.arg(m_port).arg(QString::fromLatin1(m_token)));
}

std::shared_ptr<ChannelRequest> LoopbackPushPlatform::CreateChannelAsync(const QUuid &)
{
    ChannelResult result;
    // The result is settled here, not when the request completes, so it reflects the registration
    // at the time of the call.
    if (m_server)
        result = {kChannelCompletedSuccess, channelUri().toString(QUrl::FullyEncoded), kSOk};
    else
        result = {3, {}, kEIllegalMethodCall}; // CompletedFailure: not registered
    auto request = std::make_shared<LoopbackChannelRequest>(std::move(result));
    // The lambda's shared pointer keeps the request alive until the timer fires, even if the
    // caller drops its own.
    QTimer::singleShot(0, QCoreApplication::instance(), [request] { request->finish(AsyncStatus::Completed); });
    return request;
}

QHttpServerResponse LoopbackPushPlatform::receive(const QString &token, const QHttpServerRequest &request)
{
    // Checked before the body or headers are looked at, so a sender without the token gets the
    // same answer whatever it posts.
    if (!SameToken(token.toLatin1(), m_token))
        return Answer("no such channel", Status::NotFound);
    const QByteArray body = request.body();
    // A body of exactly 5120 bytes passes; 5121 is refused.
    if (body.size() > kMaxPayloadBytes)
        return Answer("payload over 5 KB", Status::PayloadTooLarge);

    const QByteArray type = HeaderValue(request, "X-WNS-Type");
    if (type == "wns/raw") {
        // Without a handler the payload is dropped, yet the sender still gets 200.
        if (m_received)
            m_received(body.toStdString());
        return Answer("delivered", Status::Ok);
    }
    if (type != "wns/toast")
        return Answer("X-WNS-Type must be wns/raw or wns/toast", Status::BadRequest);

    // Parsed only to check it, and the result is discarded because Show takes the XML itself. The
    // separate step tells a bad payload (400) from a display failure (503).
    const QString xml = QString::fromUtf8(body);
    try {
        (void)ParseToastXml(xml);
    } catch (const PlatformError &) {
        return Answer("not a toast payload", Status::BadRequest);
    }
    try {
        // Without an X-WNS-Tag header the tag is empty, which Show takes as no tag.
        m_toasts.Show(xml, QString::fromUtf8(HeaderValue(request, "X-WNS-Tag")));
    } catch (const std::exception &e) {
        return Answer(QByteArray("the toast could not be shown: ") + e.what(), Status::ServiceUnavailable);
    }
    return Answer("delivered", Status::Ok);
}

void QtPoolTimer::CreateTimer(std::function<void()> handler, std::chrono::milliseconds delay)
{
    // With the application object as context the handler runs in that object's thread, and not at
    // all once the object is gone.
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(handler));
}

} // namespace korvo::host
