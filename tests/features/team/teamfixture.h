#pragma once
// The team client on a real HTTP client with the retry step, talking to a
// fake backend on loopback; waits run on a virtual clock.

#include "clock/virtualclock.h"
#include "core/network/retryinterceptor.h"
#include "features/team/data/tolvanteamclient.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "http/taskfailure.h"
#include "settle/settle.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace korvo::test {

using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::ScriptedResponse;
using korvo::testing::always;
using korvo::testing::answer;
using korvo::testing::failureOf;
using korvo::testing::settleUntilQuiet;
using korvo::testing::spinUntil;
using korvo::testing::waitUntil;

inline QJsonObject jsonObject(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

class TeamFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        http = HttpClient::create(server.baseUrl().toString(), {15'000, 15'000, 30'000},
                                  {std::make_shared<RetryInterceptor>(clock)}, clock);
        client = std::make_shared<TolvanTeamClient>(http);
    }
    // Requests still out end before the server goes: held answers are sent.
    void TearDown() override
    {
        server.setHoldAnswers(false);
        server.releaseHeld();
        settleUntilQuiet();
    }

    FakeHttpServer server;
    korvo::testing::VirtualClock clock{QDateTime(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC)};
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<TolvanTeamClient> client;
};

} // namespace korvo::test
