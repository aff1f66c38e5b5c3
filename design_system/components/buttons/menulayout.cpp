/*
 * Works out how large a pop-up menu may be and where it goes, from the opening control's
 * rectangle, the window padding and the overlay size. Both answers start from the same safe
 * rectangle and the same rooms above and below the anchor. Limit the panel with maxPanelSize()
 * before calling position(), which clamps only the horizontal place.
 */
#include "design_system/components/buttons/menulayout.h"

#include <algorithm>

namespace korvo::ds {

QRectF MenuLayout::safe(QSizeF overlay) const
{
    // With no padding, an 800 by 600 overlay gives a rectangle from (8, 8) to (792, 592).
    const double left = windowPadding.left() + kMenuMargin;
    const double top = windowPadding.top() + kMenuMargin;
    const double right = overlay.width() - windowPadding.right() - kMenuMargin;
    const double bottom = overlay.height() - windowPadding.bottom() - kMenuMargin;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QSizeF MenuLayout::maxPanelSize(QSizeF overlay) const
{
    const QRectF s = safe(overlay);
    const double below = s.bottom() - anchor.bottom();
    const double above = anchor.top() - s.top();
    // Either room is negative when the anchor lies outside the safe rectangle, hence the floor at
    // zero.
    return {std::max(0.0, s.right() - s.left()), std::max(0.0, std::max(below, above))};
}

QPointF MenuLayout::position(QSizeF overlay, QSizeF panel) const
{
    const QRectF s = safe(overlay);
    const double below = s.bottom() - anchor.bottom();
    const double above = anchor.top() - s.top();
    double y = anchor.bottom();
    // With safe edges at 8 and 592 and an anchor from 500 to 540, there is 52 below and 492 above,
    // so a panel 200 high starts at 300. Equal rooms keep it below.
    if (panel.height() > below && below < above)
        y = anchor.top() - panel.height();
    // Not std::clamp: the upper bound may fall below the lower one.
    const double maxX = std::max(s.left(), s.right() - panel.width());
    // The right bound is applied last. With a safe right edge of 792, an anchor at 700 and a panel
    // 180 wide, x becomes 612.
    const double x = std::min(std::max(anchor.left(), s.left()), maxX);
    return {x, y};
}

KorvoMenuGeometry::KorvoMenuGeometry(QObject *parent)
    : QObject(parent)
{
}

QString KorvoMenuGeometry::barrierLabel() { return QStringLiteral("Dismiss menu"); }

QList<FernloBoxShadow> KorvoMenuGeometry::panelShadows()
{
    return {FernloBoxShadow{QColor(0, 0, 0, 61), 6}, FernloBoxShadow{QColor(0, 0, 0, 31), 12}};
}

namespace {
// The padding travels from QML as a rect of (left, top, right, bottom).
MenuLayout layoutOf(const QRectF &anchor, const QRectF &padding)
{
    return {anchor, QMarginsF(padding.x(), padding.y(), padding.width(), padding.height())};
}
} // namespace

QSizeF KorvoMenuGeometry::maxPanelSize(const QRectF &anchor, const QRectF &padding, const QSizeF &overlay) const
{
    return layoutOf(anchor, padding).maxPanelSize(overlay);
}

QPointF KorvoMenuGeometry::position(const QRectF &anchor, const QRectF &padding, const QSizeF &overlay,
                                    const QSizeF &panel) const
{
    return layoutOf(anchor, padding).position(overlay, panel);
}

} // namespace korvo::ds

#include "moc_menulayout.cpp"
