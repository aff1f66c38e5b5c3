/*
 * Works out, as plain value structs, the texts, colours and geometry that slot tiles, composite
 * cards, the stat cluster and the trend band show. Only slotPanelStateProvider touches the
 * provider graph; the functions around it compute from their arguments. For a composite card,
 * compositeCardOf gets interpolated titles and staleness through stateOf, while its level,
 * headline and values depend on the snapshot, and compositeReadingOf joins the two for one member.
 * A null snapshot or a missing reading becomes a dash, so that absent data is not mistaken for a
 * zero.
 */
#include "features/overview/state/slottiles.h"

#include "dashboard_state/interpolatedpanel.h"
#include "dashboard_state/paneltiledata.h"
#include "design_system/art/safetyglyphs.h"
#include "features/overview/state/herostate.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Only exactly 1 takes the singular, so 0 reads "0 alarms".
QString counted(qsizetype n, const QString &one, const QString &many)
{
    return QString::number(n) + u' ' + (n == 1 ? one : many);
}

} // namespace

SlotTileKind slotTileKindOf(const CcSlot &slot)
{
    // With no default label, a compiler that checks enum switches can point here when a kind is
    // added; until it gets a case, it ends up as a plain panel tile.
    switch (slotKindOf(slot)) {
    case CcSlotKind::status: return SlotTileKind::status;
    case CcSlotKind::chart: return SlotTileKind::chart;
    case CcSlotKind::composite: return SlotTileKind::composite;
    case CcSlotKind::gauge:
    case CcSlotKind::value:
    case CcSlotKind::passthrough: break;
    }
    return SlotTileKind::panel;
}

QString slotTileLabel(const QString &title)
{
    return title.isEmpty() ? u"Open dashboard"_s : title + u" \u2014 open dashboard"_s;
}

QString compositeDisplayName(const CcCompositeSlot &slot, const Panel &interpolatedRepresentative)
{
    // Equality with the raw title is the sign that the name came from the panel and may still hold
    // variables. The comparison has to use the stored title: an interpolated one would no longer
    // match once a variable was replaced.
    const QString name = slot.displayName();
    return name == slot.panel.title ? interpolatedRepresentative.title : name;
}

const Family<Provider<SlotPanelState>, PanelTileKey> slotPanelStateProvider = family<PanelTileKey>(
    u"slotPanelStateProvider"_s, [](Ref &ref, const PanelTileKey &key) {
        SlotPanelState state;
        state.panel = interpolatedPanel(ref, key.dashboardUid, key.panel, key.slug);
        // Watching, rather than reading once, recomputes the state when the panel's data changes.
        // The data is keyed by dashboard, panel id and slug alone, while the interpolation above
        // needs the whole panel.
        const PanelTileDataState data = ref.watch(panelTileDataProvider(PanelKey{key.dashboardUid, key.panel.id, key.slug}));
        state.stale = data.value && data.value->isStale;
        return state;
    });

StatusTileLook statusTileLookOf(const PanelReading *reading, bool stale, const ds::FernloColors &colors)
{
    // hasData is what tells this dash apart from a reading whose own text is a dash. The stale
    // flag is passed on even here.
    if (!reading)
        return {u"\u2014"_s, QColor(Qt::transparent), stale, false};
    return {reading->text, parsePanelColor(reading->color, colors.textPrimary), stale, true};
}

CompositeLevelLook compositeLevelLookOf(HealthLevel level, const ds::FernloColors &colors)
{
    // Healthy and unknown both go without badge and severity and differ only in colour. Severity
    // is a plain int so that -1 can stand for none.
    switch (level) {
    case HealthLevel::alarm: return {colors.critical, u"ALARM"_s, int(ds::SafetySeverity::critical)};
    case HealthLevel::warning: return {colors.warning, u"WARNING"_s, int(ds::SafetySeverity::warning)};
    case HealthLevel::healthy: return {colors.success, QString(), -1};
    case HealthLevel::unknown: break;
    }
    return {colors.stale, QString(), -1};
}

ds::CompositeReading compositeReadingOf(const CcMemberSlot &member, const SlotPanelState &state,
                                        const OverviewSnapshot *snapshot, const ds::FernloColors &colors)
{
    ds::CompositeReading out;
    out.label = state.panel.title;
    // The label comes from the interpolated panel, but the lookup goes by the id of the member's
    // stored panel.
    const PanelReading *reading = snapshot ? snapshot->readingOf(slotPanel(member).id) : nullptr;
    // Unlike statusTileLookOf, this path does not copy the stale flag: staleness is reported only
    // next to a value.
    if (!reading)
        return out; // "—", transparent, no data
    out.valueText = reading->text;
    out.color = parsePanelColor(reading->color, colors.textPrimary);
    out.isStatus = slotKindOf(member) == CcSlotKind::status;
    out.stale = state.stale;
    out.hasData = true;
    return out;
}

