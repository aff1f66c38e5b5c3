#pragma once

// The building blocks of the unit formatters, reachable for tests. Nothing
// outside the formats area should need them.

#include "grafana_compat/formats/valueformats.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace korvo::valueformats_detail {

// Decimal digits after the point that toFixed pads to at most (ECMAScript
// toFixed's own limit); larger requests are rounded as asked but padded to this.
inline constexpr int maxPaddedDecimals = 100;
// Room for the longest toFixed text: a number text, a point and the padding.
inline constexpr int toFixedBufferSize = 160;

// toFixed written into `out` (toFixedBufferSize characters); returns the length.
int toFixedChars(double value, std::optional<int> decimals, char *out);
// Decimals chosen when none are given: 0 for integral values, else
// max(0, 2 - floor(log10 |x|)); 0 for NaN and the infinities.
[[nodiscard]] int getDecimalsForValue(double value);
// log10(value) / log10(1000), both with the service's decimal logarithm.
[[nodiscard]] double logb(double value);
// " min", " hour", " day", " week" and " year" get an "s" when `condition` holds.
[[nodiscard]] QString appendPluralIf(const QString &unitText, bool condition);

[[nodiscard]] ValueFormatter toFixedUnit(const QString &unitText, bool asPrefix);
// Steps of 1000 over `unitTexts`, the value 1 at position `offset`.
[[nodiscard]] ValueFormatter scaledUnits(const QList<QString> &unitTexts, int offset);
[[nodiscard]] ValueFormatter siPrefix();        // "amp"
[[nodiscard]] ValueFormatter simpleCountUnit(); // "cpm"

// A duration unit with its plural form worked out once.
struct DurationUnit {
    QString singular;
    QString plural;
};
[[nodiscard]] FormattedValue toFixedScaled(std::optional<int> decimals, const DurationUnit &unit, double scaled);

[[nodiscard]] FormattedValue toPercent(double value, const FormatOptions &options);
[[nodiscard]] FormattedValue toSeconds(double value, const FormatOptions &options);
[[nodiscard]] FormattedValue toHours(double value, const FormatOptions &options);
// Non-finite values read as their number text ("NaN", "Infinity", "-Infinity").
[[nodiscard]] FormattedValue toDurationInHoursMinutesSeconds(double value, const FormatOptions &options);

// A wall-clock reading; the year counts as ECMAScript does (year 0 is 1 BC).
struct CivilTime {
    qint64 year = 1970;
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    int hour = 0;        // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const CivilTime &, const CivilTime &) = default;
};

// The greatest distance from the epoch a date may have, in milliseconds.
inline constexpr double maxEpochMs = 8.64e15;

// Epoch milliseconds (truncated to whole ones) in UTC ("utc") or in the
// device's zone (absent, empty or "browser"); nothing for a value that is not
// finite or lies beyond maxEpochMs. Any other zone throws
// UnsupportedOperationError.
[[nodiscard]] std::optional<CivilTime> inZone(const std::optional<QString> &timeZone, double value);
// The pattern's YYYY, SSS, MM, DD, HH, hh, mm, ss, h, A and a replaced; every
// other character copied.
[[nodiscard]] QString formatMoment(const CivilTime &time, QStringView pattern);
// "MM/DD/YYYY, hh:mm:ss" then U+202F and "AM" or "PM".
[[nodiscard]] QString formatLocal(const CivilTime &time);

struct TwelveHour {
    int hour = 12;          // 1..12
    bool afternoon = false; // hour 12 and later
};
[[nodiscard]] TwelveHour twelveHour(int hour);
// The number zero-padded to two digits (longer numbers whole) into `out`
// (jsNumberBufferSize + 1 characters); returns the length.
int two(double value, char *out);

[[nodiscard]] ValueFormatter toDateTimeValueFormatter(const QString &pattern);
[[nodiscard]] FormattedValue dateTimeAsSystem(double value, const FormatOptions &options);
[[nodiscard]] FormattedValue dateTimeAsLocal(double value, const FormatOptions &options);

} // namespace korvo::valueformats_detail
