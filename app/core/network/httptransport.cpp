#include "core/network/httptransport.h"

#include "core/network/devtrust.h"

#include "core/kernel/clock.h"
#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"
#include "core/log/secretscrubber.h"
#include "core/url/urlencoding.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QNetworkRequest>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// Watches one reply through its phases and aborts it when a phase overstays.
// Connect lasts until the connection carries the request, send until the
// request is written, receive is the longest silence while the answer comes.
class TransferWatch {
public:
    enum class Phase { connecting, sending, receiving };

    TransferWatch(QNetworkReply *reply, TimerFactory &timers, HttpTimeouts limits)
        : m_reply(reply)
        , m_timers(timers)
        , m_limits(limits)
    {
    }

    void start(const std::shared_ptr<TransferWatch> &self)
    {
        m_self = self;
        arm(m_limits.connectMs, HttpFailureKind::connectionTimeout);
    }
    void connected()
    {
        if (m_phase != Phase::connecting)
            return;
        m_phase = Phase::sending;
        arm(m_limits.sendMs, HttpFailureKind::sendTimeout);
    }
    void requestSent()
    {
        if (m_phase == Phase::receiving)
            return;
        m_phase = Phase::receiving;
        arm(m_limits.receiveMs, HttpFailureKind::receiveTimeout);
    }
    // Bytes or headers of the answer: the silence starts again, on the one
    // receive timer (answers report progress many times).
    void activity()
    {
        if (m_expired || m_cancelled)
            return;
        if (m_phase == Phase::receiving) {
            m_timer.restart();
            return;
        }
        m_phase = Phase::receiving;
        arm(m_limits.receiveMs, HttpFailureKind::receiveTimeout);
    }
    void cancel()
    {
        if (m_expired || m_cancelled)
            return;
        m_cancelled = true;
        m_timer.stop();
        if (m_reply && m_reply->isRunning())
            m_reply->abort();
    }
    void stop()
    {
        m_timer.stop();
        m_reply = nullptr;
    }
    [[nodiscard]] std::optional<HttpFailureKind> expired() const { return m_expired; }
    [[nodiscard]] bool cancelled() const { return m_cancelled; }

private:
    // The phase's own timer; none when the phase has no limit.
    void arm(std::optional<qint64> ms, HttpFailureKind kind)
    {
        m_timer = TimerHandle();
        if (!ms)
            return;
        m_timer = m_timers.singleShot(*ms, [weak = m_self, kind] {
            if (const auto watch = weak.lock())
                watch->expire(kind);
        });
    }
    void expire(HttpFailureKind kind)
    {
        if (m_expired || m_cancelled || !m_reply)
            return;
        m_expired = kind;
        m_reply->abort();
    }

    QPointer<QNetworkReply> m_reply;
    TimerFactory &m_timers;
    HttpTimeouts m_limits;
    std::weak_ptr<TransferWatch> m_self;
    TimerHandle m_timer;
    Phase m_phase = Phase::connecting;
    std::optional<HttpFailureKind> m_expired;
    bool m_cancelled = false;
};

// Deletes the reply later unless its network access manager, which owns
// it, went first.
class ReplyHolder {
public:
    explicit ReplyHolder(QNetworkReply *reply) : m_reply(reply) {}
    ~ReplyHolder()
    {
        if (m_reply)
            m_reply->deleteLater();
    }
    ReplyHolder(const ReplyHolder &) = delete;
    ReplyHolder &operator=(const ReplyHolder &) = delete;

    [[nodiscard]] QNetworkReply *get() const { return m_reply; }
    QNetworkReply *operator->() const { return m_reply; }
    QNetworkReply &operator*() const { return *m_reply; }
    explicit operator bool() const { return !m_reply.isNull(); }

private:
    QPointer<QNetworkReply> m_reply;
};

QNetworkReply *startReply(QNetworkAccessManager &network, const QNetworkRequest &request, const RequestOptions &options)
{
    const QByteArray &method = options.method;
    if (options.body.isEmpty()) {
        if (method == "GET")
            return network.get(request);
        if (method == "HEAD")
            return network.head(request);
        if (method == "DELETE")
            return network.deleteResource(request);
    }
    if (method == "POST")
        return network.post(request, options.body);
    if (method == "PUT")
        return network.put(request, options.body);
    return network.sendCustomRequest(request, method, options.body);
}

std::optional<HttpResponse> responseOf(QNetworkReply &reply, const RequestOptions &options)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    HttpResponse response;
    response.statusCode = status.toInt();
    response.statusMessage = QString::fromUtf8(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    for (const auto &[name, value] : reply.rawHeaderPairs())
        response.headers.add(QString::fromLatin1(name), QString::fromUtf8(value));
    response.body = reply.readAll();
    if (options.decodeSuccessBody || !response.isSuccess())
        response.data = decodeBody(response.body, response.headers.value(u"Content-Type"_s).value_or(QString()));
    response.request = options;
    return response;
}

