#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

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

} // namespace korvo::ds
