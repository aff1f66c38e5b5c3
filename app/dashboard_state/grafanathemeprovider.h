#pragma once

#include "core/kernel/providers.h"
#include "grafana_compat/theme/korvografanatheme.h"

namespace korvo {

// The dashboards' colour theme for the appearance in force; rebuilt, with
// every reader, when the appearance changes.
extern const Provider<KorvoGrafanaTheme> grafanaThemeProvider;

} // namespace korvo
