#pragma once
// A step-up client on a real HTTP client with the retry step, talking to a
// fake backend on loopback; pauses run on a virtual clock.

#include "clock/virtualclock.h"
#include "core/network/retryinterceptor.h"
#include "features/stepup/data/stepupclient.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "http/taskfailure.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

namespace korvo::test {

using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::ScriptedResponse;
using korvo::testing::always;
using korvo::testing::answer;
using korvo::testing::failureOf;
using korvo::testing::spinUntil;
using korvo::testing::waitUntil;

// Until the loopback answers are in and no queued work is left.
inline void settle() { (void)korvo::testing::settleUntilQuiet(); }

class StepUpFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        http = HttpClient::create(server.baseUrl().toString(), {15'000, 15'000, 30'000},
                                  {std::make_shared<RetryInterceptor>(clock)}, clock);
        client = std::make_shared<TolvanStepUpClient>(http);
    }
    // Requests still out end before the server and the clock go.
    void TearDown() override
    {
        server.setHoldAnswers(false);
        server.releaseHeld();
        settle();
    }

    FakeHttpServer server;
    korvo::testing::VirtualClock clock;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<TolvanStepUpClient> client;
};

} // namespace korvo::test
