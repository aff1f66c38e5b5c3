/*
 * Builds the overview's live state as a chain of providers. The target names the dashboard,
 * resolvedOverviewModelProvider finds its live or cached copy, overviewPanelReadingProvider turns
 * one panel's data into a reading, and overviewSnapshotProvider walks the renderable panels and
 * tallies them. Two per-panel providers watch the same panel data, one for the reading and one for
 * whether the request has finished. The composite functions at the end only rank members against a
 * snapshot already built.
 */
#include "dashboard_state/overview/overviewsnapshot.h"

#include "dashboard_state/grafanathemeprovider.h"
#include "dashboard_state/panelkinds.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"

namespace korvo {

using namespace Qt::StringLiterals;

namespace {

// Whether the panel's data request has finished, with data or an error; a
// provider of its own so that the snapshot rebuilds only when that changes.
const Family<Provider<bool>, PanelKey> overviewPanelSettledProvider =
    family<PanelKey>(u"overviewPanelSettledProvider"_s, [](Ref &ref, const PanelKey &key) {
        const AsyncValue<PanelData> data = ref.watch(panelDataProvider(key));
        return data.valueOrNull() != nullptr || data.hasError();
    });

// A kind that loads no data (rows, text) has no reading to count.
bool consideredPanel(const Panel &panel)
{
    return panelKindOf(panel).loadsData;
}

HealthLevel memberHealth(const CcMemberSlot &member, const OverviewSnapshot &snapshot)
{
    // No reading means unknown, whether the data failed, is still awaited, or arrived without a
    // usable value.
    const PanelReading *reading = snapshot.readingOf(slotPanel(member).id);
    return reading ? reading->health : HealthLevel::unknown;
}

} // namespace

// The pointer leads into this snapshot's own list and must not outlive the snapshot.
const PanelReading *OverviewSnapshot::readingOf(int panelId) const
{
    for (const OverviewPanelReading &entry : readings) {
        if (entry.panelId == panelId)
            return &entry.reading;
    }
    return nullptr;
}

bool OverviewSnapshot::isUnloaded(int panelId) const
{
    return failedPanels.contains(panelId) || pendingPanels.contains(panelId);
}

const ResolvedOverviewModelFamily resolvedOverviewModelProvider = family<SiteDashboardKey>(
    u"_resolvedOverviewModelProvider"_s, [](Ref &ref, const SiteDashboardKey &key) -> std::optional<ResolvedOverviewModel> {
        const AsyncValue<CachedData<Dashboard>> live = ref.watch(dashboardProvider(key));
        if (const CachedData<Dashboard> *held = live.valueOrNull())
            return ResolvedOverviewModel{held->data, held->isStale, held->fetchedAt};
        // The cache is consulted only while the live provider holds no value, so a live dashboard,
        // even a stale one, wins over the stored copy.
        const AsyncValue<std::optional<CachedData<Dashboard>>> cached = ref.watch(cachedDashboardProvider(key));
        // Two levels are tested: the pointer tells that the lookup has a result, the optional
        // inside it that a copy was stored.
        if (const std::optional<CachedData<Dashboard>> *copy = cached.valueOrNull(); copy && *copy)
            return ResolvedOverviewModel{(*copy)->data, true, (*copy)->fetchedAt};
        return std::nullopt;
    });

const OverviewPanelReadingFamily overviewPanelReadingProvider =
    family<PanelKey>(u"_panelReadingProvider"_s, [](Ref &ref, const PanelKey &key) {
        const AsyncValue<PanelData> data = ref.watch(panelDataProvider(key));
        const std::optional<ResolvedOverviewModel> model =
            ref.watch(resolvedOverviewModelProvider(SiteDashboardKey{key.slug, key.dashboardUid}));
        const KorvoGrafanaTheme theme = ref.watch(grafanaThemeProvider);
        const PanelData *held = data.valueOrNull();
        if (!held)
            return OverviewPanelReadingState{};
        // From here the panel counts as having data even if no reading follows, because the model
        // is missing, the panel is not in it or its value is empty. The snapshot therefore does
        // not list it as failed or pending.
        OverviewPanelReadingState state{true, held->isStale, std::nullopt};
        if (!model)
            return state;
        const QList<Panel> panels = renderablePanels(model->dashboard);
        const auto panel = std::find_if(panels.cbegin(), panels.cend(),
                                        [&](const Panel &p) { return p.id == key.panelId; });
        if (panel != panels.cend())
            state.reading = resolveWorstPanelReading(held->data, *panel, theme);
        return state;
    });

const Provider<std::optional<OverviewSnapshot>> overviewSnapshotProvider(
    u"overviewSnapshotProvider"_s, [](Ref &ref) -> std::optional<OverviewSnapshot> {
        const std::optional<OverviewTarget> target = ref.watch(overviewTargetProvider);
        if (!target)
            return std::nullopt;
        const std::optional<ResolvedOverviewModel> model = ref.watch(resolvedOverviewModelProvider(*target));
        if (!model)
            return std::nullopt;
        OverviewSnapshot snapshot;
        snapshot.dashboard = model->dashboard;
        snapshot.isStale = model->isStale;
        snapshot.staleTimestamp = model->staleTimestamp;
        QList<HealthLevel> levels;
        const QList<Panel> panels = renderablePanels(model->dashboard);
        for (const Panel &panel : panels) {
            if (!consideredPanel(panel))
                continue;
            const PanelKey key{target->uid, panel.id, target->slug};
            const OverviewPanelReadingState state = ref.watch(overviewPanelReadingProvider(key));
            const bool settled = ref.watch(overviewPanelSettledProvider(key));
            // Of five considered panels, two with fresh data, one with stale data, one failed and
            // one waiting give total 5, settled 4, reporting 2, one failed id and one pending id.
            ++snapshot.total;
            if (settled)
                ++snapshot.settled;
            // Without data, the settled flag alone tells a failure from a wait.
            if (!state.hasData) {
                (settled ? snapshot.failedPanels : snapshot.pendingPanels).append(panel.id);
                continue;
            }
            if (!state.isStale)
                ++snapshot.reporting;
            if (!state.reading)
                continue;
            // A panel id met twice keeps a single entry at the place of the first, so readingOf
            // has one answer per id, while total and settled count both panels.
            const auto same = std::find_if(snapshot.readings.begin(), snapshot.readings.end(),
                                           [&](const OverviewPanelReading &e) { return e.panelId == panel.id; });
            if (same != snapshot.readings.end())
                same->reading = *state.reading;
            else
                snapshot.readings.append(OverviewPanelReading{panel.id, *state.reading});
        }
        // Levels come from the finished list, so a repeated id counts once and panels without a
        // reading do not count.
        for (const OverviewPanelReading &entry : std::as_const(snapshot.readings))
            levels.append(entry.reading.health);
        snapshot.plantHealth = computePlantHealth(levels);
        return snapshot;
    });

HealthLevel compositeHealthOf(const CcCompositeSlot &slot, const OverviewSnapshot *snapshot)
{
    if (!snapshot)
        return HealthLevel::unknown;
    // Unknown has the lowest rank, so a member with a known level replaces it.
    HealthLevel worst = HealthLevel::unknown;
    bool unloaded = false;
    for (const CcMemberSlot &member : slot.members) {
        const HealthLevel level = memberHealth(member, *snapshot);
        if (healthRank(level) > healthRank(worst))
            worst = level;
        unloaded = unloaded || snapshot->isUnloaded(slotPanel(member).id);
    }
    // Healthy only when every member's data could be read.
    if (worst == HealthLevel::healthy && unloaded)
        return HealthLevel::unknown;
    return worst;
}

const CcMemberSlot *compositeHeadlineOf(const CcCompositeSlot &slot, const OverviewSnapshot *snapshot)
{
    // The primary member heads the card even when another member is in a worse state. Its pointer,
    // like those returned below, leads into slot.members.
    for (const CcMemberSlot &member : slot.members) {
        const std::optional<EquipmentRef> equipment = equipmentOf(slotPanel(member));
        if (equipment && equipment->role == u"primary"_s)
            return &member;
    }
    if (slot.members.isEmpty())
        return nullptr;
    if (!snapshot)
        return &slot.members.first();
    const CcMemberSlot *headline = &slot.members.first();
    // Starting below rank 0 lets the first member be taken even when unknown, and the strict
    // comparison keeps the earlier of equals: ranks 1, 3, 3 pick the second member.
    int best = -1;
    for (const CcMemberSlot &member : slot.members) {
        const int rank = healthRank(memberHealth(member, *snapshot));
        if (rank > best) {
            best = rank;
            headline = &member;
        }
    }
    return headline;
}

} // namespace korvo
