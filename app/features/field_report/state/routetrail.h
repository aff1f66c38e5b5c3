#pragma once
// The last locations the router showed, kept in memory for the field report
// the user may file next. Query values that carry secrets (reset codes,
// passwords, invitation tokens) are stripped before a location is kept.

#include "core/kernel/clockprovider.h"
#include "core/kernel/providers.h"
#include "data/shellfeeds/shellfeeds.h"
#include "features/field_report/data/reportrecords.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

class Clock;

class RouteTrail {
public:
    static constexpr int limit = 10;

    // `clock` must outlive the trail.
    explicit RouteTrail(const Clock &clock);

    // Ignores an empty location and a repeat of the newest one (so the
    // arrival time of the current page stays).
    void record(const QString &location);
    // Oldest first.
    [[nodiscard]] QList<TrailEntry> entries() const { return m_entries; }
    [[nodiscard]] std::optional<QString> currentRoute() const;
    // Whole seconds since the newest entry arrived; 0 without one.
    [[nodiscard]] qint64 secondsOnCurrentPage() const;

private:
    [[nodiscard]] qint64 nowMs() const;

    const Clock *m_clock;
    QList<TrailEntry> m_entries;
};

// `location` with the values of the query parameters code, password, token,
// invite, reset and secret (any letter case) removed; the names stay.
[[nodiscard]] QString stripSecretQueryValues(const QString &location);

// Records the current location at once and after every change; failures
// while reading or recording are swallowed. Answers the function that
// unhooks the trail.
[[nodiscard]] std::function<void()> attachRouteTrail(const RouteSource &router, std::shared_ptr<RouteTrail> trail);

inline const Provider<std::shared_ptr<RouteTrail>> routeTrailProvider(
    QStringLiteral("routeTrailProvider"),
    [](Ref &ref) {
        const TimeServices time = ref.read(clockProvider);
        return holdingTime(std::make_shared<RouteTrail>(*time.clock), time);
    },
    KeepAlive);

} // namespace korvo
