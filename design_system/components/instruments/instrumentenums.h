#pragma once

// The small enums that travel with an instrument reading. Their order is
// part of the contract: the reading mapper maps onto the first two by index,
// and a form's index picks its value scale.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// What a reading or a scale band means for safety.
enum class InstrumentFamily { neutral, warning, alarm };

// On which side of the normal band the active band lies.
enum class InstrumentDirection { none, high, low };

// The dashboard's density choice. QML reaches the values through the enum's
// name: InstrumentDensity.InstrumentDensity.compact.
namespace InstrumentDensityNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(InstrumentDensity)
enum class InstrumentDensity { compact, comfortable };
Q_ENUM_NS(InstrumentDensity)
} // namespace InstrumentDensityNs
using InstrumentDensity = InstrumentDensityNs::InstrumentDensity;

// The shape a single-instrument panel takes: InstrumentForm.InstrumentForm.stacked in QML.
namespace InstrumentFormNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(InstrumentForm)
enum class InstrumentForm { ledger, stacked, comfortable, phone };
Q_ENUM_NS(InstrumentForm)
} // namespace InstrumentFormNs
using InstrumentForm = InstrumentFormNs::InstrumentForm;

// Type and value name, as "InstrumentFamily.alarm".
[[nodiscard]] QString toString(InstrumentFamily family);
[[nodiscard]] QString toString(InstrumentDirection direction);
[[nodiscard]] QString toString(InstrumentDensity density);
[[nodiscard]] QString toString(InstrumentForm form);

} // namespace korvo::ds
