#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <chrono>
#include <optional>

namespace korvo::ds {

// The one place where times, ages, durations, acknowledgements and small
// figures become user-facing English text, so the same instant reads the same
// on every screen. Pure functions: the current time and, where it matters, the
// time zone come in as arguments (the overloads without a zone use the
// device's local zone).
class KorvoFormats {
public:
    using Duration = std::chrono::microseconds;

    // "9:05 AM" from t's own fields, without converting its zone.
    [[nodiscard]] static QString wallClockFields(const QDateTime &t);
    // The wall-clock text of t in the local (or given) zone.
    [[nodiscard]] static QString clockTime(const QDateTime &t);
    [[nodiscard]] static QString clockTime(const QDateTime &t, const QTimeZone &zone);

    [[nodiscard]] static QString relativeAgo(Duration d);
    [[nodiscard]] static QString durationWord(Duration d);

    [[nodiscard]] static QString sinceLine(const QDateTime &start, const QDateTime &now);
    [[nodiscard]] static QString sinceLine(const QDateTime &start, const QDateTime &now, const QTimeZone &zone);
    [[nodiscard]] static QString timePair(const QDateTime &time, const QDateTime &now);
    [[nodiscard]] static QString timePair(const QDateTime &time, const QDateTime &now, const QTimeZone &zone);

    // Only absence counts: an empty name is used as it is.
    [[nodiscard]] static QString ackAttribution(const std::optional<QDateTime> &at,
                                                const std::optional<QString> &name);
    [[nodiscard]] static QString ackAttribution(const std::optional<QDateTime> &at,
                                                const std::optional<QString> &name, const QTimeZone &zone);

    [[nodiscard]] static QString stampShort(const QDateTime &time, const std::optional<QDateTime> &now = {});
    [[nodiscard]] static QString stampShort(const QDateTime &time, const std::optional<QDateTime> &now,
                                            const QTimeZone &zone);

    // One decimal, with a real minus sign so negative figures line up.
    [[nodiscard]] static QString number(double x);

    // Whole seconds of a duration, truncated toward zero; negative counts as 0.
    [[nodiscard]] static qint64 wholeSeconds(Duration d);
    // The span between two instants, in microseconds.
    [[nodiscard]] static Duration between(const QDateTime &from, const QDateTime &to);

    // " · ": a middle dot with a space on each side.
    [[nodiscard]] static QString separator();
    // "a", "a and b", "a, b and c"; no serial comma; empty for none.
    [[nodiscard]] static QString joinAnd(const QStringList &items);
};

} // namespace korvo::ds
