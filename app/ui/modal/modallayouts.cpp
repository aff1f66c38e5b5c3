/*
 * Places the children of a modal either in a full-width column or in wrapping lines aligned to the
 * right. ModalLayoutBase watches its children and its own width and calls the layout() of
 * ModalColumn or ActionWrap through relayout(), once the component is complete. ActionWrap has
 * layoutEndWrap() compute the positions from the sizes alone, then applies them to the items.
 */
#include "modallayouts.h"

#include <algorithm>

namespace korvo::modal {

// With widths 60, 50 and 40, all 20 high, maxWidth 120, spacing 10 and runSpacing 8, the first two
// fill a line exactly (60 + 10 + 50), at x 0 and 70. The third starts at x 80, y 28, and the total
// is 120 by 48. An empty list gives 0 by 0.
WrapLayout layoutEndWrap(const QList<QSizeF> &sizes, double maxWidth, double spacing, double runSpacing)
{
    WrapLayout layout;
    layout.positions.resize(sizes.size());
    double y = 0;
    double usedWidth = 0;
    qsizetype start = 0;
    while (start < sizes.size()) {
        // Take items while they fit; the first item of a line always goes in.
        qsizetype end = start + 1;
        double lineWidth = sizes[start].width();
        while (end < sizes.size() && lineWidth + spacing + sizes[end].width() <= maxWidth) {
            lineWidth += spacing + sizes[end].width();
            ++end;
        }
        double lineHeight = 0;
        for (qsizetype i = start; i < end; ++i)
            lineHeight = std::max(lineHeight, sizes[i].height());
        // An item wider than maxWidth starts at 0 and runs over on the right, not the left.
        double x = std::max(0.0, maxWidth - lineWidth);
        for (qsizetype i = start; i < end; ++i) {
            // Centres each item in its line: one 20 high beside one 30 high sits 5 lower.
            layout.positions[i] = QPointF(x, y + (lineHeight - sizes[i].height()) / 2);
            x += sizes[i].width() + spacing;
        }
        usedWidth = std::max(usedWidth, lineWidth);
        y += lineHeight + (end < sizes.size() ? runSpacing : 0);
        start = end;
    }
    layout.size = QSizeF(std::min(usedWidth, std::max(maxWidth, 0.0)), y);
    return layout;
}

ModalLayoutBase::ModalLayoutBase(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void ModalLayoutBase::setSpacing(double spacing)
{
    if (qFuzzyCompare(spacing, m_spacing))
        return;
    m_spacing = spacing;
    relayout();
    Q_EMIT spacingChanged();
}

QList<QQuickItem *> ModalLayoutBase::visibleChildren() const
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : childItems()) {
        if (child->isVisible())
            items.append(child);
    }
    return items;
}

void ModalLayoutBase::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange) {
        QQuickItem *child = value.item;
        const auto again = [this] { relayout(); };
        connect(child, &QQuickItem::implicitWidthChanged, this, again);
        connect(child, &QQuickItem::implicitHeightChanged, this, again);
        connect(child, &QQuickItem::widthChanged, this, again);
        connect(child, &QQuickItem::heightChanged, this, again);
        connect(child, &QQuickItem::visibleChanged, this, again);
        relayout();
    } else if (change == ItemChildRemovedChange) {
        // Otherwise a child moved to another parent would still trigger layouts here.
        disconnect(value.item, nullptr, this, nullptr);
        relayout();
    }
}

void ModalLayoutBase::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The height is left out because it follows from the layout, through the implicit size.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void ModalLayoutBase::componentComplete()
{
    // Has to come first: it marks the item complete, and until then relayout() returns at once.
    QQuickItem::componentComplete();
    relayout();
}

void ModalLayoutBase::relayout()
{
    if (!isComponentComplete())
        return;
    // Placing children changes their sizes, which asks again: loop here
    // instead of recursing (a few rounds settle any height-for-width).
    if (m_laying) {
        m_again = true;
        return;
    }
    m_laying = true;
    int rounds = 0;
    // The flag is cleared before each round, so only a request made during layout() causes
    // another. After eight rounds the last result stands, which ends a layout that never settles.
    do {
        m_again = false;
        layout();
    } while (m_again && ++rounds < 8);
    m_laying = false;
}

ModalColumn::ModalColumn(QQuickItem *parent)
    : ModalLayoutBase(parent)
{
}

void ModalColumn::layout()
{
    double y = 0;
    double implicitW = 0;
    const QList<QQuickItem *> items = visibleChildren();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QQuickItem *item = items[i];
        implicitW = std::max(implicitW, item->implicitWidth());
        item->setPosition({0, y});
        // Set before the height is read, because a child with wrapped text can change its height
        // with its width.
        item->setWidth(width());
        y += item->height() + (i + 1 < items.size() ? spacing() : 0);
    }
    setImplicitSize(implicitW, y);
}

ActionWrap::ActionWrap(QQuickItem *parent)
    : ModalLayoutBase(parent)
{
}

void ActionWrap::setRunSpacing(double spacing)
{
    if (qFuzzyCompare(spacing, m_runSpacing))
        return;
    m_runSpacing = spacing;
    relayout();
    Q_EMIT runSpacingChanged();
}

void ActionWrap::layout()
{
    const QList<QQuickItem *> items = visibleChildren();
    QList<QSizeF> sizes;
    double oneLine = 0;
    for (QQuickItem *item : items) {
        sizes.append(item->size());
        oneLine += item->width() + (sizes.size() > 1 ? spacing() : 0);
    }
    // Before a width is given, lay out on one line.
    const double maxWidth = widthValid() ? width() : oneLine;
    const WrapLayout layout = layoutEndWrap(sizes, maxWidth, spacing(), runSpacing());
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setPosition(layout.positions[i]);
    // The implicit width is that of a single line even when the items wrap, so a parent with
    // enough room can give it and undo the wrapping; the height is that of the wrapped lines.
    setImplicitSize(oneLine, layout.size.height());
    // Counts visible children only, so hiding one changes the count too.
    if (m_count != items.size()) {
        m_count = static_cast<int>(items.size());
        Q_EMIT countChanged();
    }
}

} // namespace korvo::modal

#include "moc_modallayouts.cpp"
