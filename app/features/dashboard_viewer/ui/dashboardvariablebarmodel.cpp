/*
 * Follows one dashboard and derives a list of variable names from its loaded data. Key changes and
 * attaching run watch, which renews the subscription and then calls update. The subscription
 * serves only as a signal: update reads the provider's current state itself.
 */
#include "features/dashboard_viewer/ui/dashboardvariablebarmodel.h"

#include "data/sitedata/repository/repositoryproviders.h"
#include "dashboard_state/summarypanels.h"

namespace korvo {

DashboardVariableBarModel::DashboardVariableBarModel(QObject *parent)
    : ViewModel(parent)
{
}

void DashboardVariableBarModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    Q_EMIT inputsChanged();
    watch();
}

void DashboardVariableBarModel::setDashboardUid(const QString &uid)
{
    if (uid == m_dashboardUid)
        return;
    m_dashboardUid = uid;
    Q_EMIT inputsChanged();
    watch();
}

void DashboardVariableBarModel::attached()
{
    watch();
}

void DashboardVariableBarModel::watch()
{
    if (!isAttached())
        return;
    m_dashboard.close();
    if (!m_slug.isEmpty() && !m_dashboardUid.isEmpty()) {
        m_dashboard = container().listen(dashboardProvider(SiteDashboardKey{m_slug, m_dashboardUid}),
                                         [this](const AsyncValue<CachedData<Dashboard>> &) { update(); });
    }
    // Called directly so the names fit the new key at once. With an incomplete key there is no
    // subscription to trigger it, and this call is what empties the list.
    update();
}

void DashboardVariableBarModel::update()
{
    QStringList names;
    if (!m_slug.isEmpty() && !m_dashboardUid.isEmpty()) {
        const AsyncValue<CachedData<Dashboard>> state =
            container().read(dashboardProvider(SiteDashboardKey{m_slug, m_dashboardUid}));
        const CachedData<Dashboard> *loaded = state.valueOrNull();
        for (const TemplateVariable &variable : pickableVariables(loaded ? &loaded->data : nullptr))
            names.append(variable.name);
    }
    // A reload that brings the same names in the same order emits nothing, so the chips stay.
    if (names == m_names)
        return;
    m_names = names;
    Q_EMIT variableNamesChanged();
}

} // namespace korvo
