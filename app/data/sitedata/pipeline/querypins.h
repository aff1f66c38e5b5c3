#pragma once
// Load control after a server-side time-out: the window that timed out is
// pinned under the load's key, so the next run waits for the time the service
// asked for and asks for exactly that window again, picking up the answer the
// service is still preparing instead of starting a new one.

#include "core/kernel/clockprovider.h"
#include "core/kernel/providers.h"
#include "data/timewindow/loadkey.h"
#include "data/timewindow/querycancel.h"
#include "data/timewindow/timerange.h"

#include <QCoroTask>
#include <QDateTime>

#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <optional>

namespace korvo {

struct QueryPin {
    QDateTime due;
    TimeRange range;

    friend bool operator==(const QueryPin &, const QueryPin &) = default;
};

// At most one pin per load key; touched only on the UI thread.
class QueryPins {
public:
    explicit QueryPins(TimeServices time);

    // Stores (now + retryDelay, range) under `key`, replacing any pin there;
    // returns the due time.
    QDateTime pin(const LoadKey &key, const TimeRange &range, std::chrono::milliseconds retryDelay);
    // Removes the key's pin and returns it when its range is as long as
    // `range`; a pin of another length is dropped and nothing returned.
    std::optional<QueryPin> take(const LoadKey &key, const TimeRange &range);
    [[nodiscard]] bool pending(const LoadKey &key) const;
    // The panel's own key or either consolidated key of its dashboard is pinned.
    [[nodiscard]] bool pendingForPanel(const QString &slug, const QString &dashboardUid, int panelId) const;
    std::optional<QueryPin> clear(const LoadKey &key);

    [[nodiscard]] const TimeServices &time() const { return m_time; }

private:
    TimeServices m_time;
    std::map<LoadKey, QueryPin> m_pins;
};

// The one store of the container, empty at start, not written to disk.
extern const Provider<std::shared_ptr<QueryPins>> queryPinsProvider;

// The window a run should query: `range` without a pin of its length; else
// the pinned window, once the pin is due. Cancelled while waiting, it puts
// the pin back with its due time and fails with QueryCancelledException.
[[nodiscard]] QCoro::Task<TimeRange> windowFor(std::shared_ptr<QueryPins> pins, LoadKey key, TimeRange range,
                                               QueryCancel cancel);

// Pins `window` under `key` after a failed query: a service time-out for its
// retry delay, a transport time-out of the HTTP client for 30 s; any other
// failure leaves the pins alone.
void pinQueryFailure(QueryPins &pins, const LoadKey &key, const TimeRange &window, const std::exception_ptr &error);

} // namespace korvo
