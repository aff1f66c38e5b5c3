#pragma once
// An HTTP client: a base address, time-outs and a fixed interceptor chain in
// front of QNetworkAccessManager. send() runs the chain and either returns
// the answer or throws the HttpFailure that the chain ended with. A request
// under way keeps its client alive until it ends.

#include "core/kernel/clock.h"
#include "core/network/httpfailure.h"
#include "core/network/httpresponse.h"
#include "core/network/interceptor.h"
#include "core/network/requestoptions.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>

#include <memory>

class QNetworkAccessManager;

namespace korvo {

class HttpClient : public std::enable_shared_from_this<HttpClient> {
    struct Token {};

public:
    using Chain = QList<std::shared_ptr<Interceptor>>;

    // `timers` must outlive the client; its time-outs and pauses run on it.
    [[nodiscard]] static std::shared_ptr<HttpClient> create(QString baseUrl, HttpTimeouts timeouts, Chain chain,
                                                            TimerFactory &timers);
    HttpClient(Token, QString baseUrl, HttpTimeouts timeouts, Chain chain, TimerFactory &timers);
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    QCoro::Task<HttpResponse> send(RequestOptions options);
    // Shorthands: the path (already encoded) and method go into `options`.
    QCoro::Task<HttpResponse> get(QString path, RequestOptions options = {});
    QCoro::Task<HttpResponse> post(QString path, QJsonValue body = QJsonValue(QJsonValue::Undefined), RequestOptions options = {});
    QCoro::Task<HttpResponse> put(QString path, QJsonValue body = QJsonValue(QJsonValue::Undefined), RequestOptions options = {});
    QCoro::Task<HttpResponse> patch(QString path, QJsonValue body = QJsonValue(QJsonValue::Undefined), RequestOptions options = {});
    QCoro::Task<HttpResponse> deleteResource(QString path, QJsonValue body = QJsonValue(QJsonValue::Undefined), RequestOptions options = {});

    [[nodiscard]] const QString &baseUrl() const { return m_baseUrl; }
    [[nodiscard]] const HttpTimeouts &timeouts() const { return m_timeouts; }
    [[nodiscard]] const Chain &interceptors() const { return m_chain; }
    [[nodiscard]] TimerFactory &timers() const { return m_timers; }
    // Idle connections of this client close after `seconds` (Qt's default otherwise).
    void setIdleConnectionTimeout(std::optional<int> seconds) { m_idleKeepAliveS = seconds; }
    [[nodiscard]] std::optional<int> idleConnectionTimeout() const { return m_idleKeepAliveS; }

    // Ends the network access of every client alive: their transfers fail as
    // cancelled and later ones are not sent. Runs by itself as the Qt
    // application object goes, so that no client's network thread is still
    // delivering events while Qt tears down (a request under way keeps its
    // client, and the application's container is never destroyed).
    static void endAllNetworkAccess();

private:
    // Where a call stands between its phases: an answer or a failure once
    // there is one, else the request still to send.
    struct CallState {
        RequestOptions options;
        std::optional<HttpResponse> response;
        std::optional<HttpFailure> failure;
        // A step rejected: later error steps see only cancelled failures.
        bool rejected = false;
        // A request step answered for the server: no response step runs.
        bool resolvedEarly = false;
    };

    QCoro::Task<CallState> prepare(RequestOptions options);
    QCoro::Task<CallState> attempt(CallState call);
    QCoro::Task<CallState> respond(CallState call);
    QCoro::Task<HttpResponse> fail(HttpFailure failure, bool rejected);
    QCoro::Task<HttpResponse> sendWith(QByteArray method, QString path, QJsonValue body, RequestOptions options);

    QString m_baseUrl;
    HttpTimeouts m_timeouts;
    Chain m_chain;
    TimerFactory &m_timers;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::optional<int> m_idleKeepAliveS;
};

// Keeps the client's idle connections open for at most 55 s.
void configureNativeKeepAlive(HttpClient &client);

} // namespace korvo
