#pragma once

// The small enums of the alert card. QML reaches the values through the
// enum's name, as AlertSeverity.AlertSeverity.critical.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// The design system's own severity; the alert screens map theirs by position.
namespace AlertSeverityNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlertSeverity)
enum class AlertSeverity { critical, warning, info };
Q_ENUM_NS(AlertSeverity)
} // namespace AlertSeverityNs
using AlertSeverity = AlertSeverityNs::AlertSeverity;

namespace AlertLifecycleNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlertLifecycle)
enum class AlertLifecycle { firing, acknowledged, resolved };
Q_ENUM_NS(AlertLifecycle)
} // namespace AlertLifecycleNs
using AlertLifecycle = AlertLifecycleNs::AlertLifecycle;

// What plays when a card is first shown: arrival 400 ms, erupt 2 s.
namespace AlertEntranceNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlertEntrance)
enum class AlertEntrance { none, arrival, erupt };
Q_ENUM_NS(AlertEntrance)
} // namespace AlertEntranceNs
using AlertEntrance = AlertEntranceNs::AlertEntrance;

// Which body the card's frame holds.
namespace AlertCardVariantNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlertCardVariant)
enum class AlertCardVariant { row, focus };
Q_ENUM_NS(AlertCardVariant)
} // namespace AlertCardVariantNs
using AlertCardVariant = AlertCardVariantNs::AlertCardVariant;

// Which of the card's callbacks an offered control calls.
namespace AlertCardActionKindNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlertCardActionKind)
enum class AlertCardActionKind { acknowledge, shelve, unshelve, mute, unmute };
Q_ENUM_NS(AlertCardActionKind)
} // namespace AlertCardActionKindNs
using AlertCardActionKind = AlertCardActionKindNs::AlertCardActionKind;

} // namespace korvo::ds
