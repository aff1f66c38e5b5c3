#include "features/dashboards/ui/devreadingsmodel.h"

#include "core/errors/reporterror.h"
#include "core/kernel/nextturn.h"
#include "dashboard_state/grafanathemeprovider.h"
#include "dashboard_state/panelkinds.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "features/dashboards/ui/devreadingstexts.h"
#include "rendering/readings/resolvereading.h"
#include "rendering/theme/themecolors.h"

#include <QPointer>

namespace korvo {

using namespace Qt::StringLiterals;

DevReadingsModel::DevReadingsModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(new DevReadingRows(this))
    , m_theme(KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark))
    , m_statusText(devreadings::loadingList)
{
}

DevReadingsModel::~DevReadingsModel() = default;

QString DevReadingsModel::title() const
{
    return devreadings::pageTitle(m_slug);
}

void DevReadingsModel::attached()
{
    listen(grafanaThemeProvider, [this](const KorvoGrafanaTheme &theme) {
        m_theme = theme;
        scheduleSync();
    }, true);
    listen(siteDashboardsProvider, [this](const AsyncValue<SiteDashboards> &) { scheduleSync(); }, true);
    listen(currentSiteDashboardsProvider, [this](const std::optional<SiteDashboards> &) { scheduleSync(); }, true);
}

void DevReadingsModel::scheduleSync()
{
    if (m_syncQueued)
        return;
    m_syncQueued = true;
    QPointer<DevReadingsModel> self(this);
    nextTurn(this, [self] {
        if (self)
            self->sync();
    });
}

void DevReadingsModel::sync()
{
    m_syncQueued = false;
    ProviderContainer &c = container();
    const AsyncValue<SiteDashboards> listState = c.read(siteDashboardsProvider);
    const std::optional<SiteDashboards> list = c.read(currentSiteDashboardsProvider);
    const QString slug = list && list->slug ? *list->slug : QString();
    const auto onChange = [this](const auto &) { scheduleSync(); };

    // New watches are made before the old ones close, so nothing still shown
    // is disposed and loaded again.
    std::map<std::pair<QString, QString>, Subscription> dashboards;
    std::map<PanelKey, Subscription> panels;
    QList<DevReadingRow> rows;
    const QList<SiteDashboard> entries = slug.isEmpty() ? QList<SiteDashboard>() : list->dashboards;
    for (const SiteDashboard &entry : entries) {
        const std::pair<QString, QString> id(slug, entry.uid);
        if (dashboards.count(id))
            continue;
        const auto kept = m_dashboardWatches.find(id);
        const SiteDashboardKey dashboardKey{slug, entry.uid};
        if (kept != m_dashboardWatches.end())
            dashboards.emplace(id, std::move(kept->second));
        else
            dashboards.emplace(id, c.listen(dashboardProvider(dashboardKey), onChange));

        const AsyncValue<CachedData<Dashboard>> dashboard = c.read(dashboardProvider(dashboardKey));
        const CachedData<Dashboard> *held = dashboard.valueOrNull();
        if (!held) {
            rows.append(dashboard.hasError()
                            ? devDashboardNote(entry.uid, entry.title, DevReadingRow::Status::failed,
                                               devreadings::failed(describeError(dashboard.error())))
                            : devDashboardNote(entry.uid, entry.title, DevReadingRow::Status::loading,
                                               devreadings::loadingDashboard));
            continue;
        }
        const qsizetype before = rows.size();
        for (const Panel &panel : renderablePanels(held->data)) {
            const PanelKey key{entry.uid, panel.id, slug};
            if (!isSingleValue(panel.type) || panels.count(key))
                continue;
            const auto keptPanel = m_panelWatches.find(key);
            if (keptPanel != m_panelWatches.end())
                panels.emplace(key, std::move(keptPanel->second));
            else
                panels.emplace(key, c.listen(panelDataProvider(key), onChange));

            const AsyncValue<PanelData> data = c.read(panelDataProvider(key));
            const PanelData *frames = data.valueOrNull();
            if (!frames) {
                rows.append(devPanelStatusRow(entry.uid, entry.title, panel.type, panel.id, panel.title, data.error()));
                continue;
            }
            try {
                const ReadingState reading =
                    resolveReading(themeColors(m_theme), frames->data, frames->isStale, panel, m_theme);
                rows.append(devReadingRow(entry.uid, entry.title, panel.type, panel.id, reading, themeColors(m_theme)));
            } catch (...) {
                rows.append(devPanelStatusRow(entry.uid, entry.title, panel.type, panel.id, panel.title,
                                              std::current_exception()));
            }
        }
        if (rows.size() == before)
            rows.append(devDashboardNote(entry.uid, entry.title, DevReadingRow::Status::ready,
                                         devreadings::noSingleValuePanels));
    }
    m_dashboardWatches.swap(dashboards);
    m_panelWatches.swap(panels);
    m_rows->setRows(std::move(rows));

    if (!list) {
        if (listState.hasError() && !listState.isLoading())
            setState(Failed, devreadings::failed(describeError(listState.error())), QString());
        else
            setState(Loading, devreadings::loadingList, QString());
    } else if (slug.isEmpty()) {
        setState(Ready, devreadings::noSite, QString());
    } else {
        setState(Ready, entries.isEmpty() ? devreadings::noDashboards : QString(), slug);
    }
    // The watches left in `dashboards` and `panels` close here.
}

void DevReadingsModel::setState(Status status, const QString &text, const QString &slug)
{
    if (status == m_status && text == m_statusText && slug == m_slug)
        return;
    m_status = status;
    m_statusText = text;
    m_slug = slug;
    Q_EMIT changed();
}

} // namespace korvo

#include "moc_devreadingsmodel.cpp"
