#pragma once
// Linux notification layer until a notification service is wired in: every
// operation fails with E_NOTIMPL and the setting reads Unsupported.

#include "platform/notificationplatform.h"

namespace korvo::host {

class UnavailableNotificationPlatform final : public NotificationPlatform {
public:
    // No notification of ours can be clicked, so the handler is never needed.
    void SetInvokedHandler(std::function<void(const QString &)>) override {}
    void Register() override;
    void Unregister() override;
    void Show(const QString &, const QString &) override;
    void RemoveByTagAsync(const QString &, std::function<void(AsyncStatus)>) override;
    void GetAllAsync(std::function<void(AsyncStatus, ResultsReader)>) override;
    [[nodiscard]] std::int32_t ReadSetting() override { return Unsupported; }
};

} // namespace korvo::host
