/*
 * Runs the writes on one alert and turns their failures into user messages. Each action takes its
 * guard, ref and source, passes the gate, awaits the source and, if its notifier is still alive,
 * counts the write and invalidates the list and the history. An exception from the gate or the
 * source skips those last steps and travels to the awaiting caller.
 */
#include "data/alerts/alertactions.h"

#include "core/network/appexception.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alerthistory.h"
#include "data/alerts/alertsource.h"
#include "domain/session/actinggate.h"
#include "domain/session/sessiontoken.h"

namespace korvo {

std::optional<QString> actingRefusalMessage(const std::exception_ptr &error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so it has to be turned away first.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ActingReadOnlyException &refusal) {
        return refusal.message();
    } catch (const AuthException &e) {
        // An AuthException with another reason falls through to none, and the caller then picks
        // its own wording.
        if (e.reason() == AuthFailureReason::actingReadOnly)
            return e.message();
    } catch (...) {
    }
    return std::nullopt;
}

QString acknowledgeFailureNotice(const std::exception_ptr &error)
{
    if (std::optional<QString> refusal = actingRefusalMessage(error))
        return *refusal;
    return QStringLiteral("Couldn't acknowledge this alarm. Try again.");
}

void invalidateAfterAlertAction(const Ref &ref)
{
    // The reload must not join a fetch that left before the write.
    ++ref.read(alertWriteCountProvider)->writes;
    // Invalidation follows the count, so even a rebuild that starts at once builds its key with
    // the new number.
    ref.invalidate(activeAlertsProvider);
    ref.invalidate(alertHistoryProvider);
}

QCoro::Task<> AlertAck::acknowledge(QString fingerprint)
{
    const AliveGuard call = guard();
    const Ref r = ref();
    // The gate runs before the source is touched, so a refusal sends nothing.
    requireActionsAllowed(r);
    const std::shared_ptr<AlertSource> source = r.read(alertSourceProvider);
    co_await source->acknowledge(std::move(fingerprint));
    if (call.alive())
        invalidateAfterAlertAction(r);
}

QCoro::Task<> AlertSilence::shelve(Alert alert, QDateTime until)
{
    const AliveGuard call = guard();
    const Ref r = ref();
    requireActionsAllowed(r);
    // The creator is read before the wait, so a change of session during the request cannot alter
    // it.
    const std::optional<QString> creator = r.read(sessionEmailProvider);
    const std::shared_ptr<AlertSource> source = r.read(alertSourceProvider);
    co_await source->silence(std::move(alert), creator, std::move(until));
    if (call.alive())
        invalidateAfterAlertAction(r);
}

QCoro::Task<> AlertSilence::unshelve(Alert alert)
{
    const AliveGuard call = guard();
    const Ref r = ref();
    requireActionsAllowed(r);
    const std::shared_ptr<AlertSource> source = r.read(alertSourceProvider);
    co_await source->unsilence(std::move(alert));
    if (call.alive())
        invalidateAfterAlertAction(r);
}

} // namespace korvo
