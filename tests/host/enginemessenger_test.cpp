// The C boundary: the application's messenger over KorvoHostApi reaching the
// host's handlers and back, with deliveries queued on the event loop.
#include "enginemessenger.h"

#include <korvo/channel/channels.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace korvo::host;
using namespace korvo::channel;

namespace {

// Dispatches what has been posted without starting a loop, so the tests need no waiting. One run
// covers a call and its answer, as the first test checks.
void runEventLoopTasks() { QCoreApplication::sendPostedEvents(); }

} // namespace

TEST(EngineMessenger, MethodCallsCrossTheCBoundary)
{
    EngineMessenger messenger;
    KorvoHostApi api{};
    api.struct_size = sizeof api;
    messenger.FillHostApi(api);
    // The application's side is built from the function table alone, so what it sends has to pass
    // through the C functions.
    HostApiMessenger app(api);

    MethodChannel server(messenger.hostSide(), "korvo/wns");
    server.setCallHandler([](const MethodCall &call, MethodResponder r) {
        if (call.method == "capabilities")
            r.success(stringMap({{"supported", false}}));
        else
            r.notImplemented();
    });

    std::vector<std::optional<MethodResult>> answers;
    MethodChannel client(app, "korvo/wns");
    client.invoke("capabilities", {}, [&](auto a) { answers.push_back(a); });
    client.invoke("CreateChannel", {}, [&](auto a) { answers.push_back(a); });
    // This channel is a temporary and is gone before the event loop runs, yet its answer must
    // still arrive.
    MethodChannel(app, "nobody").invoke("x", {}, [&](auto a) { answers.push_back(a); });
    EXPECT_TRUE(answers.empty()) << "delivered from the event loop";
    runEventLoopTasks();

    // The answers are checked by index, so they must come in the order of the calls.
    ASSERT_EQ(answers.size(), 3u);
    ASSERT_TRUE(answers[0] && answers[0]->ok);
    EXPECT_EQ(answers[0]->value, stringMap({{"supported", false}}));
    // A handler that declines the method and a channel without a handler look the same to the
    // caller: both give an empty result.
    EXPECT_EQ(answers[1], std::nullopt);
    EXPECT_EQ(answers[2], std::nullopt);
}

TEST(EngineMessenger, HostEventsReachTheApplicationsListener)
{
    EngineMessenger messenger;
    KorvoHostApi api{};
    messenger.FillHostApi(api);
    HostApiMessenger app(api);

    std::unique_ptr<EventSink> sink;
    EventChannel server(messenger.hostSide(), "korvo/wns/events");
    server.setStreamHandler(EventChannel::StreamHandler{
        [&](const Value &, std::unique_ptr<EventSink> s) -> std::optional<MethodError> {
            // The sink is moved out of the handler so the test can send an event later. Returning
            // no error accepts the listener.
            sink = std::move(s);
            return std::nullopt;
        },
        {}});

    std::vector<Value> events;
    EventChannel(app, "korvo/wns/events").listen({}, {[&](const Value &e) { events.push_back(e); }, {}, {}});
    // The listen request is itself queued, so the sink exists only after this first run. The event
    // sent through it needs the second run.
    runEventLoopTasks();
    ASSERT_TRUE(sink);
    sink->success(stringMap({{"kind", "activation"}, {"argument", "c=a"}}));
    runEventLoopTasks();
    EXPECT_EQ(events, std::vector<Value>{stringMap({{"kind", "activation"}, {"argument", "c=a"}})});
}

TEST(EngineMessenger, HandlerContextsAreReleasedWhenReplacedOrRemoved)
{
    EngineMessenger messenger;
    KorvoHostApi api{};
    messenger.FillHostApi(api);

    // Static because a lambda must capture nothing to convert to a C function pointer. It is set
    // to zero separately, since a static keeps its value if the test is repeated in one process.
    static int released;
    released = 0;
    const KorvoMessageFn echo = [](void *, const std::uint8_t *data, std::size_t size, KorvoReplyFn reply,
                                   void *replyCtx) { reply(replyCtx, data, size, 1); };
    const KorvoReleaseFn release = [](void *) { ++released; };
    api.set_handler(api.host_ctx, "c", echo, nullptr, release);
    EXPECT_TRUE(messenger.hub().hasAppHandler("c"));

    std::optional<Bytes> reply;
    messenger.hostSide().send("c", Bytes{1, 2}, [&](std::optional<Bytes> r) { reply = r; });
    runEventLoopTasks();
    EXPECT_EQ(reply, Bytes({1, 2}));

    // Setting the same function again still counts as a replacement: the earlier registration is
    // released once, even though its context is null.
    api.set_handler(api.host_ctx, "c", echo, nullptr, release);
    EXPECT_EQ(released, 1);
    // A null function removes the handler. The release that runs is the one stored with the old
    // registration, not the null passed here, so the count goes from 1 to 2.
    api.set_handler(api.host_ctx, "c", nullptr, nullptr, nullptr);
    EXPECT_EQ(released, 2);
    EXPECT_FALSE(messenger.hub().hasAppHandler("c"));
}
