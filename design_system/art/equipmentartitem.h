#pragma once

#include "design_system/art/equipmentart.h"
#include "design_system/painters/imagepainteditem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// The tinted drawing of an equipment kind. Give it a height: its implicit
// width follows from the drawing's proportions; the drawing is fitted,
// centred and clipped to the item.
class EquipmentArtItem : public korvo::ds::ImagePaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(EquipmentArt)
    Q_PROPERTY(korvo::ds::EquipmentTypeNs::EquipmentType type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal aspectRatio READ aspectRatio NOTIFY typeChanged)

public:
    explicit EquipmentArtItem(QQuickItem *parent = nullptr);

    [[nodiscard]] EquipmentType type() const { return m_type; }
    void setType(EquipmentType type);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // Width over height of the drawing.
    [[nodiscard]] qreal aspectRatio() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void typeChanged();
    void colorChanged();

private:
    void updateImplicitWidth();

    EquipmentType m_type = EquipmentType::genericIndustrial;
    QColor m_color = Qt::black;
};

} // namespace korvo::ds
