#pragma once
// The on-call clients on a real HTTP client with the retry step, talking to
// a fake backend on loopback; waits run on a virtual clock.

#include "clock/virtualclock.h"
#include "core/network/retryinterceptor.h"
#include "features/oncall/data/tolvanoncallboardclient.h"
#include "features/oncall/data/tolvanoncallclient.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "http/taskfailure.h"
#include "oncallfixtures.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

namespace korvo::test {

using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::always;
using korvo::testing::answer;
using korvo::testing::failureOf;
using korvo::testing::runTask;
using korvo::testing::settleUntilQuiet;
using korvo::testing::spinUntil;
using korvo::testing::waitUntil;

class OnCallFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        http = HttpClient::create(server.baseUrl().toString(), {15'000, 15'000, 30'000},
                                  {std::make_shared<RetryInterceptor>(clock)}, clock);
        boardClient = std::make_shared<TolvanOnCallBoardClient>(http);
        summaryClient = std::make_shared<TolvanOnCallClient>(http);
    }
    // Requests still out end before the server goes: held answers are sent.
    void TearDown() override
    {
        server.setHoldAnswers(false);
        server.releaseHeld();
        settleUntilQuiet();
    }

    [[nodiscard]] int requestsTo(const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.path == path ? 1 : 0;
        return n;
    }

    FakeHttpServer server;
    korvo::testing::VirtualClock clock{QDateTime(QDate(2024, 6, 2), QTime(8, 0), Qt::UTC)};
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<TolvanOnCallBoardClient> boardClient;
    std::shared_ptr<TolvanOnCallClient> summaryClient;
};

} // namespace korvo::test
