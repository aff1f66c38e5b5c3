/*
 * Shows the annotator model's picture and marks, and turns left-button drags into calls on that
 * model. A press starts a mark, moves extend it, and release, ungrab or a change of model ends it
 * through endDrag. The canvas stores no marks itself: each change comes back as the model's
 * changed signal, which schedules a repaint.
 */
#include "features/field_report/ui/reportannotatorcanvas.h"

#include "features/field_report/ui/markupbaking.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace korvo::fieldreportui {

ReportAnnotatorCanvas::ReportAnnotatorCanvas(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // Touch arrives as the mouse events Qt Quick makes from it.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
}

void ReportAnnotatorCanvas::setAnnotator(ReportAnnotatorModel *annotator)
{
    if (m_annotator == annotator)
        return;
    // The drag must end while m_annotator is still the old model; after the swap, finish would
    // reach the new one and leave the old mark pending.
    endDrag();
    // Drops the old model's connection, so its later changes no longer repaint this canvas.
    disconnect(m_changed);
    m_annotator = annotator;
    if (annotator)
        m_changed = connect(annotator, &ReportAnnotatorModel::changed, this, [this] { update(); });
    update();
    Q_EMIT annotatorChanged();
}

void ReportAnnotatorCanvas::setMarkColour(const QColor &colour)
{
    if (m_markColour == colour)
        return;
    m_markColour = colour;
    update();
    Q_EMIT lookChanged();
}

void ReportAnnotatorCanvas::setBorderColour(const QColor &colour)
{
    if (m_borderColour == colour)
        return;
    m_borderColour = colour;
    update();
    Q_EMIT lookChanged();
}

void ReportAnnotatorCanvas::paint(QPainter *painter)
{
    if (!m_annotator)
        return;
    paintAnnotatorCanvas(*painter, size(), m_annotator->image(), m_annotator->markup(), m_annotator->pending(),
                         m_markColour, m_borderColour);
}

void ReportAnnotatorCanvas::mousePressEvent(QMouseEvent *event)
{
    // An ignored press leaves m_dragging false, so the moves and the release that follow are
    // ignored as well.
    if (!m_annotator || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    m_annotator->start(event->position(), size());
    event->accept();
}

void ReportAnnotatorCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !m_annotator) {
        event->ignore();
        return;
    }
    m_annotator->extend(event->position(), size());
    event->accept();
}

void ReportAnnotatorCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    endDrag();
    event->accept();
}

void ReportAnnotatorCanvas::mouseUngrabEvent()
{
    endDrag();
}

void ReportAnnotatorCanvas::endDrag()
{
    // Clearing the flag as it is read makes this safe to call twice: when an ungrab follows a
    // release, the second call finds false and finish runs once per drag.
    if (!std::exchange(m_dragging, false))
        return;
    if (m_annotator)
        m_annotator->finish();
}

} // namespace korvo::fieldreportui
