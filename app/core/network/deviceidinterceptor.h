#pragma once
// Request steps that identify this installation and its release channel.

#include "core/network/interceptor.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace korvo {

class AppConfig;

// Gives this installation's id; may fail (the preference store is missing).
using DeviceIdLookup = std::function<QCoro::Task<QString>()>;

// Sets "X-Device-Id". One lookup is held and shared by later requests; a
// failed one is dropped, that request goes without the header and the next
// request looks the id up again.
[[nodiscard]] std::shared_ptr<Interceptor> deviceIdInterceptor(DeviceIdLookup lookup);

// Sets "X-App-Channel" to `channel`.
[[nodiscard]] std::shared_ptr<Interceptor> appChannelInterceptor(QString channel);

// "stable" for the production configuration, "beta" for any other.
[[nodiscard]] QString appChannelOf(const AppConfig &config);

} // namespace korvo
