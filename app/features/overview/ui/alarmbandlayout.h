#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// How the alarm band lays out, with the values of the band state's own enum;
// QML reaches them as AlarmBandLayout.AlarmBandLayout.ledger.
namespace AlarmBandLayoutNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlarmBandLayout)
enum class AlarmBandLayout { ledger, stack };
Q_ENUM_NS(AlarmBandLayout)
} // namespace AlarmBandLayoutNs

} // namespace korvo
