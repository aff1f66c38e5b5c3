// What the interceptor chain costs per request, next to the loopback round
// trip itself: a bare client, the backend client's full chain, and the full
// chain with the network cut out (a last step answers at once).
#include "auth/fakeauthtokencontroller.h"
#include "core/kernel/clockprovider.h"
#include "core/log/applog.h"
#include "core/network/clients/jwtinterceptor.h"
#include "core/network/deviceidinterceptor.h"
#include "core/network/httpclient.h"
#include "core/network/leanloghttplogger.h"
#include "core/network/retryinterceptor.h"
#include "features/admin/data/actingasinterceptor.h"
#include "features/beta_access/data/betaaccessinterceptor.h"
#include "features/field_report/state/failurelog.h"
#include "http/fakehttpserver.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroTask>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Times one GET through three client setups: without interceptors, with the session chain over
// loopback, and with that chain ended by an interceptor that answers by itself. main starts the
// fake server and sets g_server before it runs the benchmarks, because each one reads its base URL
// through that pointer. runRequests holds the timed loop they share, and clients and chains are
// built before it, so their setup is not timed.
korvo::testing::FakeHttpServer *g_server = nullptr;
const TimeServices g_time = systemTimeServices();

// Answers every request itself, so nothing goes on the wire.
class AnswerAtOnce final : public Interceptor {
public:
    AnswerAtOnce()
        : Interceptor(RequestPhase)
    {
    }
    QCoro::Task<RequestStep> onRequest(RequestOptions options) override
    {
        HttpResponse response;
        response.statusCode = 200;
        // The response carries the request it answers. The options are moved, so they can't be
        // read after this line.
        response.request = std::move(options);
        co_return RequestStep::resolve(std::move(response));
    }
};

HttpClient::Chain sessionChain()
{
    auto session = std::make_shared<korvo::testing::FakeAuthTokenController>(u"token"_s);
    // The replay client gets an empty chain, so what JwtInterceptor sends through it does not pass
    // these interceptors again.
    auto replay = HttpClient::create(QString(), {10'000, std::nullopt, 10'000}, {}, *g_time.timers);
    // The callbacks are stubs: no acting-as value, and a device id that is returned without
    // suspending. What remains is mostly the interceptors' own work.
    return {std::make_shared<JwtInterceptor>(session, replay, *g_time.timers),
            actingAsInterceptor([] { return std::optional<ActingAs>(); }, [] {}),
            std::make_shared<BetaAccessInterceptor>([](const BetaAccessDenial &) {}),
            deviceIdInterceptor([]() -> QCoro::Task<QString> { co_return u"0123456789abcdef0123456789abcdef"_s; }),
            appChannelInterceptor(u"beta"_s),
            std::make_shared<RetryInterceptor>(*g_time.timers),
            std::make_shared<LeanLogHttpLogger>(std::make_shared<AppLog>()),
            failureLogInterceptor(std::make_shared<FailureLog>(*g_time.clock))};
}

void runRequests(benchmark::State &state, const std::shared_ptr<HttpClient> &client)
{
    for (auto _ : state) {
        // waitFor runs an event loop until the task is done, so requests go one at a time and the
        // loop's cost is part of the figure.
        HttpResponse response = QCoro::waitFor(client->get(u"/me/devices"_s));
        benchmark::DoNotOptimize(response.statusCode);
    }
}

void BM_BareClientLoopback(benchmark::State &state)
{
    runRequests(state, HttpClient::create(g_server->baseUrl().toString(), {15'000, 15'000, 30'000}, {}, *g_time.timers));
}
BENCHMARK(BM_BareClientLoopback)->Unit(benchmark::kMicrosecond);

void BM_SessionChainLoopback(benchmark::State &state)
{
    runRequests(state, HttpClient::create(g_server->baseUrl().toString(), {15'000, 15'000, 30'000}, sessionChain(), *g_time.timers));
}
BENCHMARK(BM_SessionChainLoopback)->Unit(benchmark::kMicrosecond);

void BM_SessionChainWithoutNetwork(benchmark::State &state)
{
    HttpClient::Chain chain = sessionChain();
    // Appended last, so the session interceptors come before the step that answers.
    chain.append(std::make_shared<AnswerAtOnce>());
    runRequests(state, HttpClient::create(g_server->baseUrl().toString(), {15'000, 15'000, 30'000}, chain, *g_time.timers));
}
BENCHMARK(BM_SessionChainWithoutNetwork)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Created first, because the server and waitFor need a Qt application for their events.
    QCoreApplication app(argc, argv);
    korvo::testing::FakeHttpServer server;
    if (!server.listen())
        return 1;
    server.setFallback([](const korvo::testing::RecordedRequest &) {
        korvo::testing::ScriptedResponse response;
        response.body = R"({"devices":[{"id":"a","label":"Desk"}]})";
        return response;
    });
    // The pointer stays valid for every benchmark, as they all finish before main returns and
    // destroys the server.
    g_server = &server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
