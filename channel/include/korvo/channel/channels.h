/*
 * Wraps a messenger and a channel name into method calls and event streams. An outgoing call is
 * encoded and sent, and its reply bytes are decoded into a MethodResult; an incoming one is
 * decoded and handed to a handler with a responder that passes on at most one answer. A stream
 * uses the same channel name in both directions: "listen" and "cancel" go one way as method calls,
 * events come back as envelopes. Channels and sinks hold the messenger by reference, so it must
 * outlive them.
 */
#pragma once
// Method and event channels over a BinaryMessenger, with the standard method
// codec. A method call answers once: success, error, or not implemented (an
// empty reply, which the caller sees as a missing method). An event channel is
// driven by "listen" and "cancel" calls from the listening side; events travel
// back as success or error envelopes, and an empty message ends the stream.

#include "korvo/channel/messenger.h"

#include <memory>

namespace korvo::channel {

// The caller's view of an answer: a result, or nothing when the method is missing.
using MethodReply = std::function<void(std::optional<MethodResult>)>;

// One-shot answer object of an incoming call; copies share the once-flag.
class MethodResponder {
public:
    explicit MethodResponder(BinaryMessenger::Reply reply)
        : m_state(std::make_shared<State>(State{std::move(reply), false}))
    {
    }
    void success(Value v = {}) { answer(encodeSuccessEnvelope(v)); }
    void error(std::string code, std::string message, Value details = {})
    {
        answer(encodeErrorEnvelope({std::move(code), std::move(message), std::move(details)}));
    }
    void notImplemented() { answer(Bytes()); }
    [[nodiscard]] bool answered() const { return m_state->done; }

private:
    void answer(Bytes bytes)
    {
        // Further answers are dropped silently, whichever copy of the responder they come from.
        if (m_state->done)
            return;
        // Set before the reply runs, so a reply that leads back into this responder cannot answer
        // a second time.
        m_state->done = true;
        if (m_state->reply)
            m_state->reply(std::move(bytes));
    }
    struct State {
        BinaryMessenger::Reply reply;
        bool done;
    };
    std::shared_ptr<State> m_state;
};

class MethodChannel {
public:
    using CallHandler = std::function<void(const MethodCall &call, MethodResponder responder)>;

    MethodChannel(BinaryMessenger &messenger, std::string name) : m_messenger(messenger), m_name(std::move(name)) {}

    [[nodiscard]] const std::string &name() const { return m_name; }

    void invoke(const std::string &method, const Value &arguments, MethodReply reply) const
    {
        m_messenger.send(m_name, encodeMethodCall({method, arguments}),
                         [reply = std::move(reply)](std::optional<Bytes> bytes) {
                             if (!reply)
                                 return;
                             // No handler (nullopt) and notImplemented() (empty bytes) both reach
                             // the caller as nullopt. A success with a null value is the two bytes
                             // 0, 0, so it is not mistaken for a missing method.
                             if (!bytes || bytes->empty()) {
                                 reply(std::nullopt);
                                 return;
                             }
                             try {
                                 reply(decodeEnvelope(bytes->data(), bytes->size()));
                             } catch (const DecodeError &e) {
                                 // A malformed answer becomes an ordinary failure with the code
                                 // "decode", so the caller still hears back.
                                 reply(MethodResult::failure("decode", e.what()));
                             }
                         });
    }

