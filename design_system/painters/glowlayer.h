#pragma once

#include "design_system/painters/paintstroke.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>

class QPainter;

namespace korvo::ds {

// Blurred strokes for the painters: QPainter has no blur, so the strokes are
// rasterised into a coverage mask, blurred there (three box passes, which
// approach a normal blur; large blurs at a reduced resolution) and tinted.
// The layer keeps its last picture and redraws it only when the strokes or
// the size change.
class GlowLayer
{
public:
    // Paints the blurred strokes over (0, 0, size), reusing the last picture
    // when nothing changed.
    void paint(QPainter &painter, QSizeF size, const QList<PaintStroke> &strokes);

    // The blurred strokes as a premultiplied picture of `size` (rounded up).
    // Strokes of equal colour, width and blur share one mask, drawn where the
    // first of them stands.
    [[nodiscard]] static QImage render(QSizeF size, const QList<PaintStroke> &strokes);

    // Blurs a coverage buffer (0..1, row-major) in place, three box passes each way.
    static void blurMask(float *mask, int width, int height, double sigma);

private:
    QList<PaintStroke> m_strokes;
    QSize m_size;
    QImage m_image;
};

} // namespace korvo::ds
