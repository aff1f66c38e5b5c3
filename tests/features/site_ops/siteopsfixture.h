#pragma once
// The commands client on a real HTTP client with the retry step, talking to
// a fake backend on loopback; waits run on a virtual clock.

#include "clock/virtualclock.h"
#include "core/network/retryinterceptor.h"
#include "features/site_ops/data/tolvancommandsclient.h"
#include "features/stepup/data/stepupexception.h"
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
using korvo::testing::spinUntil;

inline QJsonObject jsonObject(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

class SiteOpsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        http = HttpClient::create(server.baseUrl().toString(), {15'000, 15'000, 30'000},
                                  {std::make_shared<RetryInterceptor>(clock)}, clock);
        client = std::make_shared<TolvanCommandsClient>(http);
    }
    // Requests a test left running end before the server and the clock go.
    void TearDown() override { korvo::testing::settleUntilQuiet(); }

    FakeHttpServer server;
    korvo::testing::VirtualClock clock{QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC)};
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<TolvanCommandsClient> client;
};

} // namespace korvo::test
