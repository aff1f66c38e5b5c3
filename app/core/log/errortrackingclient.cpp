/*
 * Turns caught errors into JSON events and posts them one at a time from a bounded queue,
 * attaching the recent breadcrumbs to each. A capture puts the finished body in the queue and asks
 * for a send; the send moves the front event into the in-flight slot, and the reply handler either
 * reports it sent, puts it back for a timed retry or drops it. The queued-send flag, the current
 * reply and the retry timer together keep a second request from starting. Without a valid endpoint
 * from init, captures are dropped before an event is built.
 */
#include "core/log/errortrackingclient.h"

#include "core/errors/reporterror.h"
#include "core/log/errortrackingevent.h"
#include "core/log/secretscrubber.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#ifndef KORVO_VERSION
#define KORVO_VERSION "0.0.0"
#endif

namespace korvo {
using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcErrorTracking, "korvo.errortracking")

void ErrorTrackingClient::ReplyDeleter::operator()(QNetworkReply *reply) const
{
    if (!reply)
        return;
    reply->abort();
    // Deletion is deferred because this can run inside the reply's own finished signal, where
    // deleting it directly would be unsafe.
    reply->deleteLater();
}

ErrorTrackingClient::ErrorTrackingClient(QObject *parent)
    : QObject(parent)
{
    m_deadline.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort(); // finishes with OperationCanceledError
    });
    // A single-shot timer is already inactive when it fires, so the isActive check in scheduleSend
    // lets this call through.
    connect(&m_retryTimer, &QTimer::timeout, this, &ErrorTrackingClient::scheduleSend);
}

ErrorTrackingClient::~ErrorTrackingClient()
{
    if (m_reply)
        disconnect(m_reply.get(), nullptr, this, nullptr); // aborting must not call back
    m_reply.reset();
}

QString ErrorTrackingClient::clientName() { return u"korvo/"_s + QString::fromLatin1(KORVO_VERSION); }

void ErrorTrackingClient::init(const ErrorTrackingOptions &options)
{
    m_options = options;
    m_dsn = ErrorTrackingDsn::parse(options.dsn);
    if (!m_dsn)
        qCDebug(lcErrorTracking) << "error tracking disabled: no valid endpoint";
}

void ErrorTrackingClient::addBreadcrumb(const Breadcrumb &breadcrumb)
{
    Breadcrumb crumb = breadcrumb;
    // Masked on entry, so both the stored trail and the events built from it hold the masked
    // message.
    crumb.message = scrubSecrets(crumb.message);
    m_breadcrumbs.push_back(std::move(crumb));
    while (m_breadcrumbs.size() > size_t(maxBreadcrumbs))
        m_breadcrumbs.pop_front();
}

QList<Breadcrumb> ErrorTrackingClient::breadcrumbs() const
{
    return QList<Breadcrumb>(m_breadcrumbs.cbegin(), m_breadcrumbs.cend());
}

void ErrorTrackingClient::captureException(std::exception_ptr error, const std::optional<StackTrace> &stack)
{
    const QString type = errorTypeName(error);
    // This path ends before an id exists, so eventDropped is not emitted for it.
    if (!m_dsn) {
        qCDebug(lcErrorTracking).noquote() << u"error tracking disabled: dropped an event of type %1"_s.arg(type);
        return;
    }

    ErrorTrackingEvent event;
    event.eventId = ErrorTrackingEvent::newEventId();
    event.timestamp = QDateTime::currentDateTimeUtc();
    event.environment = m_options.environment;
    event.release = m_options.release;
    event.exceptionType = type;
    event.exceptionValue = scrubSecrets(describeError(error));
    event.stack = stack;
    event.breadcrumbs = breadcrumbs();
    event.sdkVersion = QString::fromLatin1(KORVO_VERSION);

    // The body is fixed here: a retry sends the same id and bytes, and breadcrumbs added later are
    // not in it.
    m_queue.push_back({event.eventId, QJsonDocument(event.toJson()).toJson(QJsonDocument::Compact), 0});
    while (m_queue.size() > size_t(maxQueuedEvents)) {
        // Copied before the pop, because drop takes a reference that would otherwise dangle.
        const Pending oldest = m_queue.front();
        m_queue.pop_front();
        drop(oldest, "queue full");
    }
    scheduleSend();
}

// Sending starts on a later turn of the event loop, never inside the caller.
void ErrorTrackingClient::scheduleSend()
{
    // Several captures in one turn queue a single sendNext. While a reply or a retry wait is
    // pending this does nothing; the reply handler or the timer calls it again.
    if (m_sendScheduled || m_reply || m_retryTimer.isActive() || m_queue.empty())
        return;
    m_sendScheduled = true;
    QMetaObject::invokeMethod(this, &ErrorTrackingClient::sendNext, Qt::QueuedConnection);
}

void ErrorTrackingClient::sendNext()
{
    m_sendScheduled = false;
    // Checked again because init may have removed the endpoint since the send was queued; waiting
    // events then stay in the queue.
    if (m_reply || m_queue.empty() || !m_dsn)
        return;
    m_inFlight = m_queue.front();
    m_queue.pop_front();
    ++m_inFlight->attempts;

    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(m_dsn->storeUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    request.setHeader(QNetworkRequest::UserAgentHeader, clientName());
    request.setRawHeader("X-Sentry-Auth", u"Sentry sentry_version=7, sentry_key=%1, sentry_client=%2"_s
                                              .arg(m_dsn->publicKey, clientName())
                                              .toUtf8());
    // A redirect is not followed, so a 302 comes back as the final status and the event is dropped
    // as rejected.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_options.requestTimeoutMs);

    m_reply.reset(m_network->post(request, m_inFlight->body));
    connect(m_reply.get(), &QNetworkReply::finished, this, &ErrorTrackingClient::onReplyFinished);
    // The transfer timeout only catches a stalled connection; this timer also ends a reply that
    // keeps trickling in.
    m_deadline.start(m_options.requestTimeoutMs);
}

void ErrorTrackingClient::onReplyFinished()
{
    m_deadline.stop();
    // Taking the reply out empties m_reply, without which scheduleSend below would refuse to start
    // the next event. The local owner deletes the reply on every return path.
    const std::unique_ptr<QNetworkReply, ReplyDeleter> reply = std::move(m_reply);
    const Pending pending = *m_inFlight;
    m_inFlight.reset();

    // Stays 0 when no HTTP status arrived, as when the connection failed.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        Q_EMIT eventSent(pending.eventId);
        scheduleSend();
        return;
    }

    // Transport failures, time-outs, 429 and 5xx may pass later; other answers will not.
    const bool transient = status == 0 || status == 429 || status >= 500;
    // With maxAttempts at 2, the first failure has attempts 1 and is retried; the second has 2 and
    // is dropped.
    if (transient && pending.attempts < m_options.maxAttempts) {
        // Back at the front, so the retried event goes before newer ones.
        m_queue.push_front(pending);
        m_retryTimer.start(m_options.retryDelayMs);
        return;
    }
    drop(pending, status ? "rejected" : "unreachable");
    scheduleSend();
}

void ErrorTrackingClient::drop(const Pending &pending, const char *why)
{
    qCDebug(lcErrorTracking) << "error tracking: dropped event" << pending.eventId << why;
    Q_EMIT eventDropped(pending.eventId);
}

} // namespace korvo

#include "moc_errortrackingclient.cpp"
