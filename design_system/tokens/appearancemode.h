#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// Holder namespace so QML reads the modes as AppearanceMode.dark and so on.
namespace AppearanceModeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppearanceMode)

// The order matters where a mode is chosen by index (the theme picker).
enum class AppearanceMode { system, light, dark, highContrast };
Q_ENUM_NS(AppearanceMode)
} // namespace AppearanceModeNs

using AppearanceMode = AppearanceModeNs::AppearanceMode;

} // namespace korvo::ds