CompositeCardLook compositeCardOf(const CcCompositeSlot &slot, const SlotPanelStates &stateOf,
                                  const OverviewSnapshot *snapshot, const ds::FernloColors &colors)
{
    CompositeCardLook card;
    // The title has to be settled first, since the artwork below is resolved from it.
    card.title = compositeDisplayName(slot, stateOf(slot.panel).panel);
    card.level = compositeLevelLookOf(compositeHealthOf(slot, snapshot), colors);
    // The view borrows the text held by the slot, so it must not outlive it; without an equipment
    // type the artwork is resolved with no override.
    std::optional<QStringView> overrideKey;
    if (slot.equipment.type)
        overrideKey = QStringView(*slot.equipment.type);
    card.art = ds::EquipmentArt::resolve(card.title, overrideKey);
    card.ornament = QUrl(ds::EquipmentOrnaments::assetPath(card.art));
    const CcMemberSlot *headline = compositeHeadlineOf(slot, snapshot);
    // Without a headline the card keeps its title, level and artwork, but its list of readings
    // stays empty too.
    if (!headline)
        return card;
    card.headline = compositeReadingOf(*headline, stateOf(slotPanel(*headline)), snapshot, colors);
    const int headlineId = slotPanel(*headline).id;
    for (const CcMemberSlot &member : slot.members) {
        // The headline is left out by panel id, not by position, so any other member on the same
        // panel is left out with it.
        if (slotPanel(member).id != headlineId)
            card.readings.append(compositeReadingOf(member, stateOf(slotPanel(member)), snapshot, colors));
    }
    return card;
}

StatClusterLook statClusterOf(const AlarmConditions &conditions, const OverviewSnapshot *snapshot,
                              const ds::FernloColors &colors)
{
    StatClusterLook look;
    ClusterStat &critical = look.critical;
    const int n = conditions.critical();
    critical.label = u"CRITICAL CONDITIONS"_s;
    critical.value = QString::number(n);
    // Three steps: muted at zero, the critical colour while something critical is unacknowledged,
    // and the warning colour once all of it is acknowledged.
    critical.valueColor = n == 0 ? colors.textMuted
                                 : (conditions.unackedCritical ? colors.criticalText : colors.warningText);
    // The caption breaks the big figure down: 3 critical conditions may read "2 alarms · 1
    // breach". At zero there is nothing to split and the caption stays absent.
    if (n != 0) {
        const CriticalSplit split = criticalSplitOf(conditions);
        critical.caption = counted(split.alarms, u"alarm"_s, u"alarms"_s) + u" \u00b7 "_s
                           + counted(split.breaches, u"breach"_s, u"breaches"_s);
        critical.captionInline = true;
    }
    // The register lines do not depend on the critical count. Unacknowledged alerts and unwatched
    // breaches can stand below a 0, because neither has to be critical.
    if (conditions.unackedCount > 0)
        critical.registerLines.append({counted(conditions.unackedCount, u"unacknowledged alert"_s,
                                               u"unacknowledged alerts"_s),
                                       colors.textMuted});
    const QList<PanelBreach> unmatched = conditions.unmatchedPanelBreaches();
    if (!unmatched.isEmpty()) {
        // A single critical breach gives the whole line the critical colour; warnings alone leave
        // it in the warning colour.
        const bool anyCritical =
            std::any_of(unmatched.cbegin(), unmatched.cend(), [](const PanelBreach &b) { return b.critical; });
        critical.registerLines.append({u"UNWATCHED "_s + QString::number(unmatched.size()) + u" \u00b7 no alert rule"_s,
                                       anyCritical ? colors.criticalText : colors.warningText});
    }

    ClusterStat &assets = look.assets;
    assets.label = u"ASSETS ONLINE"_s;
    assets.valueColor = colors.textPrimary;
    // With 5 assets and none settled, "0/5" would claim that all are down, so a dash stands in.
    // Once one has settled the counts show, as they do when the total is 0. The null test must
    // come first, as the rest reads the snapshot.
    const bool unsettled = !snapshot || (snapshot->total > 0 && snapshot->settled == 0);
    assets.value = unsettled ? u"\u2014"_s
                             : QString::number(snapshot->reporting) + u'/' + QString::number(snapshot->total);
    assets.caption = u"reporting"_s;
    assets.captionInline = true;
    return look;
}

QString trendBandHeaderText()
{
    return u"TRENDS"_s;
}

QString trendsLinkTitle()
{
    return u"Trends"_s;
}

QString trendsLinkLabel(const QString &note)
{
    // Built from the visible title so that the spoken label follows any change to it.
    return trendsLinkTitle() + u", "_s + note;
}

// Lays the tiles out row by row from the top left. For width 316, 3 columns, tile height 50 and 5
// tiles, each tile is (316 - 16) / 3 = 100 wide, the columns start at 0, 108 and 216, and two rows
// give a height of 2 * 50 + 8 = 108.
TrendBandGrid trendBandGridOf(double width, int columns, double tileHeight, int count)
{
    TrendBandGrid grid;
    // At least one column, since the count is a divisor below.
    const int cols = std::max(columns, 1);
    // A band narrower than its gaps gets tiles of width 0, not a negative width.
    grid.tileWidth = std::max(0.0, (width - (cols - 1) * TrendBandGrid::gap) / cols);
    grid.tileHeight = tileHeight;
    for (int i = 0; i < count; ++i) {
        const int row = i / cols;
        const int col = i % cols;
        grid.tiles.append(QRectF(col * (grid.tileWidth + TrendBandGrid::gap), row * (tileHeight + TrendBandGrid::gap),
                                 grid.tileWidth, tileHeight));
    }
    // Rounds up so that a partly filled row counts: 5 tiles in 3 columns give 7 / 3 = 2. No tiles
    // give 0 rows, which the next line handles apart, as the gap term would otherwise make the
    // height -8.
    const int rows = (count + cols - 1) / cols;
    grid.height = rows == 0 ? 0 : rows * tileHeight + (rows - 1) * TrendBandGrid::gap;
    return grid;
}

} // namespace korvo
