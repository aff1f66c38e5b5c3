/*
 * Keeps the alert list's choices between builds and derives from them what the next frame shows.
 * The class's build does the central work: it takes the current alerts, breaches and location,
 * updates the kept state and returns the result, so calling it has side effects. A landing passes
 * through in two steps, handed out once by build and then carried out by applyLanding. The free
 * functions below read or rewrite addresses, look up the last resolution and compute the layout,
 * without touching that state.
 */
#include "features/alerts/state/alertlistscreenstate.h"

#include "routing/location.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr double kContentMaxWidth = 1600;

} // namespace

void AlertListScreenState::updateLanding(std::optional<AlertsLanding> previous, std::optional<AlertsLanding> landing)
{
    if (landing && (!previous || AlertsLanding::Value(*previous) != AlertsLanding::Value(*landing)))
        m_pendingLanding = landing;
}

AlertListBuild AlertListScreenState::build(const AlertListBuildInput &input)
{
    AlertListBuild out;
    QList<PanelBreach> others;
    for (const PanelBreach &breach : input.unmatchedBreaches)
        (breach.critical ? out.breaches : others).append(breach);
    QSet<int> criticalPanels;
    for (const PanelBreach &breach : std::as_const(out.breaches))
        criticalPanels.insert(breach.panel.id);
    // Appended after the panel ids are collected, because until here out.breaches holds just the
    // critical ones.
    out.breaches.append(others);

    // A user's choice lasts while the same panels are critical; a panel joining or leaving the set
    // returns the group to its default. The set is recorded before a landing is handed out, so
    // applying that landing is not undone by the next build with the same panels.
    if (criticalPanels != m_criticalBreachPanels) {
        m_criticalBreachPanels = criticalPanels;
        m_breachChoice.reset();
    }

    // Alerts without a value yet do not count as empty, so the filter survives the first load.
    const bool emptyList = input.alerts && input.alerts->isEmpty();
    if (emptyList)
        m_severityFilter.clear();

    // Without a choice the group opens when there are no alerts to show or when a breach is
    // critical.
    out.breachesExpanded = m_breachChoice.value_or(emptyList || !criticalPanels.isEmpty());

    if (m_pendingLanding && input.alerts) {
        out.landingToApply = m_pendingLanding;
        m_pendingLanding.reset();
    }

    // A location without an id leaves the banner as it is. After a dismissal the same id stays
    // hidden, but going from A to B and back to A shows it again, since just the last id is
    // remembered.
    if (const std::optional<QString> id = routeAlertId(input.location); id && id != m_lastAlertId) {
        m_lastAlertId = id;
        m_arrivalShown = true;
    }
    if (m_arrivalShown)
        out.arrivalAlertId = m_lastAlertId;
    return out;
}

void AlertListScreenState::applyLanding(AlertsLanding landing)
{
    if (landing == AlertsLanding::breaches)
        showBreaches();
    else
        m_severityFilter = {AlertSeverity::critical};
}

void AlertListScreenState::showBreaches()
{
    m_breachChoice = true;
    ++m_breachRevealCount;
}

void AlertListScreenState::toggleBreaches(bool expanded)
{
    // Takes the state as shown because m_breachChoice may be unset, with the group open or closed
    // by build's default.
    m_breachChoice = !expanded;
    ++m_breachRevealCount;
}

void AlertListScreenState::toggleSeverity(AlertSeverity severity)
{
    // remove() returns false when the severity was not in the set, which is the case for adding
    // it.
    if (!m_severityFilter.remove(severity))
        m_severityFilter.insert(severity);
}

std::optional<QString> routeAlertId(const std::optional<QString> &location)
{
    if (!location)
        return std::nullopt;
    const std::optional<QString> value = routing::parseLocation(*location).value(u"alertId");
    if (!value)
        return std::nullopt;
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> locationAfterLanding(const QString &location)
{
    const routing::ParsedLocation parsed = routing::parseLocation(location);
    if (parsed.path != u"/alerts" || !parsed.value(u"show"))
        return std::nullopt;
    QStringList kept;
    for (const auto &[key, value] : parsed.query) {
        // Other parameters keep their order: "/alerts?show=x&site=a" becomes "/alerts?site=a".
        if (key != u"show")
            kept.append(routing::encodeQueryComponent(key) + u'=' + routing::encodeQueryComponent(value));
    }
    if (kept.isEmpty())
        return u"/alerts"_s;
    return u"/alerts?"_s + kept.join(u'&');
}

std::optional<QDateTime> lastResolvedAt(const std::optional<Site> &site, const FleetStatus *fleet)
{
    if (!site || !fleet)
        return std::nullopt;
    const std::optional<SiteHealth> health = fleet->value(site->slug);
    return health ? health->lastResolvedAt : std::nullopt;
}

AlertListLayout alertListLayout(double width)
{
    AlertListLayout layout;
    if (width >= 1200) {
        layout.formFactor = AlertListFormFactor::large;
        layout.gutter = 32;
    } else if (width >= 600) {
        layout.formFactor = AlertListFormFactor::medium;
        layout.gutter = 24;
    }
    layout.sideInset = layout.gutter;
    const double content = width - 2 * layout.gutter;
    // Half of the excess goes to each side. At width 1800 the gutter is 32 and the content 1736,
    // so the inset is 136 / 2 + 32 = 100, which leaves 1600.
    if (content > kContentMaxWidth)
        layout.sideInset = (content - kContentMaxWidth) / 2 + layout.gutter;
    return layout;
}

namespace alertlisttexts {

QString title() { return u"Alerts"_s; }
QString loadFailed() { return u"Couldn't load alerts. Check your connection and try again."_s; }

} // namespace alertlisttexts

} // namespace korvo
