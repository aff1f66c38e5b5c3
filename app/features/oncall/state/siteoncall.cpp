/*
 * Provides a site's on-call summary as shared state and derives the lookup index, the screens'
 * clock and the summary's age around it. The client provider feeds the notifier, which reads the
 * snapshot for its site slug, and the index provider watches that notifier, so a new snapshot
 * leads to a new index.
 */
#include "features/oncall/state/siteoncall.h"

#include "core/freshness/freshnessclock.h"
#include "core/network/clients/httpclientproviders.h"
#include "domain/session/actingas.h"
#include "domain/session/effectiveidentity.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::shared_ptr<TolvanOnCallClient>> tolvanOnCallClientProvider(
    u"tolvanOnCallClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanOnCallClient>(ref.watch(tolvanHttpProvider)); });

QCoro::Task<OnCallSnapshot> SiteOnCall::build()
{
    const Ref r = ref();
    // A new effective identity (view-as) reads the summary again.
    try {
        (void)r.watch(effectiveIdentityProvider);
        (void)r.watch(identityGenerationProvider);
    } catch (...) {
        // no session behind this container
    }
    // The local shared pointer lives in the coroutine frame and keeps the client alive while the
    // read is suspended.
    const std::shared_ptr<TolvanOnCallClient> client = r.watch(tolvanOnCallClientProvider);
    co_return co_await client->read(m_siteSlug);
}

const Family<AsyncNotifierProvider<SiteOnCall>, QString> siteOnCallProvider =
    notifierFamily<SiteOnCall, QString>(u"siteOnCallProvider"_s);

const Family<Provider<OnCallIndex>, QString> siteOnCallIndexProvider =
    family<QString>(u"siteOnCallIndexProvider"_s, [](Ref &ref, const QString &site) {
        const AsyncValue<OnCallSnapshot> state = ref.watch(siteOnCallProvider(site));
        // The error is tested first, so a failed state gives the empty index whether or not it
        // carries a value.
        if (state.hasError() || !state.valueOrNull())
            return OnCallIndex::empty();
        return OnCallIndex::of(*state.valueOrNull());
    });

const Provider<std::function<QDateTime()>> onCallClockProvider(
    u"onCallClockProvider"_s, [](Ref &ref) { return ref.watch(freshnessClockProvider); });

std::optional<std::chrono::milliseconds> onCallSnapshotAge(const std::optional<QDateTime> &asOf, const QDateTime &now)
{
    if (!asOf)
        return std::nullopt;
    // An asOf five seconds ahead of now gives -5000, which is raised to 0.
    return std::chrono::milliseconds(std::max<qint64>(0, asOf->msecsTo(now)));
}

} // namespace korvo
