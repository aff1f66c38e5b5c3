#include "features/team/ui/teamhubmodel.h"

#include "core/config/configproviders.h"
#include "core/kernel/async.h"
#include "data/sites/activesiteprovider.h"
#include "design_system/theme/fernlo.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/effectiveidentity.h"
#include "features/team/state/oncallboarddata.h"
#include "features/team/state/siteoncall.h"
#include "features/team/state/teamerrors.h"
#include "features/team/state/teamproviders.h"
#include "features/team/ui/teamflows.h"
#include "features/team/ui/teammeasures.h"
#include "features/team/ui/teamrowitems.h"
#include "features/team/ui/teamtabitem.h"

#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace korvo::teamui {

namespace {

TeamGroupItem groupItemOf(const PeopleGroup &g, const TeamRoster &roster, const QDateTime &now)
{
    TeamGroupItem item = TeamGroupItem::of(g.group, roster, now, true, false);
    if (g.footer)
        item.setFooter(*g.footer);
    return item;
}

} // namespace

TeamHubModel::TeamHubModel(QObject *parent)
    : ViewModel(parent)
    , m_busy(new BusyMembers(this))
{
    connect(this, &TeamHubModel::inputsChanged, this, &TeamHubModel::scheduleUpdate);
}

TeamHubModel::~TeamHubModel() = default;

void TeamHubModel::setTab(int tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT inputsChanged();
    Q_EMIT tabShown();
}

void TeamHubModel::setWidth(double width)
{
    if (qFuzzyCompare(m_width + 1, width + 1))
        return;
    m_width = width;
    Q_EMIT inputsChanged();
}

void TeamHubModel::setRouter(routing::RouterView *router)
{
    if (m_router == router)
        return;
    m_router = router;
    Q_EMIT inputsChanged();
}

void TeamHubModel::setContext(QQuickItem *context)
{
    if (m_context == context)
        return;
    m_context = context;
    Q_EMIT inputsChanged();
}

void TeamHubModel::attached()
{
    listen(currentClientIdProvider, [this](const std::optional<QString> &) { scheduleUpdate(); });
    listen(activeSiteProvider, [this](const std::optional<Site> &) { scheduleUpdate(); });
    listen(flClaimsProvider, [this](const std::optional<FlClaims> &) { scheduleUpdate(); });
    listen(effectiveIdentityProvider, [this](const std::optional<EffectiveIdentity> &) { scheduleUpdate(); });
    listen(onCallClockProvider, [this](const std::function<QDateTime()> &) { scheduleUpdate(); });
    update();
}

void TeamHubModel::watchSite()
{
    if (m_watchedSlug == m_slug && (!m_slug || !m_siteSubscriptions.empty()))
        return;
    m_siteSubscriptions.clear();
    m_watchedSlug = m_slug;
    ProviderContainer &c = container();
    m_siteSubscriptions.push_back(c.listen(partnersProvider, [this](const auto &) { scheduleUpdate(); }));
    if (!m_slug)
        return;
    const QString slug = *m_slug;
    m_siteSubscriptions.push_back(c.listen(teamListProvider(slug), [this](const auto &) { scheduleUpdate(); }));
    m_siteSubscriptions.push_back(
        c.listen(siteOnCallIndexProvider(slug), [this](const auto &) { scheduleUpdate(); }));
    m_siteSubscriptions.push_back(
        c.listen(onCallBoardDataProvider(slug), [this](const auto &) { scheduleUpdate(); }));
}