// Failures of the network layer itself (no usable HTTP answer).
HttpFailureKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return HttpFailureKind::connectionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpFailureKind::connectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpFailureKind::badCertificate;
    case QNetworkReply::OperationCanceledError:
        return HttpFailureKind::cancelled;
    default:
        return HttpFailureKind::unknown;
    }
}

// Network-layer error codes are below 100; the others come with an HTTP answer.
bool isNetworkLayer(QNetworkReply::NetworkError error) { return error > 0 && error < 100; }

QString timeoutMessage(HttpFailureKind kind, const HttpTimeouts &limits)
{
    const auto seconds = [](std::optional<qint64> ms) { return QString::number(ms.value_or(0) / 1000.0); };
    switch (kind) {
    case HttpFailureKind::connectionTimeout:
        return u"The connection took longer than "_s + seconds(limits.connectMs) + u" s"_s;
    case HttpFailureKind::sendTimeout:
        return u"Sending took longer than "_s + seconds(limits.sendMs) + u" s"_s;
    default:
        return u"The answer stalled for longer than "_s + seconds(limits.receiveMs) + u" s"_s;
    }
}

int &inFlight()
{
    static int count = 0;
    return count;
}

// Counts one transfer for as long as its coroutine runs.
class InFlight {
public:
    InFlight() { ++inFlight(); }
    ~InFlight() { --inFlight(); }
    InFlight(const InFlight &) = delete;
    InFlight &operator=(const InFlight &) = delete;
};

} // namespace

int httpTransfersInFlight() { return inFlight(); }

QCoro::Task<TransferOutcome> transfer(QNetworkAccessManager &network, RequestOptions options, TimerFactory &timers,
                                      std::optional<int> idleKeepAliveS)
{
    const InFlight counted;
    QUrl url;
    try {
        url = options.url();
    } catch (const url::UnsendablePathError &error) {
        co_return TransferOutcome{std::nullopt,
                                  HttpFailure(HttpFailureKind::unknown, options, std::nullopt,
                                              QString::fromUtf8(error.what()),
                                              std::make_exception_ptr(FormatError(error.what())))};
    }

    QNetworkRequest request(url);
    for (const auto &[name, value] : options.headers.entries())
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    // No cookie jar: the backend's session is the bearer token, and a cookie
    // from one answer must not ride along on the next request.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Redirects keep the request's headers (its bearer token included): follow
    // them only within the same origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (idleKeepAliveS)
        request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, *idleKeepAliveS);
    applyDevTrust(request);

    const HttpTimeouts limits = options.timeouts.value_or(HttpTimeouts{});
    const ReplyHolder reply(startReply(network, request, options));
    auto watch = std::make_shared<TransferWatch>(reply.get(), timers, limits);
    Promise<void> finished;

    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(), [watch](qint64 sent, qint64) {
        if (sent > 0)
            watch->connected();
    });
    QObject::connect(reply.get(), &QNetworkReply::encrypted, reply.get(), [watch] { watch->connected(); });
    QObject::connect(reply.get(), &QNetworkReply::requestSent, reply.get(), [watch] { watch->requestSent(); });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [watch] { watch->activity(); });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [watch] { watch->activity(); });
    // Qt reports download progress at most every 100 ms; every piece read counts.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [watch] { watch->activity(); });
    // The transfer goes on after the reply's signal has returned: resuming it
    // inside the signal could end the client, and with it the network access
    // manager that is still emitting.
    QObject::connect(reply.get(), &QNetworkReply::finished, reply.get(), [finished]() mutable {
        nextTurn(nullptr, [finished]() mutable { finished.setValue(); });
    });
    watch->start(watch);
    CancelToken::Registration onCancel;
    if (options.cancelToken)
        onCancel = options.cancelToken->onCancel([watch] { watch->cancel(); });

    if (!reply->isFinished())
        co_await finished.future();
    onCancel = {};
    watch->stop();
    // The client's network ended under the transfer (the application closes).
    if (!reply)
        co_return TransferOutcome{std::nullopt, HttpFailure(HttpFailureKind::cancelled, options, std::nullopt,
                                                            u"The request was cancelled"_s)};

    const QNetworkReply::NetworkError error = reply->error();
    std::optional<HttpResponse> response = responseOf(*reply, options);

    if (const auto kind = watch->expired()) {
        co_return TransferOutcome{std::nullopt,
                                  HttpFailure(*kind, options, std::move(response), timeoutMessage(*kind, limits))};
    }
    if (watch->cancelled()) {
        const QString reason = options.cancelToken ? options.cancelToken->reason() : QString();
        co_return TransferOutcome{std::nullopt, HttpFailure(HttpFailureKind::cancelled, options, std::nullopt,
                                                            reason.isEmpty() ? u"The request was cancelled"_s : reason)};
    }
    if (response && !isNetworkLayer(error) && error != QNetworkReply::OperationCanceledError)
        co_return TransferOutcome{std::move(response), std::nullopt};

    // The reply's own text can hold the address, query included.
    const QString message = scrubSecrets(reply->errorString());
    co_return TransferOutcome{std::nullopt, HttpFailure(kindOf(error), options, std::nullopt, message)};
}

} // namespace korvo
