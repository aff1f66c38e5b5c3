#pragma once

// The fixed words of the alarm rows, for QML.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

class AlarmWords : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString noAlertRule READ noAlertRule CONSTANT)
    Q_PROPERTY(QString ack READ ack CONSTANT)
    Q_PROPERTY(QString acknowledge READ acknowledge CONSTANT)

public:
    using QObject::QObject;
    // The breach row's chip.
    [[nodiscard]] static QString noAlertRule() { return QStringLiteral("NO ALERT RULE"); }
    // The compact row's button label, and what it says and shows as a tooltip.
    [[nodiscard]] static QString ack() { return QStringLiteral("Ack"); }
    [[nodiscard]] static QString acknowledge() { return QStringLiteral("Acknowledge"); }
};

} // namespace korvo::ds
