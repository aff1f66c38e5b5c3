/*
 * Feeds a StateTimelinePainter from the model and style properties and keeps its geometry between
 * paints. Setters, model signals and window changes all lead to refresh(), which builds a complete
 * new painter and adopts it only if it would draw something different. Adopting one, or a change
 * of size, goes through repaint(), which drops the geometry and schedules an update. geometry()
 * computes it again on the next request.
 */
#include "rendering/panels/statetimeline/statetimelineview.h"

#include "design_system/painters/painttally.h"

#include <QPainter>
#include <QQuickWindow>

namespace korvo {

StateTimelineView::StateTimelineView(QQuickItem *parent)
    : ds::ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void StateTimelineView::setModel(StateTimelineModel *model)
{
    if (m_model == model)
        return;
    // Only one connection is remembered, so the old model's must go first or its signals would
    // keep refreshing this view.
    QObject::disconnect(m_modelConnection);
    m_model = model;
    if (model)
        m_modelConnection = connect(model, &StateTimelineModel::lanesChanged, this, &StateTimelineView::refresh);
    emit modelChanged();
    refresh();
}

void StateTimelineView::setLabelStyle(const ds::FernloTextStyle &style)
{
    if (m_labelStyle == style)
        return;
    m_labelStyle = style;
    emit stylesChanged();
    refresh();
}

void StateTimelineView::setLabelColor(const QColor &color)
{
    if (m_labelColor == color)
        return;
    m_labelColor = color;
    emit stylesChanged();
    refresh();
}

void StateTimelineView::setCellTextStyle(const ds::FernloTextStyle &style)
{
    if (m_cellTextStyle == style)
        return;
    m_cellTextStyle = style;
    emit stylesChanged();
    refresh();
}

void StateTimelineView::refresh()
{
    StateTimelinePainterInputs inputs;
    inputs.devicePixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Without a model the inputs keep their defaults, whose missing lanes give an empty geometry,
    // so the old drawing is cleared.
    if (m_model) {
        inputs.lanes = m_model->lanes();
        inputs.windowStart = m_model->windowStartMs();
        inputs.windowEnd = m_model->windowEndMs();
        inputs.showValue = m_model->showValue();
        inputs.rowHeight = m_model->rowHeight();
    }
    inputs.labelStyle = StateTimelineTextStyle{m_labelStyle.font(), m_labelColor};
    // The colour is left invalid on purpose: it is the same each time, so only the font can make
    // two cell styles differ.
    inputs.cellTextStyle = StateTimelineTextStyle{m_cellTextStyle.font(), QColor()};
    StateTimelinePainter next(std::move(inputs));
    // An equal painter keeps the old one, with its text caches and geometry.
    if (m_painter && !next.shouldRepaint(*m_painter))
        return;
    m_painter = std::move(next);
    repaint();
}

void StateTimelineView::repaint()
{
    m_geometry.reset();
    ++m_updates;
    update();
}

const StateTimelineGeometry &StateTimelineView::geometry()
{
    const QSizeF now(width(), height());
    // Comparing the size as well covers callers that ask after a resize but before any repaint.
    if (!m_geometry || m_geometrySize != now) {
        m_geometry = m_painter ? m_painter->geometry(now) : StateTimelineGeometry();
        m_geometrySize = now;
    }
    return *m_geometry;
}

void StateTimelineView::paint(QPainter *painter)
{
    ds::PaintTally::count(this);
    ++m_paints;
    if (m_painter)
        m_painter->paint(*painter, geometry());
}

void StateTimelineView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ds::ImagePaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the geometry, which depends on the size and not on the position.
    if (newGeometry.size() != oldGeometry.size())
        repaint();
}

void StateTimelineView::itemChange(ItemChange change, const ItemChangeData &value)
{
    ds::ImagePaintedItem::itemChange(change, value);
    // Both changes can alter the pixel ratio that refresh() reads from the window, and with it the
    // device-pixel grid the votes are based on.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        refresh();
}

} // namespace korvo
