#pragma once
// The route table: which screen each location shows, in which shell branch,
// and the arguments the screen takes from the location.

#include "routing/location.h"
#include "routing/settingsroutes.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace korvo::routing {

enum class RouteKind {
    commandCenter,
    approval,
    dashboardList,
    dashboardViewer,
    alertList,
    manageTeam,
    teamOnCall,     // redirects to "/team?tab=oncall"
    teamEscalation, // redirects to "/team?tab=escalation"
    partnerTeam,
    settings,
    login,
    splash,
    betaAccess,
    whatsNew,
    devReadings,    // dev builds only: the resolved readings of the site's dashboards
    routeError,
};

// The screen a route shows, e.g. "DashboardViewerScreen".
[[nodiscard]] QString screenName(RouteKind kind);

enum class AlertsLanding { critical, breaches };
enum class TeamTab { people, onCall, escalation };

// "critical" or "breaches"; nothing for any other text.
[[nodiscard]] std::optional<AlertsLanding> tryParseAlertsLanding(const QString &text);

// The shell branches, in navigation order.
inline constexpr int kBranchCount = 5;
inline constexpr int kFullWindow = -1;
// "/", "/dashboards", "/alerts", "/team" or "/settings".
[[nodiscard]] QString branchRootLocation(int branch);

// What a screen takes from its location. Only the fields of the route's kind
// are set.
struct RouteArguments {
    std::optional<QString> commandRun;
    QString challengeId;
    QString uid;
    std::optional<int> focusPanel;
    std::optional<AlertsLanding> show;
    TeamTab tab = TeamTab::people;
    QString partner;
    std::optional<QString> sectionId;
    std::optional<QString> childId;
    std::optional<QString> backToTitle;
    std::optional<QString> resetEmail;
    std::optional<QString> resetCode;
    std::optional<QString> inviteEmail;
    std::optional<QString> inviteToken;
    QString location; // the error screen's failed location

    friend bool operator==(const RouteArguments &, const RouteArguments &) = default;
};

// Whether a page of `kind` stays when only its query changes; it then takes
// the new arguments. The team hub does: its On call and Escalation tabs
// share one board view whose state must live on across a tab switch.
[[nodiscard]] bool keepsPageAcrossQuery(RouteKind kind);

// The arguments of `kind` as named values for a screen, absent ones left out:
// commandRun; challengeId; uid, focusPanel; show ("critical", "breaches");
// tab ("people", "onCall", "escalation"); partner; sectionId, backToTitle,
// childId; resetEmail, resetCode or inviteEmail, inviteToken; location.
[[nodiscard]] QVariantMap argumentsToVariantMap(RouteKind kind, const RouteArguments &arguments);

// The login query's two kinds of link (values trimmed).
[[nodiscard]] bool isResetLink(const QueryItems &query);
[[nodiscard]] bool isInviteLink(const QueryItems &query);

// One level of a matched location, outermost first.
struct RouteMatch {
    RouteKind kind = RouteKind::routeError;
    int branch = kFullWindow;
    bool detail = false;
    bool selfAnimated = false;
    QString matchedPath;              // this level's path, e.g. "/dashboards" above "/dashboards/d/abc"
    QMap<QString, QString> parameters; // decoded path parameters
    QString sectionId;                // settings section and child routes
    QString childId;                  // settings child routes

    friend bool operator==(const RouteMatch &, const RouteMatch &) = default;
};

// The arguments of `match` read from `location` (this level's location).
[[nodiscard]] RouteArguments routeArguments(const RouteMatch &match, const ParsedLocation &location,
                                            const std::optional<SettingsBackTo> &extra = std::nullopt);

class RouteTable {
public:
    // The settings routes come from `sections`, in their order. The developer
    // pages ("/dev/...") exist only with `devRoutes`.
    explicit RouteTable(QList<SettingsSectionInfo> sections, bool devRoutes = false);

    // The chain of routes `location` names, or empty when none does (or a
    // path parameter is refused).
    [[nodiscard]] QList<RouteMatch> match(const ParsedLocation &location) const;
    // The first redirect among the chain's own route redirects (team tabs,
    // hidden settings sections and sub-pages).
    [[nodiscard]] std::optional<QString> routeRedirect(const QList<RouteMatch> &chain) const;

    [[nodiscard]] const QList<SettingsSectionInfo> &settingsSections() const { return m_sections; }

private:
    struct Node {
        RouteMatch route;    // the fixed fields; matchedPath and parameters are filled on a match
        QStringList pattern; // relative segments; ":name" is a parameter
        std::vector<Node> children;
    };

    static bool matchInto(const Node &node, const QStringList &segments, qsizetype position,
                          QMap<QString, QString> parameters, QList<RouteMatch> &chain);
    [[nodiscard]] const SettingsSectionInfo *section(const QString &id) const;

    QList<SettingsSectionInfo> m_sections;
    std::vector<Node> m_roots;
};

} // namespace korvo::routing
