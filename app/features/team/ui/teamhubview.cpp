/*
 * Builds the hub's view value in one pass from the state, the spacing and the width. The page's
 * measures and card texts are set for each page, the header, on-call row, tiles and counts only
 * for the hub page, and the groups only once a roster is there. What is not filled keeps the
 * defaults of the header's members. The column layout comes last because it depends on what the
 * roster said.
 */
#include "features/team/ui/teamhubview.h"

#include "design_system/theme/korvoformfactor.h"
#include "features/team/state/teamlayout.h"

using namespace Qt::StringLiterals;

namespace korvo::teamui {

namespace {

TeamGroupItem groupItemOf(const PeopleGroup &g, const TeamRoster &roster, const QDateTime &now)
{
    // The two flags ask for on-call pills and leave the origin pill out.
    TeamGroupItem item = TeamGroupItem::of(g.group, roster, now, true, false);
    if (g.footer)
        item.setFooter(*g.footer);
    return item;
}

TeamGroupItem missingPartnerItemOf(const MissingPartnerCard &missing)
{
    // No member rows are added: the count is a fixed 0 and emptyRow holds the text shown in their
    // place.
    TeamGroupItem card;
    card.title = missing.header;
    card.caption = missing.caption;
    card.count = u"0"_s;
    card.emptyRow = missing.row;
    if (missing.footer)
        card.setFooter(*missing.footer);
    return card;
}

} // namespace

TeamHubView TeamHubView::of(const TeamHubState &state, const ds::FernloSpacing &spacing, double width, bool tracksFit)
{
    TeamHubView view;
    view.gutter = ManageTeamScreen::gutterFor(spacing, width);
    view.contentWidth = ManageTeamScreen::contentWidthFor(spacing, width);
    view.compact = ds::formFactorFor(width) == ds::KorvoFormFactor::compact;
    view.page = state.page;
    view.cardTitle = state.cardTitle;
    view.cardSubtitle = state.cardSubtitle;
    view.siteName = state.siteName;
    view.siteSlug = state.slug.value_or(QString());
    if (state.page == TeamHubPage::hub) {
        view.headerLine = state.headerLine;
        view.showInvite = state.showInvite;
        view.canInvite = !state.assignable.isEmpty();
        if (state.siteOnCall) {
            view.siteOnCallShown = true;
            view.siteOnCallTitle = state.siteOnCall->title;
            view.siteOnCallSubtitle = state.siteOnCall->subtitle;
        }
        for (const TeamStatTileSpec &spec : state.tiles)
            view.tiles.append(TeamStatTileItem::of(spec));
        // The view has three count slots, filled by position; a count that is absent becomes an
        // empty string, so {4, none, 2} reads as "4", "", "2".
        for (int i = 0; i < 3; ++i)
            view.counts[i] = state.counts[size_t(i)].value_or(QString());
    }
    // Tested apart from the page: without a roster value the headings stay empty and hasOthers
    // stays false.
    if (const HubRoster *roster = state.roster.valueOrNull()) {
        const PeoplePlan &plan = roster->plan;
        view.hasOthers = plan.hasOthers;
        view.siteHeading = plan.siteHeading;
        view.siteCountLine = plan.siteCountLine;
        view.noSiteGroupRow = plan.noSiteGroupRow.value_or(QString());
        for (const PeopleGroup &g : plan.siteGroups)
            view.siteGroups.append(groupItemOf(g, roster->roster, roster->now));
        for (const PeopleGroup &g : plan.otherGroups)
            view.sideGroups.append(groupItemOf(g, roster->roster, roster->now));
        // Appended after the other groups, so this card is the last in the side column.
        if (plan.missingPartner)
            view.sideGroups.append(missingPartnerItemOf(*plan.missingPartner));
    }
    // Must follow the roster block, which sets hasOthers, and the content width set at the top.
    const PeopleLayout layout = peopleLayoutFor(spacing, width, view.contentWidth, view.hasOthers, tracksFit);
    view.wide = layout.wide;
    view.mainWidth = layout.mainWidth;
    view.sideWidth = layout.sideWidth;
    view.columnGap = layout.columnGap;
    view.mainDensity = layout.mainDensity;
    view.sideDensity = layout.sideDensity;
    return view;
}

} // namespace korvo::teamui
