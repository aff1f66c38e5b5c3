/*
 * Turns a breach direction into the word, arrow or sentence shown and spoken for it; the sentence
 * takes its word from the same switch, so both stay in step.
 */
#include "breachdirection.h"

namespace korvo::ds {

QString BreachDirectionWords::word(BreachDirection direction)
{
    switch (direction) {
    case BreachDirection::above:
        return QStringLiteral("above");
    case BreachDirection::below:
        return QStringLiteral("below");
    case BreachDirection::at:
        break;
    }
    return QStringLiteral("at");
}

QString BreachDirectionWords::arrow(BreachDirection direction)
{
    switch (direction) {
    case BreachDirection::above:
        return QStringLiteral("\u25B2");
    case BreachDirection::below:
        return QStringLiteral("\u25BC");
    case BreachDirection::at:
        break;
    }
    return {};
}

QString BreachDirectionWords::sentence(BreachDirection direction, const QString &value, const QString &limit)
{
    // At the limit the two figures coincide, so the limit is left out; otherwise the result reads
    // like "18 % below limit 20 %".
    if (direction == BreachDirection::at)
        return value + QStringLiteral(" at limit");
    return value + u' ' + word(direction) + QStringLiteral(" limit ") + limit;
}

} // namespace korvo::ds
