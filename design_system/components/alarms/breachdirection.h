#pragma once

// Where a breaching value stands against its limit, and the words every
// alarm component says about it.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// QML reaches the values as BreachDirection.BreachDirection.above.
namespace BreachDirectionNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(BreachDirection)
enum class BreachDirection { above, below, at };
Q_ENUM_NS(BreachDirection)
} // namespace BreachDirectionNs
using BreachDirection = BreachDirectionNs::BreachDirection;

struct BreachDirectionWords {
    // "above", "below", "at".
    [[nodiscard]] static QString word(BreachDirection direction);
    // "▲", "▼", or empty for at.
    [[nodiscard]] static QString arrow(BreachDirection direction);
    // "<value> at limit", else "<value> <word> limit <limit>".
    [[nodiscard]] static QString sentence(BreachDirection direction, const QString &value, const QString &limit);
};

} // namespace korvo::ds
