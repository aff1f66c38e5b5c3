#pragma once
// Whether a client's calls carry the no-retry switch, seen from the wire: a
// loopback server that answers every request 503, and an HTTP client whose
// retry step sends a failed request once more straight away (a pause of 0 on
// the virtual clock). A request the server sees twice was retried; once, it
// went with the switch set. Only what the server sees counts: the call's own
// failure is expected and dropped.
//
// Links: korvo_network, korvo_testing_http, korvo_testing_clock.

#include "clock/virtualclock.h"
#include "core/kernel/future.h"
#include "core/network/httpclient.h"
#include "core/network/retryinterceptor.h"
#include "http/fakehttpserver.h"
#include "settle/settle.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace korvo::testing {

// One call of a client and the request it starts with.
struct RetrySwitchRow {
    const char *call;
    QByteArray request; // "METHOD raw-path"
    bool sentOnce;      // the no-retry switch is set
};

// The request a row names, once when it carries the switch, else twice.
[[nodiscard]] inline QByteArrayList expectedSends(const RetrySwitchRow &row)
{
    return row.sentOnce ? QByteArrayList{row.request} : QByteArrayList{row.request, row.request};
}

// A row and the call that makes its request.
struct RetrySwitchCall {
    RetrySwitchRow row;
    std::function<QCoro::Task<>()> run;
};

class RetryProbe {
public:
    RetryProbe()
    {
        m_listening = server.listen();
        server.setFallback(always(503, R"({"detail":"busy"})"));
        http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000},
                                  {std::make_shared<RetryInterceptor>(clock, QList<qint64>{0})}, clock);
    }
    RetryProbe(const RetryProbe &) = delete;
    RetryProbe &operator=(const RetryProbe &) = delete;
    ~RetryProbe() { settleUntilQuiet(); }

    [[nodiscard]] bool listening() const { return m_listening; }

    // Runs `call` to its end and answers the requests it sent.
    [[nodiscard]] QByteArrayList sent(const std::function<QCoro::Task<>()> &call)
    {
        server.clearRequests();
        const Future<void> done = Future<void>::fromTask(call());
        waitUntil([&] { return done.isSettled(); }, QStringLiteral("the probed call"));
        settleUntilQuiet();
        return seen();
    }

    // Runs each call and checks that the server saw its request as the row says.
    void expect(const QList<RetrySwitchCall> &calls)
    {
        for (const RetrySwitchCall &call : calls) {
            SCOPED_TRACE(call.row.call);
            EXPECT_EQ(sent(call.run), expectedSends(call.row));
        }
    }

    // The requests the server has seen, "METHOD raw-path" each, in the order
    // they came.
    [[nodiscard]] QByteArrayList seen() const
    {
        QByteArrayList lines;
        for (const RecordedRequest &request : server.requests())
            lines.append(request.method + ' ' + request.rawPath);
        return lines;
    }

    FakeHttpServer server;
    VirtualClock clock;
    std::shared_ptr<HttpClient> http;

private:
    bool m_listening = false;
};

// A call's coroutine whose result the probe does not need.
template<typename T>
QCoro::Task<> dropResult(QCoro::Task<T> task)
{
    (void)co_await std::move(task);
}

template<typename T>
QCoro::Task<> dropResult(Future<T> future)
{
    (void)co_await future;
}

} // namespace korvo::testing
