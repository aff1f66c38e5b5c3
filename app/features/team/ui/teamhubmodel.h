#pragma once
// The team hub for QML ("/team"): the screen's measures, the page's cards
// (no site, not a manager), and the hub's header, stale and on-call rows,
// statistics, tab counts and People tab, from the providers it listens to.
// It holds only the busy member; refresh, tab changes and member actions
// start here.

#include "core/kernel/providers.h"
#include "features/team/state/teamhub.h"
#include "features/team/state/teamlayout.h"
#include "routing/ui/routerview.h"
#include "features/team/ui/busymembers.h"
#include "ui/viewmodel/viewmodel.h"

#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::teamui {

class TeamHubModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // A TeamTab value.
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY inputsChanged)
    // The width the screen gets.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(korvo::routing::RouterView *router READ router WRITE setRouter NOTIFY inputsChanged)
    // The item whose theme measures text and whose window shows sheets.
    Q_PROPERTY(QQuickItem *context READ context WRITE setContext NOTIFY inputsChanged)

    Q_PROPERTY(double gutter READ gutter NOTIFY changed)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY changed)
    Q_PROPERTY(bool compact READ compact NOTIFY changed)
    Q_PROPERTY(PageState pageState READ pageState NOTIFY changed)
    Q_PROPERTY(QString cardTitle READ cardTitle NOTIFY changed)
    Q_PROPERTY(QString cardSubtitle READ cardSubtitle NOTIFY changed)
    Q_PROPERTY(QString siteName READ siteName NOTIFY changed)
    Q_PROPERTY(QString siteSlug READ siteSlug NOTIFY changed)
    Q_PROPERTY(QString headerLine READ headerLine NOTIFY changed)
    Q_PROPERTY(bool showInvite READ showInvite NOTIFY changed)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY changed)
    Q_PROPERTY(bool staleShown READ staleShown NOTIFY changed)
    Q_PROPERTY(bool siteOnCallShown READ siteOnCallShown NOTIFY changed)
    Q_PROPERTY(QString siteOnCallTitle READ siteOnCallTitle NOTIFY changed)
    Q_PROPERTY(QString siteOnCallSubtitle READ siteOnCallSubtitle NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QStringList counts READ counts NOTIFY changed)
    Q_PROPERTY(ListState listState READ listState NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    Q_PROPERTY(bool rosterEmpty READ rosterEmpty NOTIFY changed)
    Q_PROPERTY(bool hasOthers READ hasOthers NOTIFY changed)
    Q_PROPERTY(bool wide READ wide NOTIFY changed)
    Q_PROPERTY(double mainWidth READ mainWidth NOTIFY changed)
    Q_PROPERTY(double sideWidth READ sideWidth NOTIFY changed)
    Q_PROPERTY(double columnGap READ columnGap NOTIFY changed)
    Q_PROPERTY(int mainDensity READ mainDensity NOTIFY changed)
    Q_PROPERTY(int sideDensity READ sideDensity NOTIFY changed)
    Q_PROPERTY(QString siteHeading READ siteHeading NOTIFY changed)
    Q_PROPERTY(QString siteCountLine READ siteCountLine NOTIFY changed)
    Q_PROPERTY(QString noSiteGroupRow READ noSiteGroupRow NOTIFY changed)
    Q_PROPERTY(QVariantList siteGroups READ siteGroups NOTIFY changed)
    Q_PROPERTY(QVariantList sideGroups READ sideGroups NOTIFY changed)
    // The members whose writes run; their rows take no input.
    Q_PROPERTY(korvo::BusyMembers *busy READ busy CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    enum class PageState { noSite, notManager, hub };
    Q_ENUM(PageState)
    enum class ListState { loading, failed, list };
    Q_ENUM(ListState)

    explicit TeamHubModel(QObject *parent = nullptr);
    ~TeamHubModel() override;

    [[nodiscard]] int tab() const { return m_tab; }
    void setTab(int tab);
    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] routing::RouterView *router() const { return m_router; }
    void setRouter(routing::RouterView *router);
    [[nodiscard]] QQuickItem *context() const { return m_context; }
    void setContext(QQuickItem *context);

    [[nodiscard]] double gutter() const { return m_gutter; }
    [[nodiscard]] double contentWidth() const { return m_contentWidth; }
    [[nodiscard]] bool compact() const { return m_compact; }
    [[nodiscard]] PageState pageState() const { return m_pageState; }
    [[nodiscard]] QString cardTitle() const { return m_cardTitle; }
    [[nodiscard]] QString cardSubtitle() const { return m_cardSubtitle; }
    [[nodiscard]] QString siteName() const { return m_siteName; }
    [[nodiscard]] QString siteSlug() const { return m_slug.value_or(QString()); }
    [[nodiscard]] QString headerLine() const { return m_headerLine; }
    [[nodiscard]] bool showInvite() const { return m_showInvite; }
    [[nodiscard]] bool canInvite() const { return !m_assignable.isEmpty(); }
    [[nodiscard]] bool staleShown() const { return m_staleShown; }
    [[nodiscard]] bool siteOnCallShown() const { return m_siteOnCall.has_value(); }
    [[nodiscard]] QString siteOnCallTitle() const { return m_siteOnCall ? m_siteOnCall->title : QString(); }
    [[nodiscard]] QString siteOnCallSubtitle() const { return m_siteOnCall ? m_siteOnCall->subtitle : QString(); }
    [[nodiscard]] QVariantList tiles() const { return m_tiles; }
    [[nodiscard]] QStringList counts() const { return m_counts; }
    [[nodiscard]] ListState listState() const { return m_listState; }
    [[nodiscard]] QString failureText() const { return m_failureText; }
    [[nodiscard]] bool rosterEmpty() const { return m_rosterEmpty; }
    [[nodiscard]] bool hasOthers() const { return m_hasOthers; }
    [[nodiscard]] bool wide() const { return m_layout.wide; }
    [[nodiscard]] double mainWidth() const { return m_layout.mainWidth; }
    [[nodiscard]] double sideWidth() const { return m_layout.sideWidth; }
    [[nodiscard]] double columnGap() const { return m_layout.columnGap; }
    [[nodiscard]] int mainDensity() const { return int(m_layout.mainDensity); }
    [[nodiscard]] int sideDensity() const { return int(m_layout.sideDensity); }
    [[nodiscard]] QString siteHeading() const { return m_siteHeading; }
    [[nodiscard]] QString siteCountLine() const { return m_siteCountLine; }
    [[nodiscard]] QString noSiteGroupRow() const { return m_noSiteGroupRow; }
    [[nodiscard]] QVariantList siteGroups() const { return m_siteGroups; }
    [[nodiscard]] QVariantList sideGroups() const { return m_sideGroups; }
    [[nodiscard]] BusyMembers *busy() const { return m_busy; }
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] const std::optional<QString> &slug() const { return m_slug; }
    [[nodiscard]] const std::optional<TeamRoster> &roster() const { return m_roster; }

    // Hub.open: navigates to the tab's location unless it is the tab shown.
    Q_INVOKABLE void open(int tab);
    // Hub.refresh: everything the hub shows, read again.
    Q_INVOKABLE void refresh();
    QCoro::Task<> refreshTask();
    // A member row's tap: the member sheet and what it asks for.
    Q_INVOKABLE void openMember(int index);
    // "Invite member".
    Q_INVOKABLE void invite();
    // A location inside the app ("/team/partners/<slug>", "/team?tab=oncall").
    Q_INVOKABLE void go(const QString &location);

