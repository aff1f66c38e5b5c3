#include "platform/linuxnotifications.h"

namespace korvo::host {

namespace {
[[noreturn]] void unavailable() { throw PlatformError(kENotImpl, kNotificationsUnavailable); }
} // namespace

void UnavailableNotificationPlatform::Register() { unavailable(); }
void UnavailableNotificationPlatform::Unregister() { unavailable(); }
void UnavailableNotificationPlatform::Show(const QString &, const QString &) { unavailable(); }
void UnavailableNotificationPlatform::RemoveByTagAsync(const QString &, std::function<void(AsyncStatus)>) { unavailable(); }
void UnavailableNotificationPlatform::GetAllAsync(std::function<void(AsyncStatus, ResultsReader)>) { unavailable(); }

} // namespace korvo::host
