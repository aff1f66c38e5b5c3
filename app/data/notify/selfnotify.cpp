/*
 * Reads one site's notification setup into shared state and sends the user's changes to the
 * backend. A write takes its guard and the build count, gets the client through the gate, awaits
 * the backend, and then has refreshAfter() read the setup again. Two checks keep late answers out
 * of the state: the build count drops the re-read of a write that a rebuild overtook, and
 * guardLatest() drops a read that a newer one overtook.
 */
#include "data/notify/selfnotify.h"

#include "core/freshness/freshnessclock.h"
#include "core/network/clients/httpclientproviders.h"
#include "domain/session/actinggate.h"
#include "domain/session/actingas.h"
#include "domain/session/effectiveidentity.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::shared_ptr<TolvanNotifyClient>> tolvanNotifyClientProvider(
    u"tolvanNotifyClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanNotifyClient>(ref.watch(tolvanHttpProvider)); });

QCoro::Task<NotifySelf> SelfNotify::build()
{
    // Raised before the first suspension, so a write that resumes later can see that a rebuild
    // began: started at count 1, it finds 2 and leaves the read to build().
    ++m_builds;
    const Ref r = ref();
    // The backend answers "me" for the viewed user while viewing as someone:
    // a setup read for one person is never shown for another.
    (void)r.watch(effectiveIdentityProvider);
    (void)r.watch(identityGenerationProvider);
    const std::shared_ptr<TolvanNotifyClient> client = r.watch(tolvanNotifyClientProvider);
    co_return co_await client->read(QString(m_site));
}

QCoro::Task<> SelfNotify::reload()
{
    // A newer read (or a rebuild) overtakes this one: its answer is dropped.
    const AliveGuard call = guardLatest();
    if (!mounted())
        co_return;
    std::shared_ptr<TolvanNotifyClient> client;
    // No await has happened since the guard was taken, so a client that cannot be built is
    // reported without a staleness check.
    try {
        client = ref().read(tolvanNotifyClientProvider);
    } catch (...) {
        setState(AsyncValue<NotifySelf>::error(std::current_exception()));
        co_return;
    }
    // The outcome waits in these two locals until the staleness check, which then covers success
    // and failure alike; when `next` is empty, `failure` is set.
    std::optional<NotifySelf> next;
    std::exception_ptr failure;
    try {
        next = co_await client->read(QString(m_site));
    } catch (...) {
        failure = std::current_exception();
    }
    if (call.stale())
        co_return;
    if (next)
        setState(AsyncValue<NotifySelf>::data(std::move(*next)));
    else
        setState(AsyncValue<NotifySelf>::error(failure));
}

std::shared_ptr<TolvanNotifyClient> SelfNotify::gatedClient() const
{
    const Ref r = ref();
    // Throws when the gate is closed, so the caller gets no client to send with.
    requireActionsAllowed(r);
    return r.read(tolvanNotifyClientProvider);
}

QCoro::Task<> SelfNotify::refreshAfter(quint64 builds)
{
    // Gone, or rebuilt meanwhile (another identity, another client): the
    // rebuild reads the setup itself.
    if (!mounted() || builds != m_builds)
        co_return;
    // Taken after the write, so it overtakes a reload() still on its way, whose answer may date
    // from before the change.
    const AliveGuard call = guardLatest();
    NotifySelf next = NotifySelf::unknownForm();
    // The client is looked up inside the try as well: a failure there must not hide the write's
    // result from the caller.
    try {
        const std::shared_ptr<TolvanNotifyClient> client = ref().read(tolvanNotifyClientProvider);
        next = co_await client->read(QString(m_site));
    } catch (...) {
        // The write went through: show "not known" rather than a failure.
        next = NotifySelf::unknownForm();
    }
    if (!call.stale())
        setState(AsyncValue<NotifySelf>::data(std::move(next)));
}

