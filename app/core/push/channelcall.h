#pragma once
// Awaitable method calls on a host channel. A call ends in one of three ways:
// a result, a channel error (the host answered with a code and message), or a
// missing handler (nobody serves the channel or the method).

#include <korvo/channel/channels.h>

#include <QCoroTask>

#include <coroutine>
#include <memory>
#include <stdexcept>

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

class ChannelCall {
public:
    ChannelCall(const channel::MethodChannel &channel, const char *method, channel::Value arguments)
        : m_channel(channel), m_method(method), m_arguments(std::move(arguments)), m_state(std::make_shared<State>())
    {
    }
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        auto state = m_state;
        m_channel.invoke(m_method, m_arguments, [state](std::optional<channel::MethodResult> result) {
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
        if (!m_state->result)
            throw MissingHandlerException("no handler for " + m_method + " on " + m_channel.name());
        if (!m_state->result->ok)
            throw ChannelErrorException(m_state->result->error.code, m_state->result->error.message);
        return std::move(m_state->result->value);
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
    std::shared_ptr<State> m_state;
};

} // namespace korvo
