#include "dashboard_state/paneltilecontent.h"

#include "data/sitedata/pipeline/querypins.h"
#include "data/timewindow/timerangenotifier.h"
#include "dashboard_state/dashboardsummaryproviders.h"
#include "dashboard_state/grafanathemeprovider.h"
#include "dashboard_state/interpolatedpanel.h"
#include "dashboard_state/panelkinds.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString PanelTileKey::toString() const
{
    return slug + u'/' + dashboardUid + u'#' + QString::number(panel.id);
}

namespace {

// One section's tallies out of the dashboard's index, so that a row header
// rebuilds only when its own counts change.
const Family<Provider<SectionCounts>, PanelKey> tileRowCountsProvider =
    family<PanelKey>(u"tileRowCountsProvider"_s, [](Ref &ref, const PanelKey &key) {
        return ref.watch(sectionCountsProvider(SiteDashboardKey{key.slug, key.dashboardUid})).of(key.panelId);
    });

} // namespace

QString refusedPanelMessage(const RefusedElement &refused)
{
    // The path of what failed goes to the log when the dashboard is read; the
    // tile says what it means.
    if (refused.field.startsWith(u"targets"_s))
        return u"This panel's query isn't one this site can run"_s;
    return u"This panel's settings can't be read; ask whoever keeps this dashboard to check them"_s;
}

std::optional<QString> PanelTileContent::errorMessage() const
{
    if (refused && panel.refused)
        return refusedPanelMessage(*panel.refused);
    return data.timeoutMessage();
}

PanelTileContent buildPanelTileContent(Ref &ref, const PanelTileKey &key)
{
    PanelTileContent content;
    content.theme = ref.watch(grafanaThemeProvider);
    if (key.panel.refused && !isSectionRow(key.panel)) {
        // Nothing of it is interpolated or loaded. A refused row still heads
        // its section, titled as far as it was read.
        content.form = PanelTileForm::error;
        content.refused = true;
        content.panel = key.panel;
        content.timeRange = ref.read(timeRangeProvider);
        return content;
    }
    content.panel = interpolatedPanel(ref, key.dashboardUid, key.panel, key.slug);
    const PanelKind &kind = panelKindOf(key.panel);
    // Only a kind that draws the window itself rebuilds as it moves.
    content.timeRange = kind.followsWindow ? ref.watch(timeRangeProvider) : ref.read(timeRangeProvider);

    if (kind.renderer == PanelRenderer::row) {
        content.form = PanelTileForm::row;
        content.rowCounts = ref.watch(tileRowCountsProvider(PanelKey{key.dashboardUid, key.panel.id, key.slug}));
        return content;
    }
    if (!kind.loadsData) {
        content.form = PanelTileForm::text;
        return content;
    }

    const PanelKey dataKey{key.dashboardUid, key.panel.id, key.slug};
    content.data = ref.watch(panelTileDataProvider(dataKey));
    content.pinned = content.data.timeout
                     && ref.read(queryPinsProvider)->pendingForPanel(key.slug, key.dashboardUid, key.panel.id);
    if (content.data.showLoading && !content.pinned)
        content.form = PanelTileForm::loading;
    else if (content.data.hasError)
        content.form = PanelTileForm::error;
    else
        content.form = PanelTileForm::rendered;
    if (content.form == PanelTileForm::rendered && kind.renderer == PanelRenderer::recorder)
        content.recorderFeeds = tileRecorderFeedSpec(ref, SiteDashboardKey{key.slug, key.dashboardUid}, content.panel,
                                                     content.timeRange);
    return content;
}

const Family<Provider<PanelTileContent>, PanelTileKey> panelTileContentProvider = family<PanelTileKey>(
    u"panelTileContentProvider"_s, [](Ref &ref, const PanelTileKey &key) { return buildPanelTileContent(ref, key); });

} // namespace korvo
