// The event channel's queues and listeners, and the host's log line.
#include "eventchannel.h"
#include "hosttesting.h"
#include "pushlog.h"

#include <gtest/gtest.h>

using namespace korvo::host;
using namespace korvo::host::testing;
using korvo::channel::Value;
using namespace Qt::StringLiterals;

namespace {

// The application's end of the event channel over a direct hub.
class EventChannelTest : public ::testing::Test {
protected:
    // The queues are reached through free functions and outlast a fixture, so what an earlier test
    // left is cleared before the handlers are connected.
    void SetUp() override
    {
        ResetEventChannel();
        while (TakeOldestActivation()) {
        }
        m_server.setStreamHandler(korvo::channel::EventChannel::StreamHandler{&OnEventsListen, &OnEventsCancel});
    }
    // Runs before the fixture's members are destroyed, so the host lets go of its sink while the
    // hub is still there.
    void TearDown() override
    {
        ReleaseEventSink();
        ResetEventChannel();
    }
    void listen()
    {
        m_client.listen({}, {[this](const Value &e) { received.push_back(e); }, {}, {}});
    }
    void cancel() { m_client.cancel(); }

    std::vector<Value> received;

private:
    // Declared before the two channels because they are built from its sides. Members are
    // destroyed in reverse order, so the hub also outlives them.
    korvo::channel::ChannelHub m_hub;
    korvo::channel::EventChannel m_server{m_hub.hostSide(), "korvo/wns/events"};
    korvo::channel::EventChannel m_client{m_hub.appSide(), "korvo/wns/events"};
};

Value log(const char *level, const std::string &text)
{
    return korvo::channel::stringMap({{"kind", "log"}, {"level", level}, {"message", text}});
}

Value activation(const char *argument)
{
    return korvo::channel::stringMap({{"kind", "activation"}, {"argument", argument}});
}

Value push(const char *payload) { return korvo::channel::stringMap({{"kind", "push"}, {"payload", payload}}); }

} // namespace

TEST_F(EventChannelTest, KeepsTheNewest256EventsThenActivations)
{
    for (int i = 0; i < 300; ++i)
        PushLog(Info, "line " + std::to_string(i));
    DeliverActivation(u"c=acme;a=1"_s);
    RunUiTasks();
    listen();

    // 300 lines plus the activation's own log line: the newest 256 remain.
    ASSERT_EQ(received.size(), 257u);
    EXPECT_EQ(received.front(), log("info", "line 45"));
    EXPECT_EQ(received[254], log("info", "line 299"));
    EXPECT_EQ(received[255], log("info", "activation: c=acme;a=1"));
    EXPECT_EQ(received[256], activation("c=acme;a=1"));
}

// Arrival order holds only within each queue. The activation "first" came before the push but is
// received after the line "late", while its log line keeps its early place.
TEST_F(EventChannelTest, InterleavedArrivalsComeEventsFirstThenActivations)
{
    DeliverActivation(u"first"_s);
    RelayForegroundPush("{\"n\":1}");
    DeliverActivation(u"second"_s);
    PushLog(Warn, "late");
    RunUiTasks();
    listen();

    const std::vector<Value> expected = {
        log("info", "activation: first"), log("info", "PUSH RECEIVED (foreground): {\"n\":1}"), push("{\"n\":1}"),
        log("info", "activation: second"), log("warn", "late"), activation("first"), activation("second"),
    };
    EXPECT_EQ(received, expected);
}

TEST_F(EventChannelTest, WhileListeningEventsGoOutAtOnce)
{
    listen();
    DeliverActivation(u"now"_s);
    RunUiTasks();
    EXPECT_EQ(received, (std::vector<Value>{log("info", "activation: now"), activation("now")}));
    // An activation sent to a listener must not stay queued as well, or it would be handled twice.
    EXPECT_EQ(TakeOldestActivation(), std::nullopt);
}

TEST_F(EventChannelTest, TakingTheOldestActivationLeavesTheRestForTheListener)
{
    DeliverActivation(u"one"_s);
    DeliverActivation(u"two"_s);
    RunUiTasks();
    EXPECT_EQ(TakeOldestActivation(), "one");
    listen();
    // Only the last event is compared, because the log lines of both activations are received
    // before it.
    EXPECT_EQ(received.back(), activation("two"));
    EXPECT_EQ(TakeOldestActivation(), std::nullopt);
}

TEST_F(EventChannelTest, CancelKeepsQueuingForTheNextListener)
{
    listen();
    cancel();
    PushLog(Info, "after cancel");
    RunUiTasks();
    EXPECT_TRUE(received.empty());
    listen();
    // The line is received exactly once, and only by the listener that came after it was logged.
    EXPECT_EQ(received, std::vector<Value>{log("info", "after cancel")});
}

TEST(PushLogLine, LevelNamesAndPrefix)
{
    EXPECT_EQ(FormatPushLogLine(Warn, "Unregister() threw"), "[push] warn: Unregister() threw\n");
    EXPECT_EQ(FormatPushLogLine(Error, "x"), "[push] error: x\n");
    // A level outside the known range, above or below, is written as info instead of being
    // refused.
    EXPECT_EQ(FormatPushLogLine(7, "odd"), "[push] info: odd\n");
    EXPECT_EQ(FormatPushLogLine(-1, "odd"), "[push] info: odd\n");
}

TEST(PushLogLine, StderrLineAndEventCarryTheSameText)
{
    // This test has no fixture, so it clears the queue itself. Otherwise events from earlier tests
    // would appear in the exact comparison below.
    ResetEventChannel();
    ::testing::internal::CaptureStderr();
    PushLog(7, "level seven");
    PushLog(Warn, "careful");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[push] info: level seven\n[push] warn: careful\n");
    EXPECT_EQ(TakeQueuedEvents(), (std::vector<Value>{log("info", "level seven"), log("warn", "careful")}));
}

TEST(PushLogLine, LongPayloadsAreCutAtACharacterBoundary)
{
    EXPECT_EQ(LoggedPayload("{\"alertId\":7}"), "{\"alertId\":7}");
    // A payload of exactly the limit is kept whole, without the size note.
    const std::string exact(kLoggedPayloadBytes, 'x');
    EXPECT_EQ(LoggedPayload(exact), exact);
    // A two-byte character straddling the limit is left out whole.
    const std::string straddling = std::string(kLoggedPayloadBytes - 1, 'x') + "\xC3\xA9" + "tail";
    // The character would end one byte past the limit, so the cut falls one byte before it. The
    // note gives the full size, here the limit plus 5: limit - 1, then 2 for the character and 4
    // for "tail".
    EXPECT_EQ(LoggedPayload(straddling),
              std::string(kLoggedPayloadBytes - 1, 'x') + " ... (" + std::to_string(straddling.size()) + " bytes)");

    ResetEventChannel();
    RelayForegroundPush(std::string(4096, 'p'));
    const auto events = TakeQueuedEvents();
    // The log line comes first and the push second. The size is asserted because both are then
    // read by index.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(*events[0].find("message"),
              Value("PUSH RECEIVED (foreground): " + std::string(kLoggedPayloadBytes, 'p') + " ... (4096 bytes)"));
    EXPECT_EQ(*events[1].find("payload"), Value(std::string(4096, 'p'))) << "the application gets it whole";
}
