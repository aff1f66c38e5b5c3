#pragma once
// Our small client of the hosted error-tracking service (Sentry store
// protocol over HTTP). Capturing never waits on the network: events are
// queued and sent one at a time in the background, bounded, with time-outs,
// and dropped after a few failed attempts. Everything sent passes through
// scrubSecrets first.

#include "core/log/errortracking.h"
#include "core/log/errortrackingdsn.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace korvo {

struct ErrorTrackingOptions {
    QString dsn;                // empty or malformed: nothing is sent
    QString environment;        // "production" in the shipped build
    QString release;            // sent when not empty
    int requestTimeoutMs = 10'000;
    int retryDelayMs = 2'000;
    int maxAttempts = 2;
};

class ErrorTrackingClient final : public QObject, public ErrorTrackingSink {
    Q_OBJECT
public:
    static constexpr int maxBreadcrumbs = 100;
    static constexpr int maxQueuedEvents = 50;

    explicit ErrorTrackingClient(QObject *parent = nullptr);
    ~ErrorTrackingClient() override;

    // Takes the settings; touches no network.
    void init(const ErrorTrackingOptions &options);
    [[nodiscard]] bool isEnabled() const { return m_dsn.has_value(); }

    // Keeps the last maxBreadcrumbs; they ride along with the next events.
    void addBreadcrumb(const Breadcrumb &breadcrumb) override;
    // Builds one event and queues it; returns at once.
    void captureException(std::exception_ptr error, const std::optional<StackTrace> &stack) override;

    [[nodiscard]] QList<Breadcrumb> breadcrumbs() const;
    // Events waiting, not counting the one being sent.
    [[nodiscard]] int queuedEvents() const { return int(m_queue.size()); }
    [[nodiscard]] bool isSending() const { return m_reply != nullptr; }

    // "korvo/<version>"
    [[nodiscard]] static QString clientName();

Q_SIGNALS:
    void eventSent(const QString &eventId);
    void eventDropped(const QString &eventId);

private:
    struct Pending {
        QString eventId;
        QByteArray body;
        int attempts = 0;
    };
    struct ReplyDeleter {
        void operator()(QNetworkReply *reply) const;
    };

    void scheduleSend();
    void sendNext();
    void onReplyFinished();
    void drop(const Pending &pending, const char *why);

    ErrorTrackingOptions m_options;
    std::optional<ErrorTrackingDsn> m_dsn;
    std::deque<Breadcrumb> m_breadcrumbs;
    std::deque<Pending> m_queue;
    std::optional<Pending> m_inFlight;
    QNetworkAccessManager *m_network = nullptr; // made on the first send
    std::unique_ptr<QNetworkReply, ReplyDeleter> m_reply;
    QTimer m_deadline;
    QTimer m_retryTimer;
    bool m_sendScheduled = false;
};

} // namespace korvo