Q_SIGNALS:
    void inputsChanged();
    void changed();
    void refreshingChanged();
    // The shown tab changed from what it was: the tab bar is brought into view.
    void tabShown();

protected:
    void attached() override;

private:
    void scheduleUpdate() { scheduleRebuild(); }
    void rebuild() override { update(); }
    void update();
    void watchSite();

    int m_tab = 0;
    double m_width = 0;
    QPointer<routing::RouterView> m_router;
    QPointer<QQuickItem> m_context;

    std::optional<QString> m_watchedSlug;
    std::vector<Subscription> m_siteSubscriptions;

    double m_gutter = 16;
    double m_contentWidth = 0;
    bool m_compact = true;
    PageState m_pageState = PageState::noSite;
    QString m_cardTitle;
    QString m_cardSubtitle;
    std::optional<QString> m_slug;
    QString m_siteName;
    QString m_headerLine;
    QList<FlRole> m_assignable;
    bool m_showInvite = false;
    bool m_staleShown = false;
    std::optional<SiteOnCallRow> m_siteOnCall;
    QVariantList m_tiles;
    QStringList m_counts;
    ListState m_listState = ListState::loading;
    QString m_failureText;
    std::optional<TeamRoster> m_roster;
    bool m_rosterEmpty = false;
    bool m_hasOthers = false;
    PeopleLayout m_layout;
    QString m_siteHeading;
    QString m_siteCountLine;
    QString m_noSiteGroupRow;
    QVariantList m_siteGroups;
    QVariantList m_sideGroups;
    BusyMembers *m_busy = nullptr;
    bool m_refreshing = false;
};

} // namespace korvo::teamui
