#pragma once
// What the site switcher lists: the user's sites filtered by the search
// query, the active one marked, each with its status line from the fleet
// status, and the request-access mail link.

#include "data/sites/site.h"
#include "data/sites/sitehealth.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace korvo {

struct SiteSwitcherEntry {
    Site site;
    bool selected = false;
    std::optional<SiteHealth> health;
    bool operator==(const SiteSwitcherEntry &other) const = default;
};

// More than five sites get a search field.
[[nodiscard]] bool siteSwitcherShowsSearch(qsizetype siteCount);

// The sites whose lower-cased name or slug contains the trimmed, lower-cased
// query (all for an empty query), in list order; selected when the slug is
// the active one; health from the fleet status.
[[nodiscard]] QList<SiteSwitcherEntry> siteSwitcherEntries(const QList<Site> &sites,
                                                           const std::optional<QString> &activeSlug,
                                                           const FleetStatus &fleet, const QString &query);

// "All clear", "1 active alarm", "3 active alarms"; none without health or
// without an alarm count.
[[nodiscard]] std::optional<QString> siteStatusText(const std::optional<SiteHealth> &health);
// The status dot's colour role: true for the critical fill, false for success.
[[nodiscard]] bool siteStatusAlarmed(const std::optional<SiteHealth> &health);

// What assistive technology reads for a tile: "North Basin, current site, 2 active alarms".
[[nodiscard]] QString siteTileSpokenLabel(const SiteSwitcherEntry &entry);

// "mailto:<address>?subject=Site%20access%20request"; empty for an empty address.
[[nodiscard]] QUrl siteAccessMailto(const QString &address);

} // namespace korvo
