#pragma once

#include "design_system/tokens/fernlocolors.h"
#include "grafana_compat/theme/korvografanatheme.h"

namespace korvo {

// The design system's colour set (QColor roles, as QML reads them) of the
// theme's palette: the shipped constant of the same appearance.
[[nodiscard]] const ds::FernloColors &themeColors(const KorvoGrafanaTheme &theme);

} // namespace korvo
