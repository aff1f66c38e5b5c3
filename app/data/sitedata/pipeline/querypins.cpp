/*
 * Remembers, per load, which window timed out and when it may be asked for again. pinQueryFailure
 * stores the pin; windowFor takes it out in the next run, waits until it is due and returns its
 * window. A run cancelled meanwhile puts the pin back for its successor.
 */
#include "data/sitedata/pipeline/querypins.h"

#include "core/network/httpfailure.h"
#include "data/sitedata/source/queryfailures.h"

namespace korvo {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

QueryPins::QueryPins(TimeServices time)
    : m_time(std::move(time))
{
}

// Replaces an earlier pin of the key. The delay may be negative, as when windowFor restores an
// overdue pin; the due time then lies in the past.
QDateTime QueryPins::pin(const LoadKey &key, const TimeRange &range, std::chrono::milliseconds retryDelay)
{
    const QDateTime due = m_time.clock->nowUtc().addMSecs(retryDelay.count());
    m_pins.insert_or_assign(key, QueryPin{due, range});
    return due;
}

std::optional<QueryPin> QueryPins::take(const LoadKey &key, const TimeRange &range)
{
    const auto it = m_pins.find(key);
    if (it == m_pins.end())
        return std::nullopt;
    QueryPin pin = std::move(it->second);
    m_pins.erase(it);
    // Only lengths are compared, so a window that slid on still gets its pin. After a change from
    // one hour to six the pin is dropped, having been erased already.
    if (pin.range.durationMs() != range.durationMs())
        return std::nullopt;
    return pin;
}

bool QueryPins::pending(const LoadKey &key) const { return m_pins.contains(key); }

bool QueryPins::pendingForPanel(const QString &slug, const QString &dashboardUid, int panelId) const
{
    return pending(PanelKey{dashboardUid, panelId, slug}) || pending(ConsolidatedQueryKey{slug, dashboardUid, true})
           || pending(ConsolidatedQueryKey{slug, dashboardUid, false});
}

std::optional<QueryPin> QueryPins::clear(const LoadKey &key)
{
    const auto it = m_pins.find(key);
    if (it == m_pins.end())
        return std::nullopt;
    QueryPin pin = std::move(it->second);
    m_pins.erase(it);
    return pin;
}

const Provider<std::shared_ptr<QueryPins>> queryPinsProvider(
    u"queryPinsProvider"_s, [](Ref &ref) { return std::make_shared<QueryPins>(ref.read(clockProvider)); }, KeepAlive);

QCoro::Task<TimeRange> windowFor(std::shared_ptr<QueryPins> pins, LoadKey key, TimeRange range, QueryCancel cancel)
{
    const std::optional<QueryPin> pin = pins->take(key, range);
    if (!pin)
        co_return range;
    // Puts the pin back with the due time it had. On cancellation this
    // happens inside cancel(), before the run that replaces this one asks.
    auto restored = std::make_shared<bool>(false);
    // Both the cancel hook and the check after the wait may call this. The shared flag lets only
    // the first call act; a late second one could put back a pin the next run has already taken.
    const auto restore = [pins, key, pin = *pin, restored] {
        if (std::exchange(*restored, true))
            return;
        pins->pin(key, pin.range, std::chrono::milliseconds(pins->time().clock->nowUtc().msecsTo(pin.due)));
    };
    // Zero or less means the pin is already due, and its window is returned without waiting.
    const qint64 remaining = pins->time().clock->nowUtc().msecsTo(pin->due);
    if (remaining > 0 && !cancel.isCancelled()) {
        Promise<void> woke;
        const TimeServices time = pins->time();
        const TimerHandle timer = time.timers->singleShot(remaining, [woke]() mutable { woke.setValue(); });
        const QueryCancel::Registration registration = cancel.onCancel([woke, restore]() mutable {
            restore();
            woke.setValue();
        });
        co_await woke.future();
    }
    // The timer and the cancellation wake the same promise, so only this check tells them apart.
    if (cancel.isCancelled()) {
        restore();
        throw QueryCancelledException();
    }
    co_return pin->range;
}

// Only time-outs leave a pin: the service's own delay, or 30 s for a transport time-out. Other
// errors are swallowed here because the caller still holds and rethrows them.
void pinQueryFailure(QueryPins &pins, const LoadKey &key, const TimeRange &window, const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QueryTimeoutException &timeout) {
        pins.pin(key, window, timeout.retryAfter());
    } catch (const HttpFailure &failure) {
        if (isTimeout(failure.kind()))
            pins.pin(key, window, 30s);
    } catch (...) {
    }
}

} // namespace korvo