void TeamHubModel::update()
{
    if (!isAttached())
        return;
    ProviderContainer &c = container();
    const ds::FernloSpacing spacing = m_context && ds::Fernlo::of(m_context) ? ds::flSpacing(m_context)
                                                                            : ds::FernloSpacing::standard();
    m_gutter = ManageTeamScreen::gutterFor(spacing, m_width);
    m_contentWidth = ManageTeamScreen::contentWidthFor(spacing, m_width);
    m_compact = ds::formFactorFor(m_width) == ds::KorvoFormFactor::compact;

    const std::optional<QString> slug = c.read(currentClientIdProvider);
    m_slug = slug && !slug->isEmpty() ? slug : std::nullopt;
    const std::optional<FlClaims> claims = c.read(flClaimsProvider);
    const std::optional<Site> site = c.read(activeSiteProvider);
    m_siteName = site && m_slug && site->slug == *m_slug && !site->name.isEmpty() ? site->name : m_slug.value_or(QString());

    m_roster.reset();
    m_siteGroups.clear();
    m_sideGroups.clear();
    m_tiles.clear();
    m_counts = {QString(), QString(), QString()};
    m_siteOnCall.reset();
    m_staleShown = false;
    m_showInvite = false;
    m_assignable.clear();
    m_failureText.clear();
    m_rosterEmpty = false;
    m_hasOthers = false;
    m_siteHeading.clear();
    m_siteCountLine.clear();
    m_noSiteGroupRow.clear();

    if (!m_slug) {
        m_siteSubscriptions.clear();
        m_watchedSlug.reset();
        m_pageState = PageState::noSite;
        m_cardTitle = noSiteTitle();
        m_cardSubtitle = noSiteSubtitle();
        Q_EMIT changed();
        return;
    }
    if (!claims || !claims->canManageTeam(*m_slug)) {
        m_siteSubscriptions.clear();
        m_watchedSlug.reset();
        m_pageState = PageState::notManager;
        m_cardTitle = notManagerTitle();
        m_cardSubtitle = notManagerSubtitle(m_siteName);
        Q_EMIT changed();
        return;
    }
    m_pageState = PageState::hub;
    m_cardTitle.clear();
    m_cardSubtitle.clear();
    watchSite();

    const QString s = *m_slug;
    const AsyncValue<QList<TeamMember>> list = c.read(teamListProvider(s));
    const OnCallIndex index = c.read(siteOnCallIndexProvider(s));
    const AsyncValue<QList<PartnerSummary>> partnersValue = c.read(partnersProvider);
    const QList<PartnerSummary> partners = partnersValue.valueOrNull() ? *partnersValue.valueOrNull()
                                                                       : QList<PartnerSummary>{};
    const AsyncValue<OnCallBoard> board = c.read(onCallBoardDataProvider(s));
    const std::optional<EffectiveIdentity> me = c.read(effectiveIdentityProvider);
    const QDateTime now = c.read(onCallClockProvider)();

    const OnCallHeadline headline = deriveOnCallHeadline(board);
    m_assignable = assignableRolesFor(claims->roleFor(s), claims->superAdmin);

    if (const QList<TeamMember> *members = list.valueOrNull()) {
        const auto mayManage = [claims, s](FlRole role) { return hubMayManageRole(claims, s, role); };
        m_roster = deriveRoster(mayManage, *members, now, me ? me->email : QString(), me ? me->username : QString(),
                                true, siteOriginOnly, index);
    }
    m_staleShown = m_roster.has_value() && list.hasError();
    m_listState = m_roster ? ListState::list : list.hasError() ? ListState::failed : ListState::loading;
    if (m_listState == ListState::failed)
        m_failureText = teamErrorText(list.error());

    const auto counts = hubTabCounts(m_roster, headline);
    for (int i = 0; i < 3; ++i)
        m_counts[i] = counts[size_t(i)].value_or(QString());

    std::optional<TeamStats> stats;
    if (m_roster)
        stats = deriveTeamStats(*m_roster);
    for (const TeamStatTileSpec &spec : teamStatTiles(stats, !m_roster && list.hasError(), headline))
        m_tiles.append(QVariant::fromValue(TeamStatTileItem::of(spec)));

    std::optional<OnCallBoard> shownBoard;
    if (const OnCallBoard *b = board.valueOrNull())
        shownBoard = *b;
    m_siteOnCall = siteOnCallRowFor(shownBoard, index, m_siteName);
    m_headerLine = hubHeaderLine(m_siteName, m_roster, partners, s);
    m_showInvite = m_roster && !m_roster->entries.isEmpty() && !m_assignable.isEmpty();

    if (m_roster) {
        const PeoplePlan plan = peoplePlanFor(*m_roster, partners, s, m_siteName, claims);
        m_rosterEmpty = plan.empty;
        m_hasOthers = plan.hasOthers;
        m_siteHeading = plan.siteHeading;
        m_siteCountLine = plan.siteCountLine;
        m_noSiteGroupRow = plan.noSiteGroupRow.value_or(QString());
        for (const PeopleGroup &g : plan.siteGroups)
            m_siteGroups.append(QVariant::fromValue(groupItemOf(g, *m_roster, now)));
        for (const PeopleGroup &g : plan.otherGroups)
            m_sideGroups.append(QVariant::fromValue(groupItemOf(g, *m_roster, now)));
        if (plan.missingPartner) {
            TeamGroupItem card;
            card.title = plan.missingPartner->header;
            card.caption = plan.missingPartner->caption;
            card.count = u"0"_s;
            card.emptyRow = plan.missingPartner->row;
            if (plan.missingPartner->footer)
                card.setFooter(*plan.missingPartner->footer);
            m_sideGroups.append(QVariant::fromValue(card));
        }
    }
    const bool fits = m_context && ds::Fernlo::of(m_context) ? tracksFitAt(m_context) : true;
    m_layout = peopleLayoutFor(spacing, m_width, m_contentWidth, m_hasOthers, fits);
    Q_EMIT changed();
}

void TeamHubModel::open(int tab)
{
    if (tab == m_tab || !m_router)
        return;
    m_router->go(teamTabLocation(toTeamTab(tab)));
}

void TeamHubModel::go(const QString &location)
{
    if (m_router)
        m_router->go(location);
}

void TeamHubModel::refresh() { fireAndForget(refreshTask(), u"team hub refresh"_s); }

QCoro::Task<> TeamHubModel::refreshTask()
{
    if (!isAttached() || !m_slug)
        co_return;
    QPointer<TeamHubModel> self(this);
    ProviderContainer &c = container();
    const QString slug = *m_slug;
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    c.invalidate(siteOnCallProvider(slug));
    c.invalidate(partnersProvider);
    auto board = c.read(onCallBoardDataProvider(slug).notifier()).reload();
    auto list = [](ProviderContainer &container, QString key) -> QCoro::Task<> {
        try {
            (void)co_await container.refresh(teamListProvider(key).future());
        } catch (...) {
            // The list's state shows it: the stale row or the failure card.
        }
    }(c, slug);
    co_await std::move(list);
    co_await std::move(board);
    if (!self)
        co_return;
    m_refreshing = false;
    Q_EMIT refreshingChanged();
}

void TeamHubModel::openMember(int index)
{
    if (!m_roster || index < 0 || index >= m_roster->entries.size() || !m_slug)
        return;
    const RosterEntry entry = m_roster->entries[index];
    if (m_busy->isBusy(entry.member.username))
        return;
    startOpenMember(this, entry);
}

void TeamHubModel::invite()
{
    if (!m_slug || m_assignable.isEmpty())
        return;
    startAddMember(this);
}

} // namespace korvo::teamui
