/*
 * Wires the step-up client, the per-challenge load and the clock into the provider graph, each
 * built on what it watches.
 */
#include "features/stepup/state/stepupproviders.h"

#include "core/freshness/freshnessclock.h"
#include "core/network/clients/httpclientproviders.h"

namespace korvo {
using namespace Qt::StringLiterals;

const Provider<std::shared_ptr<TolvanStepUpClient>> tolvanStepUpClientProvider(
    u"tolvanStepUpClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanStepUpClient>(ref.watch(tolvanHttpProvider)); }, KeepAlive);

// The coroutine takes its Ref and id by value, so both live in its frame across the await. The
// client is watched before the first suspension.
const Family<FutureProvider<StepUpInfo>, QString> stepUpInfoProvider =
    family<QString>(u"stepUpInfoProvider"_s, [](Ref ref, QString challengeId) -> QCoro::Task<StepUpInfo> {
        const std::shared_ptr<TolvanStepUpClient> client = ref.watch(tolvanStepUpClientProvider);
        StepUpInfo info = co_await client->get(challengeId);
        co_return info;
    });

const Provider<std::function<QDateTime()>> stepUpClockProvider(
    u"stepUpClockProvider"_s, [](Ref &ref) { return ref.watch(freshnessClockProvider); });

} // namespace korvo