QCoro::Task<NotifyAddReceipt> SelfNotify::addMethod(QString channel, QString label, QString value)
{
    const AliveGuard keep = guard();
    // Copied before the first await; read afterwards, it would already include a rebuild that
    // happened during the write.
    const quint64 builds = m_builds;
    const std::shared_ptr<TolvanNotifyClient> client = gatedClient();
    // An exception here leaves the coroutine before the re-read, so the state is not touched.
    NotifyAddReceipt receipt = co_await client->addMethod(QString(m_site), channel, label, value);
    co_await refreshAfter(builds);
    co_return receipt;
}

QCoro::Task<NotifyMethod> SelfNotify::verify(QString methodId, int code)
{
    const AliveGuard keep = guard();
    const quint64 builds = m_builds;
    const std::shared_ptr<TolvanNotifyClient> client = gatedClient();
    NotifyMethod method = co_await client->verify(QString(m_site), methodId, code);
    co_await refreshAfter(builds);
    co_return method;
}

QCoro::Task<NotifyResendReceipt> SelfNotify::resend(QString methodId)
{
    const AliveGuard keep = guard();
    const quint64 builds = m_builds;
    const std::shared_ptr<TolvanNotifyClient> client = gatedClient();
    NotifyResendReceipt receipt = co_await client->resend(QString(m_site), methodId);
    co_await refreshAfter(builds);
    co_return receipt;
}

QCoro::Task<> SelfNotify::rename(QString methodId, QString label)
{
    const AliveGuard keep = guard();
    const quint64 builds = m_builds;
    const std::shared_ptr<TolvanNotifyClient> client = gatedClient();
    (void)co_await client->rename(QString(m_site), methodId, label);
    co_await refreshAfter(builds);
}

QCoro::Task<> SelfNotify::setStatusUpdates(QString methodId, bool on)
{
    const AliveGuard keep = guard();
    const quint64 builds = m_builds;
    const std::shared_ptr<TolvanNotifyClient> client = gatedClient();
    (void)co_await client->setStatusUpdates(QString(m_site), methodId, on);
    co_await refreshAfter(builds);
}

QCoro::Task<NotifyMethod> SelfNotify::setRules(QString methodId, QList<int> afterMinutes, bool acknowledgeSilent)
{
    const AliveGuard keep = guard();
    const quint64 builds = m_builds;
    const std::shared_ptr<TolvanNotifyClient> client = gatedClient();
    NotifyMethod method = co_await client->setRules(QString(m_site), methodId, afterMinutes, acknowledgeSilent);
    co_await refreshAfter(builds);
    co_return method;
}

QCoro::Task<NotifyDeleteReceipt> SelfNotify::deleteMethod(QString methodId)
{
    const AliveGuard keep = guard();
    const quint64 builds = m_builds;
    const std::shared_ptr<TolvanNotifyClient> client = gatedClient();
    NotifyDeleteReceipt receipt = co_await client->deleteMethod(QString(m_site), methodId);
    co_await refreshAfter(builds);
    co_return receipt;
}

QCoro::Task<> SelfNotify::setPush(bool on)
{
    const AliveGuard keep = guard();
    const quint64 builds = m_builds;
    const std::shared_ptr<TolvanNotifyClient> client = gatedClient();
    // The answered method is dropped, since the re-read brings the whole setup.
    if (on)
        (void)co_await client->enablePush(QString(m_site));
    else
        (void)co_await client->disablePush(QString(m_site));
    co_await refreshAfter(builds);
}

// Each site has its own notifier with its own build count, so a write at one site neither
// refreshes nor overtakes the reads of another.
const Family<AsyncNotifierProvider<SelfNotify>, QString> selfNotifyProvider =
    notifierFamily<SelfNotify, QString>(u"selfNotifyProvider"_s);

const Provider<std::function<QDateTime()>> notifyClockProvider(
    u"notifyClockProvider"_s, [](Ref &ref) { return ref.watch(freshnessClockProvider); });

} // namespace korvo
