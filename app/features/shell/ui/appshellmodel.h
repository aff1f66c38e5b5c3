#pragma once
// The app shell's state: destinations and the alert badge, the branch
// memory across site switches, the header's site, freshness and time window,
// the 15 s slide of the time window, the view-as strip and transitions, and
// the live synchronisers it keeps running while it is shown.

#include "core/kernel/clock.h"
#include "core/kernel/clockprovider.h"
#include "ui/viewmodel/viewmodel.h"
#include "design_system/components/navigation/navbadge.h"
#include "design_system/components/status/connectionstatus.h"
#include "design_system/components/status/korvoclock.h"
#include "features/shell/state/shellbranches.h"

#include <QDateTime>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQuickItem;

namespace korvo {

namespace routing {
class AppRouter;
}

class AppShellModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList destinations READ destinations NOTIFY destinationsChanged)
    // The destinations as navigation items for the rail and the bottom bar.
    Q_PROPERTY(QList<QObject *> navItems READ navItems NOTIFY destinationsChanged)
    Q_PROPERTY(int selectedPosition READ selectedPosition NOTIFY destinationsChanged)
    Q_PROPERTY(int currentBranch READ currentBranch NOTIFY destinationsChanged)
    Q_PROPERTY(korvo::ds::NavBadge badge READ badge NOTIFY badgeChanged)
    Q_PROPERTY(QString siteName READ siteName NOTIFY siteChanged)
    Q_PROPERTY(bool siteSwitchable READ siteSwitchable NOTIFY siteChanged)
    Q_PROPERTY(QString siteSlug READ siteSlug NOTIFY siteChanged)
    // The user's sites as [{ name, slug }], for the site chooser.
    Q_PROPERTY(QVariantList sites READ sites NOTIFY siteChanged)
    Q_PROPERTY(korvo::ds::ConnectionStatus status READ status NOTIFY freshnessChanged)
    Q_PROPERTY(QDateTime lastUpdated READ lastUpdated NOTIFY freshnessChanged)
    Q_PROPERTY(korvo::ds::NowSource *clock READ clock NOTIFY freshnessChanged)
    Q_PROPERTY(bool showsTimeRange READ showsTimeRange NOTIFY destinationsChanged)
    Q_PROPERTY(QString timeRangeKey READ timeRangeKey NOTIFY timeRangeChanged)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    Q_PROPERTY(bool acting READ acting NOTIFY actingChanged)
    Q_PROPERTY(bool wallMountActive READ wallMountActive NOTIFY wallMountChanged)
    // The window's width, set by the view; the layout follows it, the
    // wall-mount board and the current branch.
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(korvo::AppShellModel::Layout layout READ layout NOTIFY layoutChanged)

public:
    // How the shell lays itself out at a window width.
    enum class Layout { WallMount, RailExpanded, RailMedium, Compact };
    Q_ENUM(Layout)

    explicit AppShellModel(QObject *parent = nullptr);
    ~AppShellModel() override;

    [[nodiscard]] QVariantList destinations() const;
    [[nodiscard]] QList<QObject *> navItems() const { return m_navItems; }
    [[nodiscard]] int selectedPosition() const;
    [[nodiscard]] int currentBranch() const;
    [[nodiscard]] ds::NavBadge badge() const { return m_badge; }
    [[nodiscard]] QString siteName() const { return m_siteName; }
    [[nodiscard]] bool siteSwitchable() const { return m_siteSwitchable; }
    [[nodiscard]] QString siteSlug() const { return m_siteSlug; }
    [[nodiscard]] QVariantList sites() const { return m_sites; }
    [[nodiscard]] ds::ConnectionStatus status() const { return m_status; }
    [[nodiscard]] QDateTime lastUpdated() const { return m_lastUpdated; }
    [[nodiscard]] ds::NowSource *clock() const { return m_clock; }
    [[nodiscard]] bool showsTimeRange() const;
    [[nodiscard]] QString timeRangeKey() const { return m_timeRangeKey; }
    [[nodiscard]] QVariantList presets() const;
    [[nodiscard]] bool acting() const { return m_acting; }
    [[nodiscard]] bool wallMountActive() const { return m_wallMountActive; }

    [[nodiscard]] double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    [[nodiscard]] Layout layout() const { return layoutFor(m_windowWidth); }
    [[nodiscard]] Layout layoutFor(double windowWidth) const;
    // The header's time-range control variant at a window width.
    Q_INVOKABLE [[nodiscard]] int timeRangeVariant(double windowWidth) const;

    // Selecting the destination at `position` of the navigation.
    Q_INVOKABLE void select(int position);
    Q_INVOKABLE void selectPreset(const QString &key);
    // Ends the time window now (when it matches a preset) and reloads alerts
    // and dashboards.
    Q_INVOKABLE void refresh();
    // The site chooser's choice: the current and stored site, then the overview.
    Q_INVOKABLE void selectSite(const QString &slug);
    // Opens the site chooser over the window of `context` in the form that fits
    // `windowWidth`; a site picked while `context` lives becomes the current one.
    Q_INVOKABLE void openSiteSwitcher(QQuickItem *context, double windowWidth);

    [[nodiscard]] const ShellBranchTracker &branches() const { return m_branches; }

Q_SIGNALS:
    void destinationsChanged();
    void badgeChanged();
    void siteChanged();
    void freshnessChanged();
    void timeRangeChanged();
    void actingChanged();
    void wallMountChanged();
    void layoutChanged();
    void windowWidthChanged();
    // A short message for the snack bar.
    void message(const QString &text);

protected:
    void attached() override;

private:
    void onLanded();
    [[nodiscard]] std::optional<QString> activeSlug() const;
    // Shows the notice of a sign-in kept in memory only, unless it was shown.
    void tellSignInNotKept();
    // Tells the view when the layout it shows is no longer the right one.
    void checkLayout();

    std::shared_ptr<routing::AppRouter> m_router;
    ShellBranchTracker m_branches;
    QList<ShellDestination> m_destinations;
    QList<QObject *> m_navItems;
    ds::NavBadge m_badge;
    QString m_siteName;
    QString m_siteSlug;
    bool m_siteSwitchable = false;
    QVariantList m_sites;
    ds::ConnectionStatus m_status = ds::ConnectionStatus::Loading;
    QDateTime m_lastUpdated;
    ds::NowSource *m_clock = nullptr;
    QString m_timeRangeKey;
    bool m_acting = false;
    bool m_wallMountActive = false;
    double m_windowWidth = 0;
    Layout m_lastLayout = Layout::Compact;
    TimeServices m_time; // outlives the timers below
    TimerHandle m_slideTimer;
};

} // namespace korvo
