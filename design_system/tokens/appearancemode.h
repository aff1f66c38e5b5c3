#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace korvo::ds {

// QML reaches the values through the enum's name, because QML looks up only
// upper-case names directly on a type: AppearanceMode.AppearanceMode.dark.
namespace AppearanceModeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppearanceMode)

// The order matters where a mode is chosen by index (the theme picker).
enum class AppearanceMode { system, light, dark, highContrast };
Q_ENUM_NS(AppearanceMode)
} // namespace AppearanceModeNs

using AppearanceMode = AppearanceModeNs::AppearanceMode;

// The token set of `mode` among the three shipped ones; system reads as dark
// (the theme resolves system before it asks).
template<typename T>
[[nodiscard]] const T &pickForAppearance(AppearanceMode mode, const T &dark, const T &light, const T &highContrast)
{
    switch (mode) {
    case AppearanceMode::light:
        return light;
    case AppearanceMode::highContrast:
        return highContrast;
    case AppearanceMode::system:
    case AppearanceMode::dark:
        break;
    }
    return dark;
}

} // namespace korvo::ds
