#pragma once
// The body of the dashboard page: the page's state
// (dashboardBodyStateProvider) as the shared status (the placeholder while
// the dashboard first loads, the failure message, the page), one typed view
// with the offline banner, and the panels with the viewer's section
// overrides, the density and margins for the width it has, the toolbars, the
// sections button, the bar counts of bar-gauge banks, the jump request and
// pull-to-refresh. Made by DashboardBody.qml for one dashboard of one site;
// a new site or dashboard makes a new one.

#include "core/kernel/asyncvalue.h"
#include "design_system/tokens/fernlospacing.h"
#include "features/dashboard_viewer/state/dashboardbody.h"
#include "features/dashboard_viewer/state/dashboardbodystate.h"
#include "features/dashboard_viewer/state/dashboardbodyrules.h"
#include "dashboard_state/dashboardsummary.h"
#include "features/dashboard_viewer/ui/dashboardgridtypes.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QPointer>
#include <QSet>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <vector>

namespace korvo {

class SliceScheduler;

// One toolbar above the grid, for QML; `present` false when there is none.
class DashboardToolbarLine {
    Q_GADGET
    QML_VALUE_TYPE(dashboardToolbarLine)
    Q_PROPERTY(bool present MEMBER present)
    Q_PROPERTY(bool variables MEMBER variables)
    Q_PROPERTY(bool strip MEMBER strip)
    Q_PROPERTY(bool sectionsButton MEMBER sectionsButton)
public:
    bool present = false;
    bool variables = false;
    bool strip = false;
    bool sectionsButton = false;
    friend bool operator==(const DashboardToolbarLine &, const DashboardToolbarLine &) = default;
};

// What the page shows beside its status.
class DashboardBodyView {
    Q_GADGET
    QML_VALUE_TYPE(dashboardBodyView)
    // The device is known to be offline: the banner shows.
    Q_PROPERTY(bool offline MEMBER offline)

public:
    bool offline = false;

    friend bool operator==(const DashboardBodyView &, const DashboardBodyView &) = default;
};

class DashboardBodyModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString dashboardUid READ dashboardUid WRITE setDashboardUid NOTIFY inputsChanged)
    // The route's focus panel.
    Q_PROPERTY(korvo::DashboardFocusPanel focusPanel READ focusPanel WRITE setFocusPanel NOTIFY inputsChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY inputsChanged)
    Q_PROPERTY(korvo::ds::FernloSpacing spacing READ spacing WRITE setSpacing NOTIFY inputsChanged)

    Q_PROPERTY(korvo::DashboardBodyView state READ state NOTIFY changed)
    Q_PROPERTY(korvo::DashboardPanelList panels READ panels NOTIFY changed)
    Q_PROPERTY(korvo::DashboardPanelList authoredPanels READ authoredPanels NOTIFY changed)
    Q_PROPERTY(korvo::DashboardDensityNs::DashboardDensity density READ density NOTIFY changed)
    Q_PROPERTY(bool fill READ fill NOTIFY changed)
    Q_PROPERTY(bool phone READ phone NOTIFY changed)
    Q_PROPERTY(double pageMargin READ pageMargin NOTIFY changed)
    Q_PROPERTY(korvo::DashboardToolbarLine firstToolbar READ firstToolbar NOTIFY changed)
    Q_PROPERTY(korvo::DashboardToolbarLine secondToolbar READ secondToolbar NOTIFY changed)
    Q_PROPERTY(int hiddenSections READ hiddenSections NOTIFY changed)
    Q_PROPERTY(QString sectionsText READ sectionsText NOTIFY changed)
    Q_PROPERTY(bool sectionsAccented READ sectionsAccented NOTIFY changed)
    Q_PROPERTY(korvo::DashboardJumpRequest jump READ jump NOTIFY changed)
    Q_PROPERTY(korvo::DashboardBankRows bankRows READ bankRows NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    explicit DashboardBodyModel(QObject *parent = nullptr);
    ~DashboardBodyModel() override;

    // The user's density (none: automatic) and fill preferences.
    [[nodiscard]] std::optional<DashboardDensity> densityPref() const;
    [[nodiscard]] bool fillPref() const;
    // The tallies of one section, as the sections picker shows them.
    [[nodiscard]] SectionCounts sectionCounts(int rowId) const;

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString dashboardUid() const { return m_uid; }
    void setDashboardUid(const QString &uid);
    [[nodiscard]] DashboardFocusPanel focusPanel() const { return DashboardFocusPanel::of(m_focusPanel); }
    void setFocusPanel(const DashboardFocusPanel &panel);
    [[nodiscard]] std::optional<int> focusPanelId() const { return m_focusPanel; }
    [[nodiscard]] double availableWidth() const { return m_width; }
    void setAvailableWidth(double width);
    [[nodiscard]] ds::FernloSpacing spacing() const { return m_spacing; }
    void setSpacing(const ds::FernloSpacing &spacing);

    [[nodiscard]] DashboardBodyView state() const { return m_view; }
    [[nodiscard]] DashboardPanelList panels() const { return m_panels; }
    [[nodiscard]] DashboardPanelList authoredPanels() const { return m_authored; }
    [[nodiscard]] DashboardDensity density() const;
    [[nodiscard]] bool fill() const { return fillPref(); }
    [[nodiscard]] bool phone() const { return dashboardBodyPhone(m_width); }
    [[nodiscard]] double pageMargin() const { return dashboardBodyPageMargin(m_spacing, m_width); }
    [[nodiscard]] QList<DashboardToolbarSpec> toolbars() const;
    [[nodiscard]] DashboardToolbarLine firstToolbar() const { return toolbarLine(0); }
    [[nodiscard]] DashboardToolbarLine secondToolbar() const { return toolbarLine(1); }
    [[nodiscard]] int hiddenSections() const { return m_body->hiddenCount(); }
    [[nodiscard]] QString sectionsText() const { return sectionsButtonText(hiddenSections()); }
    [[nodiscard]] bool sectionsAccented() const { return sectionsButtonAccented(hiddenSections()); }
    [[nodiscard]] DashboardJumpRequest jump() const;
    [[nodiscard]] DashboardBankRows bankRows() const { return {m_bankRows}; }
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] DashboardBody *body() const { return m_body; }

    // "focus" for the route's focus panel, "landing-<n>" for the target of
    // jump request n, "" for a bare tile.
    Q_INVOKABLE [[nodiscard]] static QString tileRing(int panelId, const korvo::DashboardFocusPanel &focusPanel,
                                                     const korvo::DashboardJumpRequest &jump);
    // tileRing, unless that ring was shown already and has run its course: a
    // tile made again (the page laid out anew after a reload) does not replay
    // it, and one still playing is not cut short when the body changes.
    Q_INVOKABLE [[nodiscard]] QString ringFor(int panelId, const korvo::DashboardFocusPanel &focusPanel,
                                              const korvo::DashboardJumpRequest &jump) const;
    // A tile started to show `ring`, and that ring ran its course.
    Q_INVOKABLE void ringShown(const QString &ring);
    Q_INVOKABLE void ringDone(const QString &ring);
    // Pull-to-refresh; `refreshing` stays on until every reload settled.
    Q_INVOKABLE void refresh();
    // "Try again" of the failure message: loads the dashboard again.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void jumpTo(int panelId);
    Q_INVOKABLE void setCollapsed(int rowId, bool collapsed);
    Q_INVOKABLE [[nodiscard]] bool isCollapsed(int rowId) const;
    Q_INVOKABLE void openSections(QQuickItem *context, double windowWidth);

