/*
 * Derives the theme from the resolved appearance, which is watched so that a change builds it
 * anew.
 */
#include "dashboard_state/grafanathemeprovider.h"

#include "ui/appearance/appearanceproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<KorvoGrafanaTheme> grafanaThemeProvider(u"grafanaThemeProvider"_s, [](Ref &ref) {
    return KorvoGrafanaTheme::forAppearance(ref.watch(resolvedAppearanceProvider));
});

} // namespace korvo
