#pragma once
// How the alert readers turn a JSON member into text: text as it is, numbers
// in decimal (whole numbers without a fraction), bools as true/false, and
// anything else (absent, null, lists, objects) as empty.

#include <QJsonValue>
#include <QString>

namespace korvo {

[[nodiscard]] QString alertWireText(const QJsonValue &value);

} // namespace korvo
