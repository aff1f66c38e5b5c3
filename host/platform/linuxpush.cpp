#include "platform/linuxpush.h"

#include <QCoreApplication>
#include <QTimer>

namespace korvo::host {

void UnsupportedPushPlatform::Register() { throw PlatformError(kENotImpl, kPushUnavailable); }

void UnsupportedPushPlatform::Unregister() { throw PlatformError(kENotImpl, kPushUnavailable); }

std::shared_ptr<ChannelRequest> UnsupportedPushPlatform::CreateChannelAsync(const QUuid &)
{
    throw PlatformError(kENotImpl, kPushUnavailable);
}

void QtPoolTimer::CreateTimer(std::function<void()> handler, std::chrono::milliseconds delay)
{
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(handler));
}

} // namespace korvo::host
