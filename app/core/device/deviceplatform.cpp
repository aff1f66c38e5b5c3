/*
 * Maps the backend's platform names to an enum, and the enum to an icon and a fallback name. Text
 * that matches no name becomes unknown, for which both lookups have a generic answer, so a
 * platform that this build does not know can still be shown.
 */
#include "core/device/deviceplatform.h"

using namespace Qt::StringLiterals;

namespace korvo {

DevicePlatform devicePlatformFromWire(const QString &wire)
{
    if (wire == u"ios"_s)
        return DevicePlatform::ios;
    if (wire == u"android"_s)
        return DevicePlatform::android;
    if (wire == u"web"_s)
        return DevicePlatform::web;
    if (wire == u"windows"_s)
        return DevicePlatform::windows;
    if (wire == u"macos"_s)
        return DevicePlatform::macos;
    return DevicePlatform::unknown;
}

char32_t platformIconCodePoint(DevicePlatform platform)
{
    // Code points of the app's icon font (design_system/icons/icontable.inc).
    switch (platform) {
    case DevicePlatform::ios:
    case DevicePlatform::android:
        return 0xE163; // smartphone
    case DevicePlatform::macos:
        return 0xE1CD; // laptop
    case DevicePlatform::windows:
        return 0xE11D; // monitor
    case DevicePlatform::web:
        return 0xE0E8; // globe
    // Leaves the switch for the return below, which also serves a value outside the enumerators.
    // Without a default label, compilers can warn when a new enumerator is not handled.
    case DevicePlatform::unknown:
        break;
    }
    return 0xE3A2; // monitor-smartphone
}

QString platformLabel(DevicePlatform platform)
{
    switch (platform) {
    case DevicePlatform::ios:
        return u"iPhone or iPad"_s;
    case DevicePlatform::android:
        return u"Android device"_s;
    case DevicePlatform::web:
        return u"Web browser"_s;
    case DevicePlatform::windows:
        return u"Windows PC"_s;
    case DevicePlatform::macos:
        return u"Mac"_s;
    case DevicePlatform::unknown:
        break;
    }
    return u"Device"_s;
}

} // namespace korvo
