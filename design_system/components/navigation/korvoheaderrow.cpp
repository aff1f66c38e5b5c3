/*
 * Keeps up to five slot items as children of one row and hands their sizes to the layout
 * functions, which return a rectangle per slot. Changes to a gap, a slot or a child's implicit
 * size end in childSizeChanged, which renews the row's implicit size at once and requests a
 * polish. The polish calls layoutNow, which measures again and moves the children, so several
 * changes before a frame cost one layout. A change of the row's own size goes straight to the
 * polish, since the intrinsic sizes do not depend on it.
 */
#include "design_system/components/navigation/korvoheaderrow.h"

#include <cmath>

namespace korvo::ds {

namespace {

double minimumWidthOf(const QQuickItem *item)
{
    bool ok = false;
    const double min = item->property("minimumWidth").toDouble(&ok);
    return ok && std::isfinite(min) ? std::max(0.0, min) : item->implicitWidth();
}

} // namespace

KorvoHeaderRow::KorvoHeaderRow(QQuickItem *parent)
    : QQuickItem(parent)
{
}

double KorvoHeaderRow::gap() const { return m_gap; }

void KorvoHeaderRow::setGap(double gap)
{
    if (gap == m_gap) {
        return;
    }
    m_gap = gap;
    Q_EMIT gapChanged();
    childSizeChanged();
}

double KorvoHeaderRow::statusGap() const { return m_statusGap; }

void KorvoHeaderRow::setStatusGap(double gap)
{
    if (gap == m_statusGap) {
        return;
    }
    m_statusGap = gap;
    Q_EMIT statusGapChanged();
    childSizeChanged();
}

QQuickItem *KorvoHeaderRow::childForSlot(HeaderSlot slot) const { return m_slots[static_cast<std::size_t>(slot)]; }

void KorvoHeaderRow::setChildForSlot(HeaderSlot slot, QQuickItem *item)
{
    const auto i = static_cast<std::size_t>(slot);
    if (m_slots[i] == item) {
        return;
    }
    for (std::size_t c = 0; c < 3; ++c) {
        // Slot i owns connections i * 3 to i * 3 + 2, so slot 2 uses 6, 7 and 8. They are cut
        // before the swap so the outgoing item no longer triggers layouts here.
        disconnect(m_connections[i * 3 + c]);
    }
    // An item that has since been given another parent is left where it is.
    if (m_slots[i] && m_slots[i]->parentItem() == this) {
        m_slots[i]->setParentItem(nullptr);
    }
    m_slots[i] = item;
    if (item) {
        item->setParentItem(this);
        item->setZ(static_cast<double>(i));
        m_connections[i * 3] = connect(item, &QQuickItem::implicitWidthChanged, this, &KorvoHeaderRow::childSizeChanged);
        m_connections[i * 3 + 1] =
            connect(item, &QQuickItem::implicitHeightChanged, this, &KorvoHeaderRow::childSizeChanged);
        // QPointers are cleared before destroyed is emitted, so the measuring that follows already
        // sees this slot as empty.
        m_connections[i * 3 + 2] = connect(item, &QObject::destroyed, this, &KorvoHeaderRow::childSizeChanged);
    }
    restack();
    Q_EMIT slotsChanged();
    childSizeChanged();
}

void KorvoHeaderRow::restack()
{
    QQuickItem *previous = nullptr;
    for (const auto &item : m_slots) {
        if (!item) {
            continue;
        }
        // Empty slots are skipped: with slots 0, 2 and 4 filled, 2 goes after 0 and 4 after 2.
        if (previous) {
            item->stackAfter(previous);
        }
        previous = item;
    }
}

HeaderChildren KorvoHeaderRow::measure() const
{
    HeaderChildren children;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (const QQuickItem *item = m_slots[i]) {
            children[i] = HeaderChildSize{item->implicitWidth(), item->implicitHeight(), minimumWidthOf(item)};
        }
    }
    return children;
}

double KorvoHeaderRow::minimumWidth() const { return headerRowMinIntrinsicWidth(measure(), m_gap, m_statusGap); }

void KorvoHeaderRow::layoutNow()
{
    const HeaderRowGeometry rects = layoutHeaderRow({width(), height(), m_gap, m_statusGap, measure()});
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (QQuickItem *item = m_slots[i]) {
            item->setPosition(rects[i].topLeft());
            item->setSize(rects[i].size());
        }
    }
}

void KorvoHeaderRow::updatePolish() { layoutNow(); }

void KorvoHeaderRow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Child positions are relative to the row, so a mere move needs no new layout.
    if (newGeometry.size() != oldGeometry.size()) {
        polish();
    }
}

void KorvoHeaderRow::childSizeChanged()
{
    // The implicit size is renewed before the signal, so handlers read current values.
    updateImplicitSize();
    Q_EMIT intrinsicChanged();
    polish();
}

void KorvoHeaderRow::updateImplicitSize()
{
    const HeaderChildren children = measure();
    setImplicitSize(headerRowMaxIntrinsicWidth(children, m_gap, m_statusGap), headerRowIntrinsicHeight(children));
}

} // namespace korvo::ds

#include "moc_korvoheaderrow.cpp"
