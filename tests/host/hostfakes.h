/*
 * Replaces the push and notification platforms with objects that do nothing by themselves. Calls
 * store their handlers and arguments, and the test later runs those handlers to play the part of
 * the system, in whatever order and with whatever status it wants. Optional error codes make
 * chosen calls throw a PlatformError instead.
 */
#pragma once
// Fake push and notification layers, scripted by the tests.

#include "platform/notificationplatform.h"
#include "platform/pushplatform.h"

#include <QDBusConnection>

#include <optional>
#include <string>
#include <vector>

namespace korvo::host::testing {

// A bus connection that never connected: the Linux layers without a session bus.
inline QDBusConnection NoBus()
{
    // No socket exists at this path, so the connection fails and the returned object reports
    // itself as not connected. Its own name keeps it apart from the default session bus
    // connection.
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/korvo-no-bus"),
                                         QStringLiteral("korvo-no-bus"));
}

class FakeChannelRequest final : public ChannelRequest {
public:
    std::function<void(ChannelRequest &, AsyncStatus)> completed;
    ChannelResult result;
    // Independent of the status given to finish, so a request can report completion and still
    // throw when its result is read.
    std::optional<HResult> resultThrows;
    int cancels = 0;

    void SetCompleted(std::function<void(ChannelRequest &, AsyncStatus)> handler) override
    {
        completed = std::move(handler);
    }
    [[nodiscard]] ChannelResult GetResults() override
    {
        if (resultThrows)
            throw PlatformError(*resultThrows, "result unreadable");
        return result;
    }
    // Only counts. The completion handler does not run until the test calls finish, which leaves
    // room to test a late or missing answer.
    void Cancel() override { ++cancels; }
    // SetCompleted must have been called first, because calling an empty std::function throws.
    void finish(AsyncStatus status) { completed(*this, status); }
};

class FakePushPlatform final : public PushPlatform {
public:
    bool supported = true;
    std::optional<HResult> supportThrows;
    std::optional<HResult> registerThrows;
    std::optional<HResult> createThrows;
    int registers = 0;
    int unregisters = 0;
    std::function<void(std::string)> received;
    // Shared with the caller, so a test can still finish a request that the host has let go. Each
    // entry has its remote id at the same index in remoteIds, and a creation that throws adds to
    // neither.
    std::vector<std::shared_ptr<FakeChannelRequest>> requests;
    std::vector<QUuid> remoteIds;

    [[nodiscard]] bool IsSupported() override
    {
        if (supportThrows)
            throw PlatformError(*supportThrows, "support query failed");
        return supported;
    }
    // Kept so the test can call it with a payload, as if a push had arrived.
    void SetPushReceivedHandler(std::function<void(std::string)> handler) override { received = std::move(handler); }
    void Register() override
    {
        // Throws before counting, so registers holds successful registrations only.
        if (registerThrows)
            throw PlatformError(*registerThrows, "refused");
        ++registers;
    }
    void Unregister() override { ++unregisters; }
    [[nodiscard]] std::shared_ptr<ChannelRequest> CreateChannelAsync(const QUuid &remoteId) override
    {
        if (createThrows)
            throw PlatformError(*createThrows, "cannot start");
        remoteIds.push_back(remoteId);
        requests.push_back(std::make_shared<FakeChannelRequest>());
        return requests.back();
    }
};

class FakeTimer final : public PoolTimer {
public:
    struct Entry {
        std::function<void()> handler;
        std::chrono::milliseconds delay;
    };
    std::vector<Entry> timers;
    // Nothing fires by itself: the test reads the delay and calls the handler. A handler that sets
    // another timer grows the vector, so it should be moved or copied out of its entry before it
    // is called.
    void CreateTimer(std::function<void()> handler, std::chrono::milliseconds delay) override
    {
        timers.push_back({std::move(handler), delay});
    }
};

class FakeNotificationPlatform final : public NotificationPlatform {
public:
    std::function<void(const QString &)> invoked;
    std::optional<HResult> fails; // every call but the setting throws this
    std::int32_t setting = Enabled;
    int registers = 0;
    int unregisters = 0;
    struct Shown {
        QString xml;
        QString tag;
    };
    std::vector<Shown> shown;
    std::vector<QString> removed;
    // Holds the latest completion only: a second removal replaces the first one's handler, though
    // both tags stay in removed. The list completion below works the same way.
    std::function<void(AsyncStatus)> removeCompleted;
    std::function<void(AsyncStatus, ResultsReader)> listCompleted;

    // Does not go through check, so a handler can be set even while fails is set.
    void SetInvokedHandler(std::function<void(const QString &)> handler) override { invoked = std::move(handler); }
    void Register() override
    {
        check();
        ++registers;
    }
    void Unregister() override
    {
        check();
        ++unregisters;
    }
    void Show(const QString &xml, const QString &tag) override
    {
        check();
        shown.push_back({xml, tag});
    }
    void RemoveByTagAsync(const QString &tag, std::function<void(AsyncStatus)> completed) override
    {
        check();
        removed.push_back(tag);
        removeCompleted = std::move(completed);
    }
    void GetAllAsync(std::function<void(AsyncStatus, ResultsReader)> completed) override
    {
        check();
        listCompleted = std::move(completed);
    }
    [[nodiscard]] std::int32_t ReadSetting() override
    {
        // With fails set this throws too, and setting is not read.
        check();
        return setting;
    }

private:
    // Called before anything is recorded, so a failed call leaves the counters, lists and stored
    // completions as they were.
    void check() const
    {
        if (fails)
            throw PlatformError(*fails, "platform says no");
    }
};

} // namespace korvo::host::testing
