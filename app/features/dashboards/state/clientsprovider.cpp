/*
 * Turns the signed-in user's entitled slugs into a site list and offers it as a future; watching
 * the session rebuilds the list when that changes.
 */
#include "features/dashboards/state/clientsprovider.h"

#include "features/auth/state/authnotifier.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QList<Site> entitledSites(Ref &ref)
{
    QList<Site> sites;
    const AsyncValue<AuthState> session = ref.watch(authProvider);
    // A session that holds no authenticated user gives an empty list, not an error.
    if (const Authenticated *signedIn = asAuthenticated(session.valueOrNull())) {
        for (const QString &slug : signedIn->entitledSites())
            sites.append(Site{slug, slug});
    }
    return sites;
}

QCoro::Task<QList<Site>> settled(QList<Site> sites)
{
    co_return sites;
}

} // namespace

const FutureProvider<QList<Site>> clientsProvider(u"clientsProvider"_s,
                                                  [](Ref ref) { return settled(entitledSites(ref)); });

} // namespace korvo
