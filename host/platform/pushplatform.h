#pragma once
// The push service that PushModule drives: support query, registration,
// channel requests and received pushes, plus the one-shot timer that bounds a
// channel request. Failures are thrown as PlatformError (or any exception for
// a failure without a code).

#include "platform/platformerror.h"

#include <QString>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace korvo::host {

// Final state of an asynchronous platform operation.
enum class AsyncStatus : std::int32_t { Started = 0, Completed = 1, Canceled = 2, Error = 3 };

struct ChannelResult {
    std::int32_t status = 0; // 2: the channel was created
    QString uri;
    HResult extendedError = kSOk;
};
inline constexpr std::int32_t kChannelCompletedSuccess = 2;

// One running channel request.
class ChannelRequest {
public:
    virtual ~ChannelRequest() = default;
    // Called once with the final status, on any thread; at once when the
    // request has already finished.
    virtual void SetCompleted(std::function<void(ChannelRequest &request, AsyncStatus status)> handler) = 0;
    // The finished request's result; may throw.
    [[nodiscard]] virtual ChannelResult GetResults() = 0;
    virtual void Cancel() = 0;
};

class PushPlatform {
public:
    virtual ~PushPlatform() = default;
    [[nodiscard]] virtual bool IsSupported() = 0;
    // Receives the raw payload of a push that arrives while the process runs.
    virtual void SetPushReceivedHandler(std::function<void(std::string payload)> handler) = 0;
    virtual void Register() = 0;
    virtual void Unregister() = 0;
    [[nodiscard]] virtual std::shared_ptr<ChannelRequest> CreateChannelAsync(const QUuid &remoteId) = 0;
};

// Runs a handler once after a delay, on a thread of the platform's choosing.
class PoolTimer {
public:
    virtual ~PoolTimer() = default;
    virtual void CreateTimer(std::function<void()> handler, std::chrono::milliseconds delay) = 0;
};

} // namespace korvo::host
