// Channel hub delivery, method channels and event channels, end to end over
// a ChannelHub.
#include <korvo/channel/channels.h>

#include <gtest/gtest.h>

#include <deque>

using namespace korvo::channel;

namespace {

// A hub whose deliveries wait until the test runs them.
struct QueuedHub {
    // The hub's post function appends to this queue, so tasks has to be declared before hub:
    // members are destroyed in reverse order, and the queue then outlives the hub that posts into
    // it.
    std::deque<std::function<void()>> tasks;
    // The lambda captures this, so a QueuedHub must stay where it was built; a copied or moved hub
    // would still post into the first object's queue.
    ChannelHub hub{[this](std::function<void()> t) { tasks.push_back(std::move(t)); }};
    void runAll()
    {
        // The queue is tested again after each task, so work posted by a running task, such as the
        // reply to a message, is run by the same call.
        while (!tasks.empty()) {
            auto t = std::move(tasks.front());
            tasks.pop_front();
            t();
        }
    }
};

} // namespace

TEST(ChannelHub, DeliversToThePeerAndReportsMissingHandlers)
{
    QueuedHub q;
    std::vector<std::string> seen;
    // The handler keeps seen by reference, and seen records which payloads arrive here, so a
    // message delivered to the wrong side would show up as an extra entry.
    q.hub.hostSide().setHandler("c", [&](Bytes m, BinaryMessenger::Reply reply) {
        seen.emplace_back(m.begin(), m.end());
        reply(Bytes{'o', 'k'});
    });
    EXPECT_TRUE(q.hub.hasHostHandler("c"));
    EXPECT_FALSE(q.hub.hasAppHandler("c"));

    std::vector<std::optional<Bytes>> replies;
    q.hub.appSide().send("c", Bytes{'h', 'i'}, [&](std::optional<Bytes> r) { replies.push_back(r); });
    q.hub.appSide().send("none", Bytes{'x'}, [&](std::optional<Bytes> r) { replies.push_back(r); });
    // The host's own send does not reach its own handler.
    q.hub.hostSide().send("c", Bytes{'y'}, [&](std::optional<Bytes> r) { replies.push_back(r); });
    EXPECT_TRUE(replies.empty()) << "delivery waits for the post";
    q.runAll();

    // The replies come back in the order of the sends. A nullopt means that no handler was found,
    // which differs from a reply of zero bytes.
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], Bytes({'o', 'k'}));
    EXPECT_EQ(replies[1], std::nullopt);
    EXPECT_EQ(replies[2], std::nullopt);
    EXPECT_EQ(seen, std::vector<std::string>{"hi"});

    // Setting an empty function removes the handler, so the next send is answered like one to an
    // unknown channel.
    q.hub.hostSide().setHandler("c", {});
    q.hub.appSide().send("c", Bytes{}, [&](std::optional<Bytes> r) { replies.push_back(r); });
    q.runAll();
    EXPECT_EQ(replies.back(), std::nullopt);
}

