#pragma once
// The one dashboard time window that every query of the app asks for, and
// the query interval derived from its length (about 1000 points per window).

#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <optional>

namespace korvo {

struct TimeRange {
    QDateTime from;
    QDateTime to;
    // A fixed query interval; absent for the shared window.
    std::optional<qint64> intervalMsOverride;

    // `to` minus `from` in whole milliseconds.
    [[nodiscard]] qint64 durationMs() const;
    // The override, else the duration / 1000 rounded half away from zero,
    // kept within 1 ms and one day.
    [[nodiscard]] qint64 intervalMs() const;
    [[nodiscard]] QString toString() const;

    // Ends compare as instants and by their UTC flag.
    friend bool operator==(const TimeRange &a, const TimeRange &b);
};

size_t qHash(const TimeRange &range, size_t seed = 0) noexcept;

} // namespace korvo
