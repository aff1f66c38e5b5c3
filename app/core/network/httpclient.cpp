#include "core/network/httpclient.h"

#include "core/errors/reporterror.h"
#include "core/network/httptransport.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// A step that threw instead of answering: its failure goes on as an unknown one.
HttpFailure failureFrom(std::exception_ptr thrown, const RequestOptions &request)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const HttpFailure &failure) {
        return failure;
    } catch (...) {
        return HttpFailure(HttpFailureKind::unknown, request, std::nullopt, describeError(thrown), thrown);
    }
}

// The clients alive (UI thread only).
QSet<HttpClient *> &liveClients()
{
    static QSet<HttpClient *> clients;
    return clients;
}

QString badResponseMessage(const HttpResponse &response)
{
    return u"The server answered with status "_s + QString::number(response.statusCode);
}

} // namespace

std::shared_ptr<HttpClient> HttpClient::create(QString baseUrl, HttpTimeouts timeouts, Chain chain,
                                               TimerFactory &timers)
{
    return std::make_shared<HttpClient>(Token{}, std::move(baseUrl), timeouts, std::move(chain), timers);
}

HttpClient::HttpClient(Token, QString baseUrl, HttpTimeouts timeouts, Chain chain, TimerFactory &timers)
    : m_baseUrl(std::move(baseUrl))
    , m_timeouts(timeouts)
    , m_chain(std::move(chain))
    , m_timers(timers)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    // Only our own timers limit a transfer.
    m_network->setTransferTimeout(0);
    static const bool atExit = [] {
        qAddPostRoutine(&HttpClient::endAllNetworkAccess);
        return true;
    }();
    Q_UNUSED(atExit);
    liveClients().insert(this);
}

HttpClient::~HttpClient() { liveClients().remove(this); }

void HttpClient::endAllNetworkAccess()
{
    for (HttpClient *client : std::as_const(liveClients())) {
        if (!client->m_network)
            continue;
        // Aborted, a transfer resumes on the next turn and finds its reply
        // gone with the manager; the manager's end waits for its thread.
        const auto replies = client->m_network->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
        for (QNetworkReply *reply : replies) {
            if (reply->isRunning())
                reply->abort();
        }
        client->m_network.reset();
    }
}

QCoro::Task<HttpResponse> HttpClient::send(RequestOptions options)
{
    const auto keepAlive = shared_from_this();
    // Each phase answers into a local of its own: with GCC 12 a conditional
    // expression that awaits in one branch and moves a CallState in the
    // other corrupts the heap.
    CallState call = co_await prepare(std::move(options));
    if (!call.response && !call.failure) {
        CallState sent = co_await attempt(std::move(call));
        call = std::move(sent);
    }
    if (call.response && !call.resolvedEarly) {
        CallState answered = co_await respond(std::move(call));
        call = std::move(answered);
    }
    if (call.response)
        co_return std::move(*call.response);
    co_return co_await fail(std::move(*call.failure), call.rejected);
}

// The request steps in chain order, with the client's own base address and
// time-outs where the caller left them unset.
QCoro::Task<HttpClient::CallState> HttpClient::prepare(RequestOptions options)
{
    CallState call;
    if (!options.baseUrl)
        options.baseUrl = m_baseUrl;
    if (!options.timeouts)
        options.timeouts = m_timeouts;
    call.options = std::move(options);

    for (const auto &step : m_chain) {
        if (!step->handles(Interceptor::RequestPhase))
            continue;
        std::optional<RequestStep> result;
        std::exception_ptr thrown;
        try {
            result.emplace(co_await step->onRequest(call.options));
        } catch (...) {
            thrown = std::current_exception();
        }
        if (thrown) {
            call.failure.emplace(failureFrom(thrown, call.options));
            break;
        }
        if (result->action() == StepAction::next) {
            call.options = std::move(result->value());
        } else if (result->action() == StepAction::resolve) {
            call.response.emplace(std::move(result->response()));
            call.resolvedEarly = true;
            break;
        } else {
            call.failure.emplace(std::move(result->failure()));
            call.rejected = true;
            break;
        }
    }
    co_return call;
}

