/*
 * Builds the report client and the outbox drainer as providers, and starts a drain when something
 * happens that may let waiting reports go. The drainer gets its user, time and hold state as
 * functions that read the providers at the moment of use, so a change of session needs no new
 * drainer. The sync holds no state of its own: its build registers three listeners and then starts
 * a first drain. Triggers may overlap freely, because a drain asked for while one runs returns at
 * once.
 */
#include "features/field_report/state/reportoutboxsync.h"

#include "core/config/configproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "core/log/logprovider.h"
#include "core/network/clients/httpclientproviders.h"
#include "domain/session/actingas.h"
#include "domain/session/sessionstate.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::shared_ptr<TolvanReportClient>> tolvanReportClientProvider(
    u"tolvanReportClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanReportClient>(ref.watch(tolvanHttpProvider)); });

const Provider<std::shared_ptr<ReportOutboxDrainer>> reportOutboxDrainerProvider(
    u"reportOutboxDrainerProvider"_s,
    [](Ref &ref) {
        auto store = std::make_shared<PrefsReportOutboxStore>(ref.watch(preferencesProvider));
        // The three functions below run long after this builder has returned, so each holds its
        // own copy of the Ref and asks mounted() before reading through it.
        const Ref later = ref;
        // The real session's user, read at each use (not the viewed user's).
        auto identity = [later]() -> std::optional<QString> {
            if (!later.mounted())
                return std::nullopt;
            const AsyncValue<AuthState> session = later.read(sessionStateProvider);
            const Authenticated *signedIn = session.hasValue() ? asAuthenticated(session.value()) : nullptr;
            if (!signedIn)
                return std::nullopt;
            // Waiting reports are matched to their composer by this value, so the choice between
            // subject and e-mail has to stay the same from one run to the next.
            return signedIn->sub.isEmpty() ? signedIn->email : signedIn->sub;
        };
        // Once the Ref is unmounted a send may still need a time for its bookkeeping, hence the
        // system clock as fallback; identity then answers nobody and held answers false.
        auto now = [later]() -> QDateTime {
            return later.mounted() ? later.read(freshnessClockProvider)() : QDateTime::currentDateTimeUtc();
        };
        // While viewing as someone, requests carry the viewed user: a report
        // waiting in the outbox is not sent as them (nor refused and dropped
        // for their read-only session); it goes once the session ends.
        auto held = [later] { return later.mounted() && later.read(isActingProvider); };
        return std::make_shared<ReportOutboxDrainer>(std::move(store), ref.watch(tolvanReportClientProvider),
                                                     ref.watch(logProvider), std::move(identity), std::move(now),
                                                     std::move(held));
    },
    KeepAlive);

std::monostate ReportOutboxSync::build()
{
    const Ref r = ref();
    const std::shared_ptr<ReportOutboxDrainer> drainer = r.watch(reportOutboxDrainerProvider);
    // The listeners hold the drainer weakly, so they do not keep a replaced one alive; a trigger
    // that finds it gone does nothing.
    const auto start = [weak = std::weak_ptr(drainer)] {
        if (const std::shared_ptr<ReportOutboxDrainer> d = weak.lock())
            fireAndForget(d->drain(), u"field-report"_s);
    };
    r.listen(onlineStatusProvider, [start](const AsyncValue<bool> &online) {
        if (online.hasValue() && online.value())
            start();
    });
    r.listen(sessionStateProvider, [start](const AsyncValue<AuthState> &session) {
        if (session.hasValue() && isAuthenticated(session.value()))
            start();
    });
    // Drains are held while acting, so the end of acting needs a trigger of its own: neither the
    // connection nor the session has to change at that moment.
    r.listen(isActingProvider, [start](bool acting) {
        if (!acting)
            start();
    });
    // Picks up reports saved earlier without waiting for one of the three events.
    start();
    return {};
}

const NotifierProvider<ReportOutboxSync> reportOutboxSyncProvider(u"reportOutboxSyncProvider"_s, KeepAlive);

} // namespace korvo
