/*
 * Keeps the wording of the developer readings page in one place: page and row notes first, then
 * the labels and values of a reading's facts. Two functions build the texts that carry a varying
 * part.
 */
#pragma once
// The sentences and labels of the developer readings page.

#include <QString>

namespace korvo::devreadings {

using namespace Qt::StringLiterals;

// "Readings (dev) · north-basin", without the slug while no site is shown.
[[nodiscard]] inline QString pageTitle(const QString &slug)
{
    return slug.isEmpty() ? u"Readings (dev)"_s : u"Readings (dev) \u00B7 "_s + slug;
}
inline const QString loadingList = u"Loading the site's dashboards\u2026"_s;
// This and the next are notes for the whole page; the ones after them belong to single rows.
inline const QString noSite = u"No site is active."_s;
inline const QString noDashboards = u"This site has no dashboards."_s;
inline const QString loadingDashboard = u"Loading the dashboard\u2026"_s;
// Goes with the ready status, since the dashboard did load.
inline const QString noSingleValuePanels = u"No stat, gauge or bar gauge panels."_s;
inline const QString loadingPanel = u"Loading\u2026"_s;
// A reason of "timeout" gives "Failed: timeout".
[[nodiscard]] inline QString failed(const QString &why) { return u"Failed: "_s + why; }

inline const QString family = u"Family"_s;
inline const QString direction = u"Direction"_s;
inline const QString outer = u"Outer"_s;
inline const QString limit = u"Limit"_s;
inline const QString domain = u"Domain"_s;
inline const QString value = u"Value"_s;
inline const QString mapped = u"Mapped"_s;
inline const QString stale = u"Stale"_s;
inline const QString noData = u"No data"_s;
inline const QString pegged = u"Pegged"_s;
inline const QString yes = u"yes"_s;
inline const QString no = u"no"_s;
// Fills the limit and domain facts when a reading lacks them.
inline const QString none = u"none"_s;

} // namespace korvo::devreadings