// One exchange on the wire; a status outside 200 to 299 is a failure.
QCoro::Task<HttpClient::CallState> HttpClient::attempt(CallState call)
{
    const RequestOptions &options = call.options;
    if (options.isCancelled()) {
        call.failure.emplace(HttpFailureKind::cancelled, options, std::nullopt, u"The request was cancelled"_s);
        co_return call;
    }
    if (!m_network) {
        call.failure.emplace(HttpFailureKind::cancelled, options, std::nullopt, u"The request was cancelled"_s);
        co_return call;
    }
    TransferOutcome outcome = co_await transfer(*m_network, options, m_timers, m_idleKeepAliveS);
    if (outcome.failure)
        call.failure.emplace(std::move(*outcome.failure));
    else if (outcome.response->isSuccess())
        call.response.emplace(std::move(*outcome.response));
    else
        call.failure.emplace(HttpFailureKind::badResponse, options, *outcome.response,
                             badResponseMessage(*outcome.response));
    co_return call;
}

// The response steps in chain order; one of them may still turn the answer
// into a failure.
QCoro::Task<HttpClient::CallState> HttpClient::respond(CallState call)
{
    for (const auto &step : m_chain) {
        if (!step->handles(Interceptor::ResponsePhase))
            continue;
        std::optional<ResponseStep> result;
        std::exception_ptr thrown;
        try {
            result.emplace(co_await step->onResponse(*call.response));
        } catch (...) {
            thrown = std::current_exception();
        }
        if (thrown) {
            call.failure.emplace(failureFrom(thrown, call.response->request));
            call.response.reset();
            break;
        }
        if (result->action() == StepAction::reject) {
            call.failure.emplace(std::move(result->failure()));
            call.response.reset();
            call.rejected = true;
            break;
        }
        call.response = std::move(result->action() == StepAction::next ? result->value() : result->response());
        if (result->action() == StepAction::resolve)
            break;
    }
    co_return call;
}

// The error steps in chain order: the call ends with the answer one of them
// resolves with, or else with the failure as the last step left it.
QCoro::Task<HttpResponse> HttpClient::fail(HttpFailure failure, bool rejected)
{
    for (const auto &step : m_chain) {
        if (!step->handles(Interceptor::ErrorPhase))
            continue;
        if (rejected && failure.kind() != HttpFailureKind::cancelled)
            continue;
        std::optional<ErrorStep> result;
        std::exception_ptr thrown;
        try {
            result.emplace(co_await step->onError(failure, *this));
        } catch (...) {
            thrown = std::current_exception();
        }
        if (thrown) {
            // A broken step is skipped; a failure it threw on purpose goes on.
            try {
                std::rethrow_exception(thrown);
            } catch (const HttpFailure &thrownFailure) {
                failure = thrownFailure;
            } catch (...) {
            }
            rejected = false;
            continue;
        }
        switch (result->action()) {
        case StepAction::next:
            failure = std::move(result->value());
            rejected = false;
            break;
        case StepAction::resolve:
            co_return std::move(result->response());
        case StepAction::reject:
            failure = std::move(result->failure());
            rejected = true;
            break;
        case StepAction::finish:
            throw std::move(result->failure());
        }
    }
    throw std::move(failure);
}

QCoro::Task<HttpResponse> HttpClient::sendWith(QByteArray method, QString path, QJsonValue body,
                                               RequestOptions options)
{
    options.method = std::move(method);
    options.path = std::move(path);
    if (!body.isUndefined())
        options.setJsonBody(body);
    co_return co_await send(std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::get(QString path, RequestOptions options)
{
    return sendWith(QByteArrayLiteral("GET"), std::move(path), QJsonValue(QJsonValue::Undefined), std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, QJsonValue body, RequestOptions options)
{
    return sendWith(QByteArrayLiteral("POST"), std::move(path), std::move(body), std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::put(QString path, QJsonValue body, RequestOptions options)
{
    return sendWith(QByteArrayLiteral("PUT"), std::move(path), std::move(body), std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::patch(QString path, QJsonValue body, RequestOptions options)
{
    return sendWith(QByteArrayLiteral("PATCH"), std::move(path), std::move(body), std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::deleteResource(QString path, QJsonValue body, RequestOptions options)
{
    return sendWith(QByteArrayLiteral("DELETE"), std::move(path), std::move(body), std::move(options));
}

void configureNativeKeepAlive(HttpClient &client) { client.setIdleConnectionTimeout(55); }

} // namespace korvo
