#include "dashboard_state/dashboardsummaryproviders.h"

#include "core/kernel/nextturn.h"
#include "data/sitedata/interpolation/interpolation.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/variables/variablestate.h"
#include "dashboard_state/grafanathemeprovider.h"
#include "dashboard_state/panelkinds.h"
#include "dashboard_state/summarypanels.h"
#include "grafana_compat/overrides/fieldoverrides.h"
#include "rendering/panels/bargauge/bargaugepanel.h"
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
    if (panelKindOf(readable).renderer == PanelRenderer::bargauge) {
        const QList<ReadingState> rows = BargaugePanel::rowReadings(colors, readable, data.data, data.isStale, theme);
        if (const std::optional<ReadingState> worst = worstRowOf(rows))
            return *worst;
    }
    return resolveReading(colors, data.data, data.isStale, readable, theme);
}

// The summary's panels of the dashboard last loaded, listed once a
// dashboard: a panel's reading finds its entry here, and the page's readings
// go through them in order.
struct SummaryIndex {
    std::shared_ptr<const QList<SummaryPanel>> entries;
    QHash<int, qsizetype> rowOf; // panel id to its entry
    QList<TemplateVariable> templating;
    int charts = 0;
    int refused = 0; // panels that could not be read: unavailable

    // A new dashboard makes a new list.
    friend bool operator==(const SummaryIndex &a, const SummaryIndex &b) { return a.entries == b.entries; }
};

const Family<Provider<SummaryIndex>, SiteDashboardKey> summaryIndexProvider =
    family<SiteDashboardKey>(u"summaryIndexProvider"_s, [](Ref &ref, const SiteDashboardKey &key) {
        const std::optional<Dashboard> dashboard = ref.watch(summaryDashboardProvider(key));
        SummaryIndex index;
        if (!dashboard)
            return index;
        auto entries = std::make_shared<QList<SummaryPanel>>(summaryPanels(*dashboard));
        for (qsizetype row = 0; row < entries->size(); ++row) {
            if (!index.rowOf.contains(entries->at(row).panel.id))
                index.rowOf.insert(entries->at(row).panel.id, row);
        }
        index.entries = std::move(entries);
        index.templating = dashboard->templating;
        index.charts = summaryChartCount(*dashboard);
        index.refused = summaryRefusedCount(*dashboard);
        return index;
    });

// One panel's part of the summary: its reading once its data is in.
struct SummaryReading {
    bool failed = false;
    std::optional<DashboardPanelReading> reading; // none while pending or failed

    friend bool operator==(const SummaryReading &, const SummaryReading &) = default;
};

// Its own provider, so that new data for one panel resolves that panel alone.
const Family<Provider<SummaryReading>, PanelKey> summaryReadingProvider =
    family<PanelKey>(u"summaryReadingProvider"_s, [](Ref &ref, const PanelKey &key) {
        const SiteDashboardKey page{key.slug, key.dashboardUid};
        const SummaryIndex index = ref.watch(summaryIndexProvider(page));
        const auto row = index.rowOf.constFind(key.panelId);
        if (!index.entries || row == index.rowOf.cend())
            return SummaryReading{};
        const SummarySlot slot = ref.watch(summarySlotProvider(key));
        if (slot.failed || !slot.data)
            return SummaryReading{slot.failed, std::nullopt};
        const SummaryPanel &entry = index.entries->at(*row);
        const KorvoGrafanaTheme theme = ref.watch(grafanaThemeProvider);
        const ds::FernloColors &colors = ds::FernloColors::forAppearance(ref.watch(resolvedAppearanceProvider));
        Panel panel = entry.panel;
        if (!index.templating.isEmpty()) {
            const TemplateValues values = ref.watch(variableStateProvider(page));
            panel.title = interpolateVariablesAsText(panel.title, values, index.templating);
        }
        ReadingState state = summaryResolve(colors, *slot.data, panel, theme);
        return SummaryReading{false, DashboardPanelReading{std::move(panel), entry.sectionId, std::move(state)}};
    });

// How many of a page's summary panels are read so far: a slice more each
// turn, so that a page of thousands does not start all their data in one.
class SummaryAdmission final : public Notifier<qsizetype> {
public:
    explicit SummaryAdmission(SiteDashboardKey key)
        : m_key(std::move(key))
    {
    }

    qsizetype build() override
    {
        const SummaryIndex index = ref().watch(summaryIndexProvider(m_key));
        m_total = index.entries ? index.entries->size() : 0;
        m_round = std::make_shared<int>(0); // a new dashboard starts again
        if (m_total > slice)
            admitMore(m_round);
        return std::min(m_total, slice);
    }

private:
    static constexpr qsizetype slice = 150;

    void admitMore(const std::shared_ptr<int> &round)
    {
        nextTurn(nullptr, [this, weak = std::weak_ptr<int>(round)] {
            const std::shared_ptr<int> alive = weak.lock();
            if (!alive || alive != m_round)
                return;
            const qsizetype next = std::min(m_total, state() + slice);
            setState(next);
            if (next < m_total)
                admitMore(alive);
        });
    }

    SiteDashboardKey m_key;
    qsizetype m_total = 0;
    std::shared_ptr<int> m_round; // dropped with this notifier or its build
};

const auto summaryAdmissionProvider = notifierFamily<SummaryAdmission, SiteDashboardKey>(u"summaryAdmissionProvider"_s);

DashboardReadings buildReadings(Ref &ref, const SiteDashboardKey &key)
{
    const SummaryIndex index = ref.watch(summaryIndexProvider(key));
    if (!index.entries)
        return {};
    const qsizetype admitted = ref.watch(summaryAdmissionProvider(key));
    DashboardReadings readings;
    readings.readings.reserve(index.entries->size());
    for (qsizetype row = 0; row < index.entries->size(); ++row) {
        const SummaryPanel &entry = index.entries->at(row);
        if (row >= admitted) {
            ++readings.pending;
            continue;
        }
        SummaryReading reading = ref.watch(summaryReadingProvider(PanelKey{key.uid, entry.panel.id, key.slug}));
        if (reading.failed)
            ++readings.unavailable;
        else if (!reading.reading)
            ++readings.pending;
        else
            readings.readings.append(std::move(*reading.reading));
    }
    readings.charts = index.charts;
    // A tile that cannot be shown is no normal reading.
    readings.unavailable += index.refused;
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
