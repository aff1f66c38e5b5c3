#pragma once
// The alert list screen's own state and what it works out on every build:
// the severity filter, the breach group's open state, the landing from the
// address, the arrival banner of an alert link, the history window; and the
// screen's measures. Pure values, so each rule is tested without a screen.

#include "dashboard_state/overview/alarmconditions.h"
#include "data/alerts/alert.h"
#include "data/sites/sitehealth.h"
#include "domain/entities/site.h"
#include "features/alerts/state/alertslanding.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace korvo {

// What one build reads.
struct AlertListBuildInput {
    // The alert list's value, the current one or the one kept while it
    // reloads or after it failed; none before the first.
    std::optional<QList<Alert>> alerts;
    QList<PanelBreach> unmatchedBreaches;
    // The router's current location, none without a router.
    std::optional<QString> location;
};

// What one build hands on.
struct AlertListBuild {
    // Critical first, each part in its own order.
    QList<PanelBreach> breaches;
    bool breachesExpanded = false;
    // A landing to apply once the frame is drawn.
    std::optional<AlertsLanding> landingToApply;
    // The arrival banner's alert id while the banner shows.
    std::optional<QString> arrivalAlertId;
};

class AlertListScreenState {
public:
    explicit AlertListScreenState(std::optional<AlertsLanding> landing = std::nullopt) : m_pendingLanding(landing) {}

    // The route made the screen again: a landing that is set and differs
    // from the previous one is pending again.
    void updateLanding(std::optional<AlertsLanding> previous, std::optional<AlertsLanding> landing);

    // One build: orders the breaches, resets the breach choice when the set
    // of critical breach panels changed, drops the severity filter on an
    // empty list, takes a pending landing once the alerts have a value, and
    // reads the arrival from the location.
    [[nodiscard]] AlertListBuild build(const AlertListBuildInput &input);

    // critical: the filter becomes {critical}; breaches: show the breaches.
    void applyLanding(AlertsLanding landing);
    // Opens the breach group and counts a reveal.
    void showBreaches();
    // The opposite of `expanded` (the group's state as shown), and a reveal.
    void toggleBreaches(bool expanded);
    void toggleSeverity(AlertSeverity severity);
    void chooseHistoryWindow(const QString &key) { m_historyWindowKey = key; }
    // Hides the banner; the same alert id does not bring it back.
    void dismissArrival() { m_arrivalShown = false; }

    [[nodiscard]] const QSet<AlertSeverity> &severityFilter() const { return m_severityFilter; }
    [[nodiscard]] std::optional<bool> breachChoice() const { return m_breachChoice; }
    [[nodiscard]] int breachRevealCount() const { return m_breachRevealCount; }
    [[nodiscard]] const QString &historyWindowKey() const { return m_historyWindowKey; }
    [[nodiscard]] bool arrivalShown() const { return m_arrivalShown; }
    [[nodiscard]] std::optional<QString> lastAlertId() const { return m_lastAlertId; }
    [[nodiscard]] std::optional<AlertsLanding> pendingLanding() const { return m_pendingLanding; }

private:
    QSet<AlertSeverity> m_severityFilter;
    std::optional<bool> m_breachChoice;
    QSet<int> m_criticalBreachPanels;
    int m_breachRevealCount = 0;
    std::optional<QString> m_lastAlertId;
    bool m_arrivalShown = false;
    QString m_historyWindowKey = QStringLiteral("24h");
    std::optional<AlertsLanding> m_pendingLanding;
};

// The query's "alertId" of `location`, trimmed; none when absent or empty.
[[nodiscard]] std::optional<QString> routeAlertId(const std::optional<QString> &location);
// Where to go after a landing: "/alerts" with the query less "show" (none
// left: no query); none when the location is not "/alerts" with "show".
[[nodiscard]] std::optional<QString> locationAfterLanding(const QString &location);
// The site's last resolution in the fleet status, when both are there.
[[nodiscard]] std::optional<QDateTime> lastResolvedAt(const std::optional<Site> &site, const FleetStatus *fleet);

enum class AlertListFormFactor { compact, medium, large };

struct AlertListLayout {
    AlertListFormFactor formFactor = AlertListFormFactor::compact;
    double gutter = 16;
    // The list body's inset left and right: the gutter, or more to centre a
    // column of 1600.
    double sideInset = 16;
};
[[nodiscard]] AlertListLayout alertListLayout(double width);

namespace alertlisttexts {
[[nodiscard]] QString title();
[[nodiscard]] QString loadFailed();
} // namespace alertlisttexts

} // namespace korvo
