#pragma once

// The small enums that travel with an instrument reading. Their order is
// part of the contract: the reading mapper maps onto the first two by index,
// and a form's index picks its value scale.

#include <QString>

namespace korvo::ds {

// What a reading or a scale band means for safety.
enum class InstrumentFamily { neutral, warning, alarm };

// On which side of the normal band the active band lies.
enum class InstrumentDirection { none, high, low };

// The dashboard's density choice.
enum class InstrumentDensity { compact, comfortable };

// The shape a single-instrument panel takes.
enum class InstrumentForm { ledger, stacked, comfortable, phone };

// Type and value name, as "InstrumentFamily.alarm".
[[nodiscard]] QString toString(InstrumentFamily family);
[[nodiscard]] QString toString(InstrumentDirection direction);
[[nodiscard]] QString toString(InstrumentDensity density);
[[nodiscard]] QString toString(InstrumentForm form);

} // namespace korvo::ds
