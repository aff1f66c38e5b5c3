#pragma once
// The platform a device reports, as the backend names it, and its icon.

#include <QString>

namespace korvo {

enum class DevicePlatform { ios, android, web, windows, macos, unknown };

// "ios", "android", "web", "windows", "macos" (exact, case-sensitive); anything else gives unknown.
[[nodiscard]] DevicePlatform devicePlatformFromWire(const QString &wire);

// The Lucide code point of the platform's icon in the app's icon font: a
// phone for ios and android, a laptop for macos, a monitor for windows, a
// globe for web and a monitor with a phone for unknown.
[[nodiscard]] char32_t platformIconCodePoint(DevicePlatform platform);

// The platform's name for a device without a label of its own: "iPhone or
// iPad", "Android device", "Web browser", "Windows PC", "Mac", or "Device".
[[nodiscard]] QString platformLabel(DevicePlatform platform);

} // namespace korvo
