/*
 * Lines up the visible children from left to right on a shared baseline, with all positioning done
 * in updatePolish(). Adding or removing a child, or a change to its size, baseline or visibility,
 * only requests a polish, so several changes before the next frame cost one layout pass.
 */
#include "design_system/components/instruments/instrumentbaselinerow.h"

#include <algorithm>

namespace korvo::ds {

InstrumentBaselineRow::InstrumentBaselineRow(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void InstrumentBaselineRow::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void InstrumentBaselineRow::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange && value.item) {
        QQuickItem *child = value.item;
        connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::widthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::heightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::baselineOffsetChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange && value.item) {
        // A removed child may live on under another parent; without this its later changes would
        // keep requesting layouts here.
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void InstrumentBaselineRow::updatePolish()
{
    const QList<QQuickItem *> children = childItems();
    double ascent = 0;
    double descent = 0;
    // The common ascent must be known before any child is placed, hence two passes. Children 15
    // and 26 high with baselines 12 and 20 give ascent 20 and descent 6, so the first sits at y 8.
    for (const QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        ascent = std::max(ascent, child->baselineOffset());
        descent = std::max(descent, child->height() - child->baselineOffset());
    }
    double x = 0;
    for (QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        child->setPosition(QPointF(x, ascent - child->baselineOffset()));
        x += child->width();
    }
    m_baseline = ascent;
    m_natural = x;
    setImplicitSize(x, ascent + descent);
    Q_EMIT laidOut();
}

} // namespace korvo::ds
