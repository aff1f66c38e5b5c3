/*
 * Gives one text form to JSON members that may arrive as text, number or bool.
 */
#include "data/alerts/alertwiretext.h"

#include <cmath>

namespace korvo {
using namespace Qt::StringLiterals;

QString alertWireText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Without this, QString::number's six significant digits would turn 1234567 into
        // "1.23457e+06".
        if (number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number);
    }
    if (value.isBool())
        return value.toBool() ? u"true"_s : u"false"_s;
    return {};
}

} // namespace korvo
