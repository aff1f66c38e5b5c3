/*
 * Resolves the site to show by trying candidates against the site list in a fixed order, and holds
 * the two helpers that read and write the stored slug. The provider never writes, so falling back
 * to another site leaves the stored slug as it was.
 */
#include "data/sites/activesiteprovider.h"

#include "core/config/configproviders.h"
#include "data/sites/clientsprovider.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString activeSiteSlugKey = u"active_site_slug"_s;

std::optional<Site> bySlug(const QList<Site> &sites, const std::optional<QString> &slug)
{
    if (!slug)
        return std::nullopt;
    for (const Site &site : sites) {
        if (site.slug == *slug)
            return site;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> readPersistedSiteSlug(const PreferenceStore &preferences)
{
    std::optional<QString> slug = preferences.getString(activeSiteSlugKey);
    if (!slug || slug->isEmpty())
        return std::nullopt;
    return slug;
}

void writePersistedSiteSlug(PreferenceStore &preferences, const QString &slug)
{
    preferences.setString(activeSiteSlugKey, slug);
}

const Provider<std::optional<Site>> activeSiteProvider(
    u"activeSiteProvider"_s, [](Ref &ref) -> std::optional<Site> {
        // While the list reloads its previous value counts; none yet counts as empty.
        const AsyncValue<QList<Site>> clients = ref.watch(clientsProvider);
        const QList<Site> *sites = clients.valueOrNull();
        if (!sites || sites->isEmpty())
            return std::nullopt;
        if (auto chosen = bySlug(*sites, ref.watch(currentClientIdProvider)))
            return chosen;
        // Reached only when the current client id matches no listed site. With sites a and b,
        // current id c and stored slug b, the result is b; with stored slug d it is a.
        if (auto stored = bySlug(*sites, readPersistedSiteSlug(*ref.watch(preferencesProvider))))
            return stored;
        return sites->first();
    });

} // namespace korvo
