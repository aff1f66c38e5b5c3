#pragma once
// A scriptable push service: support, the token (or a refusal), the
// permission, counts of every call, and token refreshes the test sends.

#include "core/kernel/future.h"
#include "core/push/pushservice.h"

#include <memory>
#include <optional>
#include <vector>

namespace korvo::testing {

class FakePushService final : public PushService {
public:
    std::optional<PushUnsupportedReason> unsupported; // none: supported
    std::optional<QString> tokenAnswer = QStringLiteral("http://127.0.0.1:1/wns/token-1");
    std::exception_ptr tokenFailure;      // thrown by token() when set
    std::exception_ptr permissionFailure; // thrown by permissionStatus() when set
    PushPermission permission = PushPermission::authorized;
    PushPermission requestAnswer = PushPermission::authorized;
    int tokenCalls = 0;
    int permissionReads = 0;
    int permissionRequests = 0;

    [[nodiscard]] std::optional<PushUnsupportedReason> unsupportedReason() const override { return unsupported; }
    QCoro::Task<std::optional<QString>> token() override
    {
        ++tokenCalls;
        if (tokenFailure)
            std::rethrow_exception(tokenFailure);
        co_return std::optional<QString>(tokenAnswer); // a copy: co_return of a member moves it out
    }
    [[nodiscard]] PushStream<QString> tokenRefreshes() override
    {
        return PushStream<QString>([listeners = m_refreshes](PushStream<QString>::Handler onEvent,
                                                             PushStream<QString>::ErrorHandler) {
            listeners->push_back(std::move(onEvent));
            const std::size_t index = listeners->size() - 1;
            return PushSubscription([listeners, index] { (*listeners)[index] = {}; });
        });
    }
    QCoro::Task<PushPermission> permissionStatus() override
    {
        ++permissionReads;
        if (permissionFailure)
            std::rethrow_exception(permissionFailure);
        co_return permission;
    }
    QCoro::Task<PushPermission> requestPermission() override
    {
        ++permissionRequests;
        permission = requestAnswer;
        co_return requestAnswer;
    }
    [[nodiscard]] PushStream<ForegroundMessage> foregroundMessages() override { return {}; }
    [[nodiscard]] PushStream<AppLinkTarget> deepLinkRoutes() override { return {}; }
    QCoro::Task<bool> openNotificationSettings() override { co_return false; }

    // Sends a new token to every listener of tokenRefreshes().
    void refreshToken(const QString &token) const
    {
        const auto listeners = *m_refreshes; // a listener may cancel while called
        for (const auto &listener : listeners) {
            if (listener)
                listener(token);
        }
    }
    [[nodiscard]] int refreshListeners() const
    {
        int n = 0;
        for (const auto &listener : *m_refreshes)
            n += listener ? 1 : 0;
        return n;
    }

private:
    std::shared_ptr<std::vector<PushStream<QString>::Handler>> m_refreshes =
        std::make_shared<std::vector<PushStream<QString>::Handler>>();
};

} // namespace korvo::testing
