/*
 * Builds the data for the overview's system cards and its chart list from the composed groups.
 * overviewCompositionLists() puts the groups in promoted order, finds each one's place in the
 * original composition, collects the chart slots and has overviewGroupCardOf() make a card for
 * each group with tiles. Both are plain functions without state of their own; a null snapshot is
 * allowed and gives cards without a status pill.
 */
#include "features/overview/ui/overviewcards.h"

#include "features/overview/state/groupgrid.h"
#include "features/overview/state/systemgroups.h"

using namespace Qt::StringLiterals;

namespace korvo {

OverviewGroupCard overviewGroupCardOf(const CcGroup &group, int composedIndex, const OverviewSnapshot *snapshot,
                                      const AlarmConditions &conditions)
{
    OverviewGroupCard card;
    card.key = u"group-%1"_s.arg(composedIndex);
    card.composedIndex = composedIndex;
    card.title = group.title;
    const GroupHealth health = groupHealthOf(group, snapshot);
    card.faults = health.faults;
    card.warnings = health.warnings;
    const GroupLevel level = health.level();
    card.level = int(level);
    card.chipText = health.chipText();
    card.statusPill = snapshot != nullptr;
    // Healthy here may only mean that no fault was found, so a healthy group without a healthy
    // reading is marked as having no data. The snapshot is tested first because it is dereferenced
    // last.
    card.noData = snapshot && level == GroupLevel::healthy && !groupHasHealthyReading(group, *snapshot);
    const GroupStatusPill pill = groupStatusPill(level, card.noData);
    card.pillLabel = pill.label;
    card.pillColor = int(pill.color);
    // With a snapshot the label is the pill's; without one it comes from the chip text, and stays
    // empty if that is empty too.
    if (card.statusPill)
        card.statusLabel = pill.semanticLabel();
    else if (!card.chipText.isEmpty())
        card.statusLabel = u"Group status: "_s + card.chipText;
    card.note = groupWhyFlagged(group, snapshot, conditions).value_or(QString());
    const QList<CcSlot> tileSlots = group.tileSlots();
    for (const CcSlot &slot : tileSlots) {
        const Panel &panel = slotPanel(slot);
        OverviewTile tile;
        tile.panelId = panel.id;
        tile.kind = int(slotKindOf(slot));
        tile.slot = OverviewSlot(slot);
        // A composite slot has a display name of its own; other slots use their panel's title.
        tile.title = std::holds_alternative<CcCompositeSlot>(slot) ? std::get<CcCompositeSlot>(slot).displayName()
                                                                    : panel.title;
        card.tiles.append(tile);
        // Appended together with the tile, so cellKinds[i] always belongs to tiles[i].
        card.cellKinds.append(int(groupCellKindOf(slot)));
    }
    return card;
}

OverviewCompositionLists overviewCompositionLists(const QList<CcGroup> &composed, const OverviewSnapshot *snapshot,
                                                  const AlarmConditions &conditions)
{
    OverviewCompositionLists lists;
    const QList<CcGroup> promoted = promoteGroups(composed, snapshot);
    // Marks composed groups already matched, so equal groups get different keys. With A, B, A
    // composed and A, A, B promoted the indexes are 0, 2, 1; without the marks both A cards would
    // be group-0.
    QList<bool> taken(composed.size(), false);
    for (const CcGroup &group : promoted) {
        // The composed index of the group: its place in the composition, so
        // its key stays with it when promotion reorders the cards.
        int index = -1;
        for (qsizetype i = 0; i < composed.size(); ++i) {
            if (!taken[i] && composed[i] == group) {
                index = int(i);
                taken[i] = true;
                break;
            }
        }
        // Runs before the check for tiles, so a group with charts alone still adds its charts
        // though it gets no card. Both chart lists grow together and share their indexes.
        for (const CcSlot &slot : group.slotList) {
            if (std::holds_alternative<CcChartSlot>(slot)) {
                lists.chartPanels.append(slotPanel(slot).id);
                lists.chartSlots.append(slot);
            }
        }
        if (group.tileSlots().isEmpty())
            continue;
        // tileGroups and cards are filled in step: the same index means the same group in both.
        lists.tileGroups.append(group);
        lists.cards.append(overviewGroupCardOf(group, index, snapshot, conditions));
    }
    return lists;
}

} // namespace korvo
