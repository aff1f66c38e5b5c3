/*
 * Builds the whole command center view from the state, the spacing and the width in one pass.
 * Measures, target and offline flag come first and are filled in even without a page; the groups,
 * chart slots, hero and notes follow once there is a page with content. The previous view serves
 * just to carry over an unchanged chart slot list.
 */
#include "features/overview/ui/commandcenterview.h"

#include "features/overview/state/systemgroups.h"
#include "features/overview/ui/commandcenterlayout.h"

namespace korvo {


CommandCenterView CommandCenterView::of(const CommandCenterState &state, const ds::FernloSpacing &spacing,
                                        double width, const CommandCenterView &before)
{
    CommandCenterView view;
    const CommandCenterLayout layout = commandCenterLayoutFor(spacing, width);
    view.formFactor = int(layout.formFactor);
    view.compact = layout.formFactor == ds::KorvoFormFactor::compact;
    view.groupColumns = layout.groupColumns;
    view.trendColumns = layout.trendColumns;
    view.horizontalPadding = horizontalFor(spacing, width);
    view.contentWidth = contentWidthFor(spacing, width);
    view.topPadding = spacing.unit;
    view.bottomPadding = layout.gutter;
    view.skeletonHeroHeight = layout.skeletonHeroHeight;
    // This flag also decides below which of the two pages is read, so it has to be set before the
    // page is looked up.
    view.board = state.wallMount && !view.compact;
    if (state.target) {
        view.slug = state.target->slug;
        view.uid = state.target->uid;
    }
    view.offline = state.offline;
    view.emptyText = commandcentertexts::noDashboards();

    const OverviewPage *page = (view.board ? state.boardPage : state.page).valueOrNull();
    // What follows keeps its defaults here, including an empty chart slot list, so the list is not
    // carried across a load without a page.
    if (!page || page->isEmpty())
        return view;
    // The snapshot is optional: without one the groups are still composed, and the view is neither
    // stale nor marked as having a snapshot.
    const OverviewSnapshot *snap = page->snapshot ? &*page->snapshot : nullptr;
    const OverviewCompositionLists lists = overviewCompositionLists(*page->groups, snap, page->conditions);
    view.groupCards = lists.cards;
    view.chartPanels = lists.chartPanels;
    // Another site or overview keeps nothing of the old one.
    const bool sameTarget = before.slug == view.slug && before.uid == view.uid;
    // Comparing the contents is not enough: two targets can have equal slots, so the slug and uid
    // must match too before the old list is reused.
    view.chartSlots = sameTarget && before.chartSlots.list && *before.chartSlots.list == lists.chartSlots
                          ? before.chartSlots
                          : OverviewSlotList(lists.chartSlots);
    view.hasSnapshot = snap != nullptr;
    view.groupsNote = groupsHeaderNote(lists.tileGroups, snap).value_or(QString());
    view.stale = snap && snap->isStale;
    view.heroState = page->heroState;
    view.samples = page->samples;
    view.from = page->range.from;
    view.to = page->range.to;
    view.trendNote = trendNoteFor(page->range, int(view.chartPanels.size()));
    return view;
}

} // namespace korvo
