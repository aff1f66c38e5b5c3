// The once rule of a channel request under ThreadSanitizer: the completion
// and the time-out race on two threads, and exactly one outcome reaches the
// callback, whichever wins.
#include "../hostfakes.h"
#include "../fakeprocess.h"
#include "pushmodule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace korvo::host;
using namespace korvo::host::testing;
using korvo::win::ChannelOutcome;
using korvo::win::PushModule;

TEST(ChannelOnceRule, CompletionAndTimeOutRaceToOneOutcome)
{
    FakePushPlatform platform;
    FakeIdentity identity;
    FakeElevation elevation;
    FakeTimer timer;
    PushModule module(platform, identity, elevation, timer, QStringLiteral("6f1c2a3b-0d4e-4f5a-8b6c-7d8e9fa0b1c2"));
    module.Initialize({});

    constexpr int kRounds = 500;
    int uris = 0;
    int timeouts = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> calls{0};
        ChannelOutcome outcome;
        module.CreateChannel([&](ChannelOutcome o) {
            outcome = std::move(o); // only the winner writes
            calls.fetch_add(1);
        });
        auto request = platform.requests.back();
        request->result = {2, QStringLiteral("http://127.0.0.1:1/wns/t"), kSOk};
        auto fire = std::move(timer.timers.back().handler);
        timer.timers.pop_back();

        std::atomic<bool> go{false};
        std::thread completion([&] {
            while (!go.load()) {
            }
            request->finish(AsyncStatus::Completed);
        });
        std::thread timeout([&] {
            while (!go.load()) {
            }
            fire();
        });
        go.store(true);
        completion.join();
        timeout.join();

        ASSERT_EQ(calls.load(), 1) << "round " << round;
        if (outcome.code.empty()) {
            EXPECT_EQ(outcome.uri, "http://127.0.0.1:1/wns/t");
            ++uris;
        } else {
            EXPECT_EQ(outcome.code, "timeout");
            EXPECT_EQ(outcome.message, "no WNS channel within 300 s");
            ++timeouts;
        }
    }
    EXPECT_EQ(uris + timeouts, kRounds);
}
