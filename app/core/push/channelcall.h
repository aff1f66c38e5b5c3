#pragma once
// Awaitable method calls on a host channel. A call ends in one of three ways:
// a result, a channel error (the host answered with a code and message), or a
// missing handler (nobody serves the channel or the method).

#include "core/kernel/clock.h"

#include <korvo/channel/channels.h>

#include <QCoroTask>

#include <coroutine>
#include <memory>
#include <stdexcept>
#include <string>

namespace korvo {

// The host answered the call with an error.
struct ChannelErrorException : std::runtime_error {
    ChannelErrorException(std::string code, std::string message)
        : std::runtime_error(code + ": " + message), code(std::move(code)), message(std::move(message))
    {
    }
    std::string code;
    std::string message;
};

// Nothing on the host side handles the channel or the method.
struct MissingHandlerException : std::runtime_error {
    explicit MissingHandlerException(const std::string &what) : std::runtime_error(what) {}
};

// The host answered with a value of an unexpected shape.
struct ChannelFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Sends one call and hands its answer to `done` exactly once: the host's
// answer, nothing for a missing handler, or, when a limit is given and the
// host has not answered within it, a "timeout" error; a later answer is
// dropped. `done` may run inside the call when the host answers at once.
inline void invokeWithLimit(const channel::MethodChannel &channel, const std::string &method,
                            const channel::Value &arguments, TimerFactory *timers, qint64 limitMs,
                            std::function<void(std::optional<channel::MethodResult>)> done)
{
    struct Once {
        std::function<void(std::optional<channel::MethodResult>)> done;
        TimerHandle timer;
        // The timer's hold on this object, dropped once answered.
        std::weak_ptr<std::shared_ptr<Once>> timerHold;
        bool answered = false;
        void answer(std::optional<channel::MethodResult> result)
        {
            if (answered)
                return;
            answered = true;
            timer.stop();
            if (const auto hold = timerHold.lock())
                hold->reset();
            std::exchange(done, {})(std::move(result));
        }
    };
    auto once = std::make_shared<Once>();
    once->done = std::move(done);
    channel.invoke(method, arguments, [once](std::optional<channel::MethodResult> result) { once->answer(std::move(result)); });
    if (once->answered || !timers || limitMs <= 0)
        return;
    // The timer keeps the call alive, so a host that drops the call without
    // answering still ends in the time-out.
    auto hold = std::make_shared<std::shared_ptr<Once>>(once);
    once->timerHold = hold;
    once->timer = timers->singleShot(limitMs, [hold, method, limitMs] {
        if (const std::shared_ptr<Once> live = *hold)
            live->answer(channel::MethodResult::failure(
                "timeout", "no answer to " + method + " within " + std::to_string(limitMs / 1000) + " s"));
    });
}

class ChannelCall {
public:
    // Without timers the call waits as long as the host takes.
    ChannelCall(const channel::MethodChannel &channel, const char *method, channel::Value arguments,
                TimerFactory *timers = nullptr, qint64 limitMs = 0)
        : m_channel(channel), m_method(method), m_arguments(std::move(arguments)), m_timers(timers),
          m_limitMs(limitMs), m_state(std::make_shared<State>())
    {
    }
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        auto state = m_state;
        invokeWithLimit(m_channel, m_method, m_arguments, m_timers, m_limitMs,
                        [state](std::optional<channel::MethodResult> result) {
                            state->result = std::move(result);
                            state->answered = true;
                            if (state->handle)
                                std::exchange(state->handle, {}).resume();
                        });
        if (m_state->answered)
            return false; // answered synchronously
        m_state->handle = handle;
        return true;
    }
    // The success value; throws ChannelErrorException or MissingHandlerException.
    channel::Value await_resume()
    {
        return valueOf(std::move(m_state->result), m_method, m_channel.name());
    }

    static channel::Value valueOf(std::optional<channel::MethodResult> result, const std::string &method,
                                  const std::string &channelName)
    {
        if (!result)
            throw MissingHandlerException("no handler for " + method + " on " + channelName);
        if (!result->ok)
            throw ChannelErrorException(result->error.code, result->error.message);
        return std::move(result->value);
    }

private:
    struct State {
        bool answered = false;
        std::optional<channel::MethodResult> result;
        std::coroutine_handle<> handle;
    };
    const channel::MethodChannel &m_channel;
    std::string m_method;
    channel::Value m_arguments;
    TimerFactory *m_timers;
    qint64 m_limitMs;
    std::shared_ptr<State> m_state;
};

} // namespace korvo
