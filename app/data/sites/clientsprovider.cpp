#include "data/sites/clientsprovider.h"

// TODO(layers): read the session from its domain-level provider once it moves out of the auth feature.
#include "features/auth/state/authnotifier.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QList<Site> entitledSites(Ref &ref)
{
    QList<Site> sites;
    const AsyncValue<AuthState> session = ref.watch(authProvider);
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
