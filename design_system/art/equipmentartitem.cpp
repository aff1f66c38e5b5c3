/*
 * A Quick item that paints one equipment drawing in one colour and derives its implicit width from
 * its height. A change of height or kind recomputes that width; a change of colour only repaints.
 */
#include "design_system/art/equipmentartitem.h"

#include "design_system/painters/painttally.h"

#include "design_system/art/tintedpicture.h"

namespace korvo::ds {

EquipmentArtItem::EquipmentArtItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QQuickItem::heightChanged, this, &EquipmentArtItem::updateImplicitWidth);
}

void EquipmentArtItem::setType(EquipmentType type)
{
    if (type == m_type)
        return;
    m_type = type;
    // The width is updated before typeChanged is emitted, so handlers already see the new
    // proportions.
    updateImplicitWidth();
    update();
    Q_EMIT typeChanged();
}

void EquipmentArtItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

qreal EquipmentArtItem::aspectRatio() const
{
    const QSizeF natural = TintedPicture::naturalSize(EquipmentArt::pictureOf(m_type));
    // An undecodable picture counts as square, which also avoids dividing by zero. A 120 by 80
    // drawing at height 48 gets width 72.
    return natural.isEmpty() ? 1.0 : natural.width() / natural.height();
}

void EquipmentArtItem::updateImplicitWidth()
{
    setImplicitWidth(height() * aspectRatio());
}

void EquipmentArtItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    TintedPicture::paint(*painter, EquipmentArt::pictureOf(m_type), boundingRect(), m_color);
}

} // namespace korvo::ds

#include "moc_equipmentartitem.cpp"