Q_SIGNALS:
    void inputsChanged();
    void refreshingChanged();
    // A pull-to-refresh completed.
    void refreshed();
    // The sections' tallies changed.
    void countsChanged();

private:
    // The state's dashboard, shown: a new one is laid out.
    void show(const DashboardBodyState &state);
    void watchCounts();
    void relayout();
    void watchBanks();
    void watchPanelData();
    // Opens the next watch of the round; false once the round is over.
    bool watchMorePanelData(quint64 round);
    void announceBankRows();
    [[nodiscard]] DashboardToolbarLine toolbarLine(int index) const;

    QString m_slug;
    QString m_uid;
    std::optional<int> m_focusPanel;
    double m_width = 0;
    ds::FernloSpacing m_spacing;

    DashboardBody *m_body;
    DashboardBodyView m_view;
    // Set while the state is applied: what it changes is in that rebuild.
    bool m_applying = false;
    std::optional<SiteDashboardKey> m_countsKey;
    Subscription m_countsWatch;
    // What the panels were last laid out from.
    struct LaidOut {
        int generation = 0;
        CollapsedRows overrides;
    };
    int m_dashboardGeneration = 0;
    std::optional<LaidOut> m_laidOut;
    SectionCountsIndex m_sectionCounts;
    std::map<int, Subscription> m_bankWatches;
    // Panel id to the watch of its data, for every shown panel that loads.
    std::map<int, Subscription> m_dataWatches;
    // Panels whose data watch is still to open, a slice a frame on the
    // container's slice scheduler; a new list of panels starts a new round.
    static constexpr qint64 sliceBudgetMs = 12;
    std::shared_ptr<SliceScheduler> m_slices;
    std::vector<int> m_dataToWatch;
    std::size_t m_dataToWatchNext = 0;
    quint64 m_dataWatchRound = 0;
    QHash<int, int> m_bankRows;
    bool m_bankRowsPending = false;
    DashboardPanelList m_panels;
    DashboardPanelList m_authored;
    bool m_refreshing = false;
    int m_refreshRun = 0;
    QSet<QString> m_ringsShown;
    QSet<QString> m_ringsPlaying;
};

} // namespace korvo
