#include "dashboard_state/dashboardsummaryproviders.h"

#include "data/sitedata/interpolation/interpolation.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/variables/variablestate.h"
#include "dashboard_state/grafanathemeprovider.h"
#include "dashboard_state/summarypanels.h"
#include "grafana_compat/overrides/fieldoverrides.h"
#include "rendering/panels/bargauge/bargaugepanel.h"
#include "rendering/panels/panelrouter.h"
#include "rendering/readings/resolvereading.h"
#include "ui/appearance/appearanceproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// What the summary takes of one panel's data: whether it failed, and the
// data it holds. Loading and reloading alone are no change.
struct SummarySlot {
    bool failed = false;
    std::optional<PanelData> data;

    friend bool operator==(const SummarySlot &a, const SummarySlot &b)
    {
        if (a.failed != b.failed || a.data.has_value() != b.data.has_value())
            return false;
        return !a.data
               || (a.data->data == b.data->data && a.data->isStale == b.data->isStale
                   && a.data->fetchedAt == b.data->fetchedAt);
    }
};

// The dashboard last loaded (also while reloading or after a failed reload).
const Family<Provider<std::optional<Dashboard>>, SiteDashboardKey> summaryDashboardProvider =
    family<SiteDashboardKey>(u"summaryDashboardProvider"_s, [](Ref &ref, const SiteDashboardKey &key) {
        const AsyncValue<CachedData<Dashboard>> state = ref.watch(dashboardProvider(key));
        const CachedData<Dashboard> *held = state.valueOrNull();
        return held ? std::optional<Dashboard>(held->data) : std::nullopt;
    });

const Family<Provider<SummarySlot>, PanelKey> summarySlotProvider =
    family<PanelKey>(u"summarySlotProvider"_s, [](Ref &ref, const PanelKey &key) {
        const AsyncValue<PanelData> state = ref.watch(panelDataProvider(key));
        SummarySlot slot;
        slot.failed = state.hasError();
        if (const PanelData *held = state.valueOrNull())
            slot.data = *held;
        return slot;
    });

// A panel's reading as its tile draws it: overrides that cannot be read are
// left out, and a bar-gauge bank counts its worst row.
ReadingState summaryResolve(const ds::FernloColors &colors, const PanelData &data, const Panel &panel,
                            const KorvoGrafanaTheme &theme)
{
    const Panel readable = withReadableOverrides(panel);
    if (panelRendererFor(readable.type) == PanelRenderer::bargauge) {
        const QList<ReadingState> rows = BargaugePanel::rowReadings(colors, readable, data.data, data.isStale, theme);
        if (const std::optional<ReadingState> worst = worstRowOf(rows))
            return *worst;
    }
    return resolveReading(colors, data.data, data.isStale, readable, theme);
}

DashboardReadings buildReadings(Ref &ref, const SiteDashboardKey &key)
{
    const std::optional<Dashboard> dashboard = ref.watch(summaryDashboardProvider(key));
    if (!dashboard)
        return {};
    const KorvoGrafanaTheme theme = ref.watch(grafanaThemeProvider);
    const ds::FernloColors &colors = ds::FernloColors::forAppearance(ref.watch(resolvedAppearanceProvider));
    const bool hasVariables = !dashboard->templating.isEmpty();
    const TemplateValues values = hasVariables ? ref.watch(variableStateProvider(key)) : TemplateValues();

    DashboardReadings readings;
    for (const SummaryPanel &entry : summaryPanels(*dashboard)) {
        const SummarySlot slot = ref.watch(summarySlotProvider(PanelKey{key.uid, entry.panel.id, key.slug}));
        if (slot.failed) {
            ++readings.unavailable;
            continue;
        }
        if (!slot.data) {
            ++readings.pending;
            continue;
        }
        Panel panel = entry.panel;
        if (hasVariables)
            panel.title = interpolateVariablesAsText(panel.title, values, dashboard->templating);
        ReadingState state = summaryResolve(colors, *slot.data, panel, theme);
        readings.readings.append(DashboardPanelReading{std::move(panel), entry.sectionId, std::move(state)});
    }
    readings.charts = summaryChartCount(*dashboard);
    return readings;
}

} // namespace

const DashboardReadingsFamily dashboardReadingStatesProvider =
    family<SiteDashboardKey>(u"dashboardReadingStatesProvider"_s, buildReadings);

const SectionCountsFamily sectionCountsProvider =
    family<SiteDashboardKey>(u"sectionCountsProvider"_s, [](Ref &ref, const SiteDashboardKey &key) {
        SectionCountsIndex index;
        for (const DashboardPanelReading &reading : ref.watch(dashboardReadingStatesProvider(key)).readings) {
            if (reading.sectionId)
                index.sections[*reading.sectionId] = index.of(*reading.sectionId) + countsOf(reading.state);
        }
        return index;
    });

const DashboardSummaryFamily dashboardSummaryProvider =
    family<SiteDashboardKey>(u"dashboardSummaryProvider"_s, [](Ref &ref, const SiteDashboardKey &key) {
        const DashboardReadings readings = ref.watch(dashboardReadingStatesProvider(key));
        QList<ReadingState> states;
        states.reserve(readings.readings.size());
        for (const DashboardPanelReading &reading : readings.readings)
            states.append(reading.state);
        return DashboardPageSummary{foldCounts(states), worstOf(readings.readings), readings.pending,
                                    readings.unavailable, readings.charts};
    });

} // namespace korvo
