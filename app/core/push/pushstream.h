#pragma once
// The streams of the push services (routes of toast launches, taps on the
// app's own notifications, token refreshes). A stream starts its work for
// each listener and stops it when that listener's subscription ends; the
// default stream is empty and ends at once.

#include "core/kernel/streamsubscription.h"
#include "core/errors/reporterror.h"

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace korvo {

using PushSubscription = StreamSubscription;

template<typename T>
class PushStream {
public:
    using Handler = std::function<void(const T &)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;
    // Starts the work for one listener; the subscription it answers stops it.
    using Start = std::function<PushSubscription(Handler onEvent, ErrorHandler onError)>;

    PushStream() = default;
    explicit PushStream(Start start)
        : m_start(std::move(start))
    {
    }

    // A failure that ends the stream goes to `onError`, or without one to
    // reportError ("zone"), like any failure nobody handles.
    [[nodiscard]] PushSubscription listen(Handler onEvent, ErrorHandler onError = {}) const
    {
        if (!m_start)
            return {};
        if (!onError)
            onError = [](std::exception_ptr error) { reportError(error, QStringLiteral("zone")); };
        return m_start(std::move(onEvent), std::move(onError));
    }

private:
    Start m_start;
};

} // namespace korvo
