#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// QML reaches the values through the enum's name, because QML looks up only
// upper-case names directly on a type: KorvoFormFactor.KorvoFormFactor.medium.
namespace KorvoFormFactorNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(KorvoFormFactor)

// Width classes of the window, in this order (screens compare the index).
enum class KorvoFormFactor { compact, medium, large };
Q_ENUM_NS(KorvoFormFactor)
} // namespace KorvoFormFactorNs

using KorvoFormFactor = KorvoFormFactorNs::KorvoFormFactor;

inline constexpr double kMediumBreakpoint = 600;
inline constexpr double kLargeBreakpoint = 1200;

// large from 1200 logical px, medium from 600, else compact (NaN included).
[[nodiscard]] KorvoFormFactor formFactorFor(double width);

} // namespace korvo::ds
