/*
 * Converts a card's readings to and from variant maps, joins them into one spoken label and
 * decides when a status pill is loud. fromVariant() and toMap() rely on the same six keys, so a
 * key changed in one must change in the other. The headline and the other readings go through one
 * helper, so missing data is worded alike for both.
 */
#include "design_system/components/alarms/compositeequipmentcard.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

QString compositeSpokenPart(const CompositeReading &reading)
{
    // hasData decides, not the text: a reading without data says "no data" whatever valueText
    // holds.
    return reading.label + u": "_s + (reading.hasData ? reading.valueText : u"no data"_s);
}

} // namespace

CompositeReading CompositeReading::fromVariant(const QVariant &value)
{
    // A gadget is returned whole. A value that cannot become a map yields an empty one, and so a
    // default reading.
    if (value.metaType() == QMetaType::fromType<CompositeReading>())
        return value.value<CompositeReading>();
    const QVariantMap map = value.toMap();
    CompositeReading reading;
    reading.label = map.value(u"label"_s).toString();
    reading.valueText = map.value(u"valueText"_s, reading.valueText).toString();
    // Without this check a missing key would replace the transparent default with an invalid
    // colour. The flags need none, since a missing key reads as false, their default.
    if (map.contains(u"color"_s))
        reading.color = map.value(u"color"_s).value<QColor>();
    reading.isStatus = map.value(u"isStatus"_s).toBool();
    reading.stale = map.value(u"stale"_s).toBool();
    reading.hasData = map.value(u"hasData"_s).toBool();
    return reading;
}

QVariantMap CompositeReading::toMap() const
{
    return {{u"label"_s, label}, {u"valueText"_s, valueText}, {u"color"_s, color},
            {u"isStatus"_s, isStatus}, {u"stale"_s, stale}, {u"hasData"_s, hasData}};
}

QString CompositeEquipmentCardWords::semanticLabel(const QString &title, const QString &rollupLabel,
                                                   const CompositeReading &headline,
                                                   const QList<CompositeReading> &readings)
{
    QStringList parts{title};
    if (!rollupLabel.isEmpty())
        parts << rollupLabel;
    parts << compositeSpokenPart(headline);
    for (const CompositeReading &reading : readings)
        parts << compositeSpokenPart(reading);
    return parts.join(u", "_s);
}

bool CompositeEquipmentCardWords::statusPillLoud(const QColor &color, const FernloColors &colors)
{
    // rgba() includes alpha, so a critical colour at another opacity is not loud.
    return color.rgba() == colors.critical.rgba() || color.rgba() == colors.criticalDeep.rgba();
}

} // namespace korvo::ds

#include "moc_compositeequipmentcard.cpp"
