/*
 * Fills template variables into a copy of the panel, changing its title and description and
 * nothing else.
 */
#include "dashboard_state/interpolatedpanel.h"

#include "data/sitedata/interpolation/interpolation.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/variables/variablestate.h"

namespace korvo {

Panel interpolatedPanel(Ref &ref, const QString &dashboardUid, const Panel &panel, const QString &slug)
{
    const SiteDashboardKey key{slug, dashboardUid};
    const AsyncValue<CachedData<Dashboard>> dashboard = ref.watch(dashboardProvider(key));
    const CachedData<Dashboard> *loaded = dashboard.valueOrNull();
    // Leaving before the variable state is watched keeps a new selection from rebuilding callers
    // that have no variables to fill in.
    if (!loaded || loaded->data.templating.isEmpty())
        return panel;

    const TemplateValues values = ref.watch(variableStateProvider(key));
    const QList<TemplateVariable> &variables = loaded->data.templating;
    Panel out = panel;
    out.title = interpolateVariablesAsText(panel.title, values, variables);
    // A missing description stays missing and does not become an empty text.
    if (panel.description)
        out.description = interpolateVariablesAsText(*panel.description, values, variables);
    return out;
}

} // namespace korvo
