#pragma once

// The dashboard service's unit ids turned into number and date formatters, so
// that a value reads the same in the app as on the site's own dashboards.
// Pure functions; a formatter keeps only its precomputed unit texts.

#include "core/device/displayvalue.h"

#include <QString>

#include <functional>
#include <optional>

namespace korvo {

struct FormattedValue {
    std::optional<QString> prefix; // shown before the number
    std::optional<QString> suffix; // shown after it, with its own leading blank where the unit has one
    QString text;                  // the number or date itself

    friend bool operator==(const FormattedValue &, const FormattedValue &) = default;
};

struct FormatOptions {
    std::optional<int> decimals;       // absent: chosen from the value
    std::optional<int> scaledDecimals; // accepted and ignored
    bool showMs = false;               // "dateTimeAsSystem" only
    std::optional<QString> timeZone;   // date-time units only: absent, "", "browser" or "utc"
};

using ValueFormatter = std::function<FormattedValue(double, const FormatOptions &)>;

// The formatter of a unit id: a table unit, "prefix:", "suffix:" or "time:"
// plus an argument, or any other id shown as a suffix. Absent or empty gives a
// plain number. Date-time formatters throw UnsupportedOperationError for a
// time zone other than "utc" or the device's own.
[[nodiscard]] ValueFormatter getValueFormat(const std::optional<QString> &unit);

// Prefix, text and suffix joined; a missing part counts as empty.
[[nodiscard]] QString formattedValueToString(const DisplayValue &value);

// The service's rounding to `decimals` places (absent: chosen from the value),
// written with ECMAScript number text and padded with zeros.
[[nodiscard]] QString toFixed(double value, std::optional<int> decimals);

} // namespace korvo
