#pragma once

#include <QObject>

namespace korvo {

// QML: DashboardDensity.compact (registered by the viewer's QML module).
namespace DashboardDensityNs {
Q_NAMESPACE

// How densely the dashboard grid lays panels out; the viewer decides it from
// the user's preference and the window width.
enum class DashboardDensity { compact, comfortable };
Q_ENUM_NS(DashboardDensity)
} // namespace DashboardDensityNs

using DashboardDensity = DashboardDensityNs::DashboardDensity;

} // namespace korvo