    void setCallHandler(CallHandler handler)
    {
        // An empty handler must not get into the lambda below, where calling it would throw
        // std::bad_function_call; it unregisters the channel instead.
        if (!handler) {
            m_messenger.setHandler(m_name, {});
            return;
        }
        m_messenger.setHandler(m_name, [handler = std::move(handler)](Bytes message, BinaryMessenger::Reply reply) {
            MethodResponder responder(std::move(reply));
            MethodCall call;
            try {
                call = decodeMethodCall(message.data(), message.size());
            } catch (const DecodeError &) {
                // The caller cannot tell a malformed call from an unknown method: both are
                // answered with empty bytes.
                responder.notImplemented();
                return;
            }
            // The handler gets its own copy of the responder and may keep it to answer later. The
            // call is a reference to a local, so whatever is needed after returning must be
            // copied.
            handler(call, responder);
        });
    }

private:
    BinaryMessenger &m_messenger;
    std::string m_name;
};

// The serving side's sink of one listener.
class EventSink {
public:
    EventSink(BinaryMessenger &messenger, std::string channel) : m_messenger(messenger), m_channel(std::move(channel)) {}
    // The reply is left empty, so the serving side does not learn whether anyone received the
    // event.
    void success(const Value &event) { m_messenger.send(m_channel, encodeSuccessEnvelope(event), {}); }
    void error(const std::string &code, const std::string &message, const Value &details = {})
    {
        m_messenger.send(m_channel, encodeErrorEnvelope({code, message, details}), {});
    }
    void endOfStream() { m_messenger.send(m_channel, Bytes(), {}); }

private:
    BinaryMessenger &m_messenger;
    std::string m_channel;
};

class EventChannel {
public:
    // Serving side. A handler answers nothing for success, or an error.
    struct StreamHandler {
        // The handler owns the sink and can keep it to send events after returning. onCancel is
        // not given the sink, so a handler that stored it must let go of it there itself.
        std::function<std::optional<MethodError>(const Value &arguments, std::unique_ptr<EventSink> sink)> onListen;
        std::function<std::optional<MethodError>(const Value &arguments)> onCancel;
    };
    // Listening side.
    struct Listener {
        std::function<void(const Value &event)> onEvent;
        std::function<void(const MethodError &error)> onError;
        std::function<void()> onDone;
    };

    EventChannel(BinaryMessenger &messenger, std::string name) : m_messenger(messenger), m_name(std::move(name)) {}

    [[nodiscard]] const std::string &name() const { return m_name; }

    void setStreamHandler(std::optional<StreamHandler> handler)
    {
        if (!handler) {
            m_messenger.setHandler(m_name, {});
            return;
        }
        auto h = std::make_shared<StreamHandler>(std::move(*handler));
        // The lambda captures the messenger pointer and a copy of the name rather than this, so
        // the handler keeps working after the EventChannel object is gone.
        BinaryMessenger *messenger = &m_messenger;
        std::string name = m_name;
        m_messenger.setHandler(m_name, [h, messenger, name](Bytes message, BinaryMessenger::Reply reply) {
            MethodResponder responder(std::move(reply));
            MethodCall call;
            try {
                call = decodeMethodCall(message.data(), message.size());
            } catch (const DecodeError &) {
                responder.notImplemented();
                return;
            }
            std::optional<MethodError> err;
            // A callback that is not set leaves err empty, so the request is answered with
            // success. Events sent from inside onListen go out before the answer to "listen".
            if (call.method == "listen") {
                if (h->onListen)
                    err = h->onListen(call.arguments, std::make_unique<EventSink>(*messenger, name));
            } else if (call.method == "cancel") {
                if (h->onCancel)
                    err = h->onCancel(call.arguments);
            } else {
                responder.notImplemented();
                return;
            }
            if (err)
                responder.error(err->code, err->message, err->details);
            else
                responder.success();
        });
    }

    // Starts listening: installs the event handler, then asks the serving side
    // to listen. `done` receives the answer to the listen call.
    void listen(const Value &arguments, Listener listener, MethodReply done = {})
    {
        auto l = std::make_shared<Listener>(std::move(listener));
        // Installed before "listen" is sent, because the serving side may emit events while it is
        // still handling that call.
        m_messenger.setHandler(m_name, [l](Bytes message, BinaryMessenger::Reply reply) {
            // Each event is acknowledged with empty bytes before the listener's callbacks run.
            if (reply)
                reply(Bytes());
            // The end of the stream only notifies the listener; the handler stays installed until
            // cancel() or another setHandler call on this name.
            if (message.empty()) {
                if (l->onDone)
                    l->onDone();
                return;
            }
            try {
                MethodResult r = decodeEnvelope(message.data(), message.size());
                if (r.ok) {
                    if (l->onEvent)
                        l->onEvent(r.value);
                } else if (l->onError) {
                    l->onError(r.error);
                }
            } catch (const DecodeError &e) {
                if (l->onError)
                    l->onError({"decode", e.what(), {}});
            }
        });
        // The temporary channel may die before the answer arrives, since invoke's callback
        // captures only the reply and not the channel.
        MethodChannel(m_messenger, m_name).invoke("listen", arguments, std::move(done));
    }

    void cancel(const Value &arguments = {}, MethodReply done = {})
    {
        // Removed before "cancel" is sent, so events that arrive while the serving side is still
        // stopping no longer reach the listener.
        m_messenger.setHandler(m_name, {});
        MethodChannel(m_messenger, m_name).invoke("cancel", arguments, std::move(done));
    }

private:
    BinaryMessenger &m_messenger;
    std::string m_name;
};

} // namespace korvo::channel
