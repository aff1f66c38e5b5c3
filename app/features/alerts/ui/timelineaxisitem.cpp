/*
 * Draws one row's piece of the timeline: a vertical line and, where the row has one, a dot or ring
 * on it. The item's setters all go through set() and refresh(), which builds a fresh painter value
 * from the members and compares it with the last one. Only a visible difference schedules a
 * repaint, and paint() then draws from that stored value, not from the members.
 */
#include "features/alerts/ui/timelineaxisitem.h"

#include <QPainter>

namespace korvo {

std::pair<double, double> TimelineAxisPainter::lineSpan(double height) const
{
    // The line starts at the dot in the first row and ends there in the last. With height 40 and
    // centre 10, a first row spans 10 to 40 and a last row 0 to 10. A sole row spans 10 to 10, so
    // no line is drawn.
    return {first ? centre : 0.0, last ? centre : height};
}

void TimelineAxisPainter::paint(QPainter &painter, QSizeF size) const
{
    const double x = size.width() / 2;
    const auto [y0, y1] = lineSpan(size.height());
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (y0 < y1 && lineWidth > 0) {
        // Flat caps end the line exactly at the row's edges, so neighbouring rows meet without
        // overlapping.
        painter.setPen(QPen(lineColor, lineWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(x, y0), QPointF(x, y1));
    }
    if (!dot)
        return;
    const QPointF c(x, centre);
    const double r = dot->diameter / 2;
    painter.setPen(Qt::NoPen);
    if (!dot->ring) {
        painter.setBrush(dot->color);
        painter.drawEllipse(c, r, r);
        return;
    }
    // Painted over the line, so that it does not show through the ring's middle.
    if (dot->innerFill) {
        painter.setBrush(*dot->innerFill);
        painter.drawEllipse(c, r, r);
    }
    // A pen is centred on its path, so the radius shrinks by half the stroke to stay within the
    // diameter: 12 with a stroke of 2 gives radius 5 and an outer edge at 6.
    const double ringR = (dot->diameter - ringStroke) / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(dot->color, ringStroke));
    painter.drawEllipse(c, ringR, ringR);
}

// Must compare each field that paint() uses; one left out here would change without a redraw.
bool TimelineAxisPainter::shouldRepaint(const TimelineAxisPainter &old) const
{
    return lineColor != old.lineColor || lineWidth != old.lineWidth || centre != old.centre || first != old.first
        || last != old.last || ringStroke != old.ringStroke || dot != old.dot;
}

AlertTimelineAxis::AlertTimelineAxis(QQuickItem *parent)
    : ImagePaintedItem(parent)
    , m_painter(makePainter())
{
    setAntialiasing(true);
}

TimelineAxisPainter AlertTimelineAxis::makePainter() const
{
    TimelineAxisPainter p;
    p.lineColor = m_lineColor;
    p.lineWidth = m_lineWidth;
    p.centre = m_centre;
    p.first = m_first;
    p.last = m_last;
    p.ringStroke = m_ringStroke;
    if (m_hasDot) {
        TimelineDot dot;
        dot.ring = m_dotRing;
        dot.color = m_dotColor;
        // The fill matters only inside a ring, so a solid dot ignores it and a change to it causes
        // no repaint.
        if (m_dotRing && m_dotFill.isValid())
            dot.innerFill = m_dotFill;
        dot.diameter = m_dotDiameter;
        p.dot = dot;
    }
    return p;
}

template<typename T>
void AlertTimelineAxis::set(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    refresh();
}

void AlertTimelineAxis::refresh()
{
    TimelineAxisPainter next = makePainter();
    // Compared before the old painter is overwritten. Setting the dot's colour while there is no
    // dot, for example, emits inputsChanged() but repaints nothing.
    const bool changed = next.shouldRepaint(m_painter);
    m_painter = std::move(next);
    Q_EMIT inputsChanged();
    if (changed)
        update();
}

void AlertTimelineAxis::setLineColor(const QColor &color) { set(m_lineColor, color); }
void AlertTimelineAxis::setLineWidth(double width) { set(m_lineWidth, width); }
void AlertTimelineAxis::setCentre(double centre) { set(m_centre, centre); }
void AlertTimelineAxis::setFirst(bool first) { set(m_first, first); }
void AlertTimelineAxis::setLast(bool last) { set(m_last, last); }
void AlertTimelineAxis::setHasDot(bool has) { set(m_hasDot, has); }
void AlertTimelineAxis::setDotRing(bool ring) { set(m_dotRing, ring); }
void AlertTimelineAxis::setDotColor(const QColor &color) { set(m_dotColor, color); }
void AlertTimelineAxis::setDotFill(const QColor &color) { set(m_dotFill, color); }
void AlertTimelineAxis::setDotDiameter(double diameter) { set(m_dotDiameter, diameter); }
void AlertTimelineAxis::setRingStroke(double width) { set(m_ringStroke, width); }

void AlertTimelineAxis::paint(QPainter *painter)
{
    m_painter.paint(*painter, size());
    ++m_paints;
    Q_EMIT painted();
}

} // namespace korvo
