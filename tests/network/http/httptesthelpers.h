#pragma once
// Shared bits of the HTTP tests: running a request to its end while spinning
// the Qt loop (real loopback I/O), recording interceptors, canned answers.

#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"
#include "http/spin.h"
#include "core/network/httpclient.h"
#include "http/fakehttpserver.h"
#include "settle/settle.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <functional>
#include <optional>
#include <variant>

namespace korvo::test {

using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::ScriptedResponse;

using korvo::testing::always;
using korvo::testing::answer;
using korvo::testing::spinUntil;

// Lets work that needs no time (answers on the wire, next turns, timers due
// now) happen: returns once nothing of it is left.
inline void settle()
{
    korvo::testing::settleUntilQuiet();
}

// A call's outcome: the answer, or the failure it threw.
struct Outcome {
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
    [[nodiscard]] bool ok() const { return response.has_value(); }
};

// Starts a call now; its Future settles with the Outcome.
inline Future<Outcome> start(QCoro::Task<HttpResponse> task)
{
    return Future<Outcome>::fromTask([](QCoro::Task<HttpResponse> t) -> QCoro::Task<Outcome> {
        Outcome outcome;
        try {
            outcome.response.emplace(co_await t);
        } catch (const HttpFailure &failure) {
            outcome.failure.emplace(failure);
        }
        co_return outcome;
    }(std::move(task)));
}

// Runs a call to its end (real time only; no virtual time passes).
inline Outcome run(QCoro::Task<HttpResponse> task)
{
    const Future<Outcome> future = start(std::move(task));
    if (!spinUntil([&] { return future.isSettled(); }))
        throw std::runtime_error("the call did not end");
    return future.value();
}

inline QByteArray header(const RecordedRequest &request, const QByteArray &name)
{
    return request.headers.value(name.toLower());
}

// Records which steps of a chain ran, and may act instead of passing on.
class ProbeInterceptor final : public Interceptor {
public:
    using RequestAct = std::function<std::optional<RequestStep>(RequestOptions &)>;
    using ResponseAct = std::function<std::optional<ResponseStep>(HttpResponse &)>;
    using ErrorAct = std::function<std::optional<ErrorStep>(HttpFailure &)>;

    ProbeInterceptor(QString name, QStringList *trail)
        : m_name(std::move(name))
        , m_trail(trail)
    {
    }
    RequestAct onRequestAct;
    ResponseAct onResponseAct;
    ErrorAct onErrorAct;

    QCoro::Task<RequestStep> onRequest(RequestOptions options) override
    {
        m_trail->append(m_name + QStringLiteral(":request"));
        if (onRequestAct) {
            if (auto step = onRequestAct(options))
                co_return std::move(*step);
        }
        co_return RequestStep::next(std::move(options));
    }
    QCoro::Task<ResponseStep> onResponse(HttpResponse response) override
    {
        m_trail->append(m_name + QStringLiteral(":response"));
        if (onResponseAct) {
            if (auto step = onResponseAct(response))
                co_return std::move(*step);
        }
        co_return ResponseStep::next(std::move(response));
    }
    QCoro::Task<ErrorStep> onError(HttpFailure failure, HttpClient &) override
    {
        m_trail->append(m_name + QStringLiteral(":error"));
        if (onErrorAct) {
            if (auto step = onErrorAct(failure))
                co_return std::move(*step);
        }
        co_return ErrorStep::next(std::move(failure));
    }

private:
    QString m_name;
    QStringList *m_trail;
};

} // namespace korvo::test