TEST(MethodChannel, AnswersSuccessErrorOrNotImplementedOnce)
{
    // This hub gets no post function, and the results are checked with no queue to run, so
    // delivery and reply must both be finished when invoke returns.
    ChannelHub hub;
    MethodChannel server(hub.hostSide(), "korvo/wns");
    server.setCallHandler([](const MethodCall &call, MethodResponder r) {
        if (call.method == "echo") {
            r.success(call.arguments);
            r.error("late", "ignored"); // a second answer is dropped
        } else if (call.method == "fail") {
            r.error("code", "message", Value(1));
        } else {
            r.notImplemented();
        }
    });
    MethodChannel client(hub.appSide(), "korvo/wns");

    // The outer optional tells whether the method was answered at all; ok inside it then separates
    // success from error.
    std::vector<std::optional<MethodResult>> results;
    const auto collect = [&](std::optional<MethodResult> r) { results.push_back(std::move(r)); };
    client.invoke("echo", stringMap({{"a", 1}}), collect);
    client.invoke("fail", {}, collect);
    // The handler compares names exactly, so "Echo" misses the "echo" branch and ends in
    // notImplemented.
    client.invoke("Echo", {}, collect);
    // Nobody handles "other", and the caller sees the same nullopt as for a method that is not
    // implemented.
    MethodChannel(hub.appSide(), "other").invoke("echo", {}, collect);

    ASSERT_EQ(results.size(), 4u);
    ASSERT_TRUE(results[0] && results[0]->ok);
    EXPECT_EQ(results[0]->value, stringMap({{"a", 1}}));
    ASSERT_TRUE(results[1] && !results[1]->ok);
    EXPECT_EQ(results[1]->error.code, "code");
    EXPECT_EQ(results[1]->error.message, "message");
    EXPECT_EQ(results[1]->error.details, Value(1));
    EXPECT_EQ(results[2], std::nullopt);
    EXPECT_EQ(results[3], std::nullopt);

    // Bytes that are not a method call get the not-implemented answer.
    std::optional<Bytes> raw;
    hub.appSide().send("korvo/wns", Bytes{0xFF}, [&](std::optional<Bytes> r) { raw = r; });
    // On the raw messenger the two cases differ: not implemented is a reply with zero bytes, a
    // missing handler is nullopt.
    ASSERT_TRUE(raw.has_value());
    EXPECT_TRUE(raw->empty());
}

TEST(EventChannel, ListenDeliversUntilCancel)
{
    QueuedHub q;
    std::unique_ptr<EventSink> sink;
    int cancels = 0;
    EventChannel server(q.hub.hostSide(), "korvo/wns/events");
    server.setStreamHandler(EventChannel::StreamHandler{
        [&](const Value &args, std::unique_ptr<EventSink> s) -> std::optional<MethodError> {
            // Returning here destroys the unused sink s, and the returned error becomes the answer
            // to the listen.
            if (args == Value("refuse"))
                return MethodError{"no", "refused", {}};
            sink = std::move(s);
            return std::nullopt;
        },
        [&](const Value &) -> std::optional<MethodError> {
            ++cancels;
            sink.reset();
            return std::nullopt;
        }});

    std::vector<Value> events;
    std::vector<std::string> errors;
    int done = 0;
    EventChannel client(q.hub.appSide(), "korvo/wns/events");
    std::optional<MethodResult> listenAnswer;
    client.listen({},
                  {[&](const Value &e) { events.push_back(e); },
                   [&](const MethodError &e) { errors.push_back(e.code); }, [&] { ++done; }},
                  [&](std::optional<MethodResult> r) { listenAnswer = r; });
    // The listen request and its answer both wait in the queue, so the sink exists only after this
    // run.
    q.runAll();
    ASSERT_TRUE(sink);
    ASSERT_TRUE(listenAnswer && listenAnswer->ok);

    sink->success(stringMap({{"kind", "log"}}));
    sink->error("e", "m");
    sink->endOfStream();
    q.runAll();
    EXPECT_EQ(events, std::vector<Value>{stringMap({{"kind", "log"}})});
    EXPECT_EQ(errors, std::vector<std::string>{"e"});
    EXPECT_EQ(done, 1);

    // The cancel still reaches the server after the end of the stream, and the client drops its
    // own handler for the channel.
    client.cancel();
    q.runAll();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(q.hub.hasAppHandler("korvo/wns/events"));

    // A refused listen answers the error.
    client.listen(Value("refuse"), {}, [&](std::optional<MethodResult> r) { listenAnswer = r; });
    q.runAll();
    // listenAnswer still held the first listen's success, so a failure here can only come from the
    // new answer.
    ASSERT_TRUE(listenAnswer && !listenAnswer->ok);
    EXPECT_EQ(listenAnswer->error.code, "no");

    // Methods other than listen and cancel are not implemented.
    std::optional<MethodResult> other = MethodResult::success();
    // other starts as a success so that nullopt proves a reply came. The temporary channel is gone
    // before runAll delivers, so the reply must not depend on it.
    MethodChannel(q.hub.appSide(), "korvo/wns/events").invoke("pause", {}, [&](auto r) { other = r; });
    q.runAll();
    EXPECT_EQ(other, std::nullopt);
}
