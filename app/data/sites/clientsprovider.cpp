#include "data/sites/clientsprovider.h"

#include "domain/session/claimsproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QList<Site> entitledSites(Ref &ref)
{
    QList<Site> sites;
    if (const std::optional<FlClaims> claims = ref.watch(realClaimsProvider)) {
        for (const QString &slug : claims->entitledSites())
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
