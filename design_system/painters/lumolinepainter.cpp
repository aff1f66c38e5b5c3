/*
 * Samples the shared beat shape across a box and strokes it as one line, with a blurred copy
 * beneath when glow is set. paint() takes the strokes in list order, so the halo lies under the
 * line.
 */
#include "design_system/painters/lumolinepainter.h"

#include "design_system/painters/glowlayer.h"
#include "design_system/painters/lumotracepainter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace korvo::ds {

LumoLinePainter::LumoLinePainter(Inputs inputs)
    : m_in(std::move(inputs))
{
}

QPainterPath LumoLinePainter::linePath(QSizeF size) const
{
    const double w = size.width();
    const double h = size.height();
    QPainterPath path;
    if (!(w > 0))
        return path;
    // A 300 px box gives 300 segments and 301 points, both edges included.
    const int n = std::clamp(int(w), 2, 2000);
    for (int i = 0; i <= n; ++i) {
        const double x = double(i) / n * w;
        const double u = x / w * m_in.cycles + m_in.phase;
        // Only the fraction of u counts, so the beat repeats and negative offsets work: u = -0.25
        // reads the beat at 0.75. y grows downward, hence the minus: a peak of 1 at amplitude 1
        // touches the top edge.
        const double y = h / 2 - m_in.amplitude * (h / 2) * LumoTracePainter::complexY(u - std::floor(u));
        if (i == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    return path;
}

QList<PaintStroke> LumoLinePainter::strokes(QSizeF size) const
{
    const QPainterPath path = linePath(size);
    QList<PaintStroke> out;
    if (m_in.glow > 0) {
        QColor halo = m_in.color;
        // This replaces the colour's own alpha, so a faint line still gets a half-opaque halo.
        halo.setAlphaF(0.5f);
        out << PaintStroke{path, halo, 2, m_in.glow};
    }
    out << PaintStroke{path, m_in.color, 2, 0};
    return out;
}

void LumoLinePainter::paint(QPainter &painter, QSizeF size, GlowLayer *glow) const
{
    if (size.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PaintStroke &stroke : strokes(size)) {
        if (stroke.blurSigma > 0) {
            if (glow)
                glow->paint(painter, size, {stroke});
            else
                painter.drawImage(QPointF(0, 0), GlowLayer::render(size, {stroke}));
            continue;
        }
        painter.setPen(QPen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(stroke.path);
    }
}

} // namespace korvo::ds
