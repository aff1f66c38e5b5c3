#pragma once
// The overview page of the active site: which body shows (the message, the
// skeleton or the composition), and the composition's inputs: the hero's
// state and samples, the system group cards in promoted order with their
// keys, the chart slots, the trend note, the offline banner, the dimming and
// the page's measures for its width. Made by CommandCenterScreen.qml; it
// follows the active site and its overview dashboard as they change.

#include "core/kernel/asyncvalue.h"
#include "data/sitedata/repository/cacheddata.h"
#include "data/signals/sitedashboards.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "design_system/components/hero/lumoherostate.h"
#include "design_system/painters/healthsample.h"
#include "design_system/tokens/fernlospacing.h"
#include "features/overview/ui/commandcenterlayout.h"
#include "features/overview/ui/overviewcards.h"
#include "routing/ui/routerview.h"
#include "ui/viewmodel/viewmodel.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

enum class CommandCenterFace { skeleton, message, composition };

// _overviewBody: the message when the site's list is known and names no
// overview (and none is kept for it), the skeleton while there is no
// target, else the body of the target.
struct OverviewBodyChoice {
    CommandCenterFace face = CommandCenterFace::skeleton;
    QString message;
    std::optional<OverviewTarget> target;

    friend bool operator==(const OverviewBodyChoice &, const OverviewBodyChoice &) = default;
};
[[nodiscard]] OverviewBodyChoice overviewBodyOf(const std::optional<SiteDashboards> &list,
                                                const std::optional<OverviewTarget> &target);

// _dashboardBody: the loaded dashboard (kept while it reloads), the failure
// message, or while loading the cached copy (not in board mode), else the
// skeleton.
struct DashboardBodyChoice {
    CommandCenterFace face = CommandCenterFace::skeleton;
    QString message;
    std::optional<Dashboard> dashboard;
    bool fromCache = false;
};
[[nodiscard]] DashboardBodyChoice dashboardBodyOf(const AsyncValue<CachedData<Dashboard>> &live,
                                                  const AsyncValue<std::optional<CachedData<Dashboard>>> &cached,
                                                  bool board);

class CommandCenterModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloSpacing spacing READ spacing WRITE setSpacing NOTIFY inputsChanged)
    Q_PROPERTY(korvo::routing::RouterView *router READ router WRITE setRouter NOTIFY inputsChanged)

    // The page's fixed texts.
    Q_PROPERTY(QString titleText READ titleText CONSTANT)
    Q_PROPERTY(QString offlineText READ offlineText CONSTANT)
    Q_PROPERTY(QString systemGroupsTitle READ systemGroupsTitle CONSTANT)
    Q_PROPERTY(QString trendsTitle READ trendsTitle CONSTANT)
    Q_PROPERTY(QString loadingText READ loadingText CONSTANT)
    Q_PROPERTY(QString plantStatusText READ plantStatusText CONSTANT)

    Q_PROPERTY(Face face READ face NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString slug READ slug NOTIFY changed)
    Q_PROPERTY(QString uid READ uid NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    // The snapshot came from the offline cache: the page is dimmed.
    Q_PROPERTY(bool stale READ stale NOTIFY changed)
    Q_PROPERTY(korvo::ds::LumoHeroState heroState READ heroState NOTIFY changed)
    Q_PROPERTY(korvo::ds::HealthSampleSeries samples READ samples NOTIFY changed)
    Q_PROPERTY(QDateTime from READ from NOTIFY changed)
    Q_PROPERTY(QDateTime to READ to NOTIFY changed)
    // OverviewGroupCard entries, keyed "group-<composed index>", in promoted order.
    Q_PROPERTY(QVariantList groupCards READ groupCards NOTIFY changed)
    Q_PROPERTY(QString groupsNote READ groupsNote NOTIFY changed)
    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY changed)
    // The chart slots' panel ids, group by group in promoted order.
    Q_PROPERTY(QVariantList chartPanels READ chartPanels NOTIFY changed)
    Q_PROPERTY(korvo::OverviewSlotList chartSlots READ chartSlots NOTIFY changed)
    Q_PROPERTY(QString trendNote READ trendNote NOTIFY changed)

    // Board mode: the wall-mount display is active and the window is not compact.
    Q_PROPERTY(bool board READ board NOTIFY boardChanged)

    Q_PROPERTY(int formFactor READ formFactor NOTIFY layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(int groupColumns READ groupColumns NOTIFY layoutChanged)
    Q_PROPERTY(int trendColumns READ trendColumns NOTIFY layoutChanged)
    Q_PROPERTY(double horizontalPadding READ horizontalPadding NOTIFY layoutChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY layoutChanged)
    Q_PROPERTY(double topPadding READ topPadding NOTIFY layoutChanged)
    Q_PROPERTY(double bottomPadding READ bottomPadding NOTIFY layoutChanged)
    Q_PROPERTY(double skeletonHeroHeight READ skeletonHeroHeight NOTIFY layoutChanged)

public:
    enum Face { Skeleton, Message, Composition };
    Q_ENUM(Face)

    explicit CommandCenterModel(QObject *parent = nullptr);

    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] ds::FernloSpacing spacing() const { return m_spacing; }
    void setSpacing(const ds::FernloSpacing &spacing);
    [[nodiscard]] routing::RouterView *router() const { return m_router; }
    void setRouter(routing::RouterView *router);

    [[nodiscard]] static QString titleText() { return commandcentertexts::title(); }
    [[nodiscard]] static QString offlineText() { return commandcentertexts::offline(); }
    [[nodiscard]] static QString systemGroupsTitle() { return commandcentertexts::systemGroups(); }
    [[nodiscard]] static QString trendsTitle() { return commandcentertexts::trends(); }
    [[nodiscard]] static QString loadingText() { return commandcentertexts::loading(); }
    [[nodiscard]] static QString plantStatusText() { return commandcentertexts::plantStatus(); }

    [[nodiscard]] Face face() const { return m_face; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QString slug() const { return m_target ? m_target->slug : QString(); }
    [[nodiscard]] QString uid() const { return m_target ? m_target->uid : QString(); }
    [[nodiscard]] bool offline() const { return m_offline; }
    [[nodiscard]] bool stale() const { return m_stale; }
    [[nodiscard]] ds::LumoHeroState heroState() const { return m_heroState; }
    [[nodiscard]] ds::HealthSampleSeries samples() const { return m_samples; }
    [[nodiscard]] QDateTime from() const { return m_from; }
    [[nodiscard]] QDateTime to() const { return m_to; }
    [[nodiscard]] QVariantList groupCards() const;
    [[nodiscard]] const QList<OverviewGroupCard> &cards() const { return m_cards; }
    [[nodiscard]] QString groupsNote() const { return m_groupsNote; }
    [[nodiscard]] bool hasSnapshot() const { return m_hasSnapshot; }
    [[nodiscard]] QVariantList chartPanels() const;
    [[nodiscard]] const QList<int> &chartPanelIds() const { return m_chartPanels; }
    [[nodiscard]] OverviewSlotList chartSlots() const { return m_chartSlots; }
    [[nodiscard]] QString trendNote() const { return m_trendNote; }
    [[nodiscard]] bool board() const { return m_wallMount && !compact(); }
    // The dashboard the page shows, while it shows one.
    [[nodiscard]] const std::optional<Dashboard> &dashboard() const { return m_dashboard; }

    [[nodiscard]] int formFactor() const;
    [[nodiscard]] bool compact() const;
    [[nodiscard]] int groupColumns() const;
    [[nodiscard]] int trendColumns() const;
    [[nodiscard]] double horizontalPadding() const;
    [[nodiscard]] double contentWidth() const;
    [[nodiscard]] double topPadding() const { return m_spacing.unit; }
    [[nodiscard]] double bottomPadding() const;
    [[nodiscard]] double skeletonHeroHeight() const;

    // "/dashboards/d/<overview uid>".
    Q_INVOKABLE void drill();
    // The panel's place on its dashboard; the dashboard alone without a panel.
    Q_INVOKABLE void drillPanel(const QString &dashboardUid, const QVariant &panelId);
    Q_INVOKABLE void navigate(const QString &location);

Q_SIGNALS:
    void inputsChanged();
    void changed();
    void layoutChanged();
    void boardChanged();

protected:
    void attached() override;

private:
    void update();
    void watchTarget();
    void compose(const Dashboard &dashboard);

    double m_width = 0;
    ds::FernloSpacing m_spacing;
    QPointer<routing::RouterView> m_router;

    std::optional<OverviewTarget> m_target;
    Subscription m_dashboardWatch;
    Subscription m_cachedWatch;
    Face m_face = Skeleton;
    QString m_message;
    bool m_offline = false;
    bool m_stale = false;
    bool m_hasSnapshot = false;
    ds::LumoHeroState m_heroState;
    ds::HealthSampleSeries m_samples;
    QDateTime m_from;
    QDateTime m_to;
    QList<OverviewGroupCard> m_cards;
    QString m_groupsNote;
    QList<int> m_chartPanels;
    // Kept while its slots are unchanged, so the trend band keeps its tiles.
    OverviewSlotList m_chartSlots;
    QString m_trendNote;
    bool m_wallMount = false;
    bool m_wasBoard = false;
    std::optional<Dashboard> m_dashboard;
};

} // namespace korvo
