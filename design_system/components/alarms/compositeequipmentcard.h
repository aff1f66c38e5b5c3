#pragma once

// The composite equipment card's reading and its rules: the spoken label and
// when a status word floods its pill.

#include "design_system/tokens/fernlocolors.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// One reading of the equipment: a panel's title and its displayed value.
struct CompositeReading
{
    Q_GADGET
    QML_VALUE_TYPE(compositeReading)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString valueText MEMBER valueText)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(bool isStatus MEMBER isStatus)
    Q_PROPERTY(bool stale MEMBER stale)
    Q_PROPERTY(bool hasData MEMBER hasData)

public:
    QString label;
    QString valueText = QStringLiteral("—");
    QColor color = Qt::transparent;
    bool isStatus = false;
    bool stale = false;
    bool hasData = false;

    // From a gadget value or a map with the same keys; missing keys keep
    // their defaults.
    [[nodiscard]] static CompositeReading fromVariant(const QVariant &value);
    [[nodiscard]] QVariantMap toMap() const;

    friend bool operator==(const CompositeReading &, const CompositeReading &) = default;
};

struct CompositeEquipmentCardWords
{
    // Title, the roll-up word when there is one, then "<label>: <value>" (or
    // "<label>: no data") for the headline and each other reading.
    [[nodiscard]] static QString semanticLabel(const QString &title, const QString &rollupLabel,
                                               const CompositeReading &headline,
                                               const QList<CompositeReading> &readings);
    // A status pill floods for exactly the critical or deep critical colour.
    [[nodiscard]] static bool statusPillLoud(const QColor &color, const FernloColors &colors);
};

} // namespace korvo::ds
