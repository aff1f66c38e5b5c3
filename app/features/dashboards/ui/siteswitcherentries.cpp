/*
 * Builds the site switcher's entries and the words shown or spoken for them. siteSwitcherEntries
 * filters the sites and attaches selection and health; the status helpers then read that health,
 * and the spoken label reuses the visible status text so the two agree.
 */
#include "features/dashboards/ui/siteswitcherentries.h"

#include "features/dashboards/ui/siteswitchertexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

bool siteSwitcherShowsSearch(qsizetype siteCount) { return siteCount > 5; }

QList<SiteSwitcherEntry> siteSwitcherEntries(const QList<Site> &sites, const std::optional<QString> &activeSlug,
                                             const FleetStatus &fleet, const QString &query)
{
    // A query of spaces alone trims to nothing and therefore lists all sites.
    const QString needle = query.trimmed().toLower();
    QList<SiteSwitcherEntry> entries;
    for (const Site &site : sites) {
        if (!needle.isEmpty() && !site.name.toLower().contains(needle) && !site.slug.toLower().contains(needle))
            continue;
        entries.append(SiteSwitcherEntry{site, activeSlug && *activeSlug == site.slug, fleet.value(site.slug)});
    }
    return entries;
}

std::optional<QString> siteStatusText(const std::optional<SiteHealth> &health)
{
    // An unknown alarm count gives no text, whereas a known count of zero gives the all-clear
    // text.
    if (!health || !health->activeAlarms)
        return std::nullopt;
    const qint64 count = *health->activeAlarms;
    if (count <= 0)
        return siteswitchertexts::allClear;
    return QString::number(count) + siteswitchertexts::activeAlarm + (count == 1 ? QString() : u"s"_s);
}

bool siteStatusAlarmed(const std::optional<SiteHealth> &health)
{
    // An unknown count reads as not alarmed, just like zero; only siteStatusText tells them apart.
    return health && health->activeAlarms && *health->activeAlarms > 0;
}

QString siteTileSpokenLabel(const SiteSwitcherEntry &entry)
{
    QStringList parts{entry.site.name};
    if (entry.selected)
        parts.append(siteswitchertexts::currentSite);
    if (const std::optional<QString> status = siteStatusText(entry.health))
        parts.append(*status);
    return parts.join(u", "_s);
}

QUrl siteAccessMailto(const QString &address)
{
    if (address.trimmed().isEmpty())
        return {};
    // Characters such as ? and & are encoded, so the address cannot run into the query part; @ is
    // exempt and stays literal.
    const QByteArray to = QUrl::toPercentEncoding(address.trimmed(), "@");
    // The subject is appended as it stands, so accessSubject has to hold percent-encoded text
    // already.
    return QUrl::fromEncoded("mailto:" + to + "?subject=" + siteswitchertexts::accessSubject.toLatin1(), QUrl::StrictMode);
}

} // namespace korvo
