#include "core/network/httpclient.h"

#include "core/errors/reporterror.h"
#include "core/network/httptransport.h"

#include <QNetworkAccessManager>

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
}

HttpClient::~HttpClient() = default;

QCoro::Task<HttpResponse> HttpClient::send(RequestOptions options)
{
    const auto keepAlive = shared_from_this();
    if (!options.baseUrl)
        options.baseUrl = m_baseUrl;
    if (!options.timeouts)
        options.timeouts = m_timeouts;

    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
    // After a rejection, later error steps see only cancelled failures.
    bool rejected = false;
    bool resolvedEarly = false;

    for (const auto &step : m_chain) {
        if (!step->handles(Interceptor::RequestPhase))
            continue;
        std::optional<RequestStep> result;
        std::exception_ptr thrown;
        try {
            result.emplace(co_await step->onRequest(options));
        } catch (...) {
            thrown = std::current_exception();
        }
        if (thrown) {
            failure.emplace(failureFrom(thrown, options));
            break;
        }
        if (result->action() == StepAction::next) {
            options = std::move(result->value());
        } else if (result->action() == StepAction::resolve) {
            response.emplace(std::move(result->response()));
            resolvedEarly = true;
            break;
        } else {
            failure.emplace(std::move(result->failure()));
            rejected = true;
            break;
        }
    }

    if (!response && !failure) {
        if (options.isCancelled()) {
            failure.emplace(HttpFailureKind::cancelled, options, std::nullopt, u"The request was cancelled"_s);
        } else {
            TransferOutcome outcome = co_await transfer(*m_network, options, m_timers, m_idleKeepAliveS);
            if (outcome.failure)
                failure.emplace(std::move(*outcome.failure));
            else if (outcome.response->isSuccess())
                response.emplace(std::move(*outcome.response));
            else
                failure.emplace(HttpFailureKind::badResponse, options, *outcome.response,
                                badResponseMessage(*outcome.response));
        }
    }

    if (response && !resolvedEarly) {
        for (const auto &step : m_chain) {
            if (!step->handles(Interceptor::ResponsePhase))
                continue;
            std::optional<ResponseStep> result;
            std::exception_ptr thrown;
            try {
                result.emplace(co_await step->onResponse(*response));
            } catch (...) {
                thrown = std::current_exception();
            }
            if (thrown) {
                failure.emplace(failureFrom(thrown, response->request));
                response.reset();
                break;
            }
            if (result->action() == StepAction::reject) {
                failure.emplace(std::move(result->failure()));
                response.reset();
                rejected = true;
                break;
            }
            response = std::move(result->action() == StepAction::next ? result->value() : result->response());
            if (result->action() == StepAction::resolve)
                break;
        }
    }
    if (response)
        co_return std::move(*response);

    for (const auto &step : m_chain) {
        if (!step->handles(Interceptor::ErrorPhase))
            continue;
        if (rejected && failure->kind() != HttpFailureKind::cancelled)
            continue;
        std::optional<ErrorStep> result;
        std::exception_ptr thrown;
        try {
            result.emplace(co_await step->onError(*failure, *this));
        } catch (...) {
            thrown = std::current_exception();
        }
        if (thrown) {
            // A broken step is skipped; a failure it threw on purpose goes on.
            try {
                std::rethrow_exception(thrown);
            } catch (const HttpFailure &thrownFailure) {
                failure.emplace(thrownFailure);
            } catch (...) {
            }
            rejected = false;
            continue;
        }
        switch (result->action()) {
        case StepAction::next:
            failure.emplace(std::move(result->value()));
            rejected = false;
            break;
        case StepAction::resolve:
            co_return std::move(result->response());
        case StepAction::reject:
            failure.emplace(std::move(result->failure()));
            rejected = true;
            break;
        }
    }
    throw std::move(*failure);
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
