/*
 * Draws report marks twice over: live on the annotator's canvas, and into the PNG handed back for
 * sending. paintMarks works purely in image pixels; paintAnnotatorCanvas sets up a transform that
 * maps those pixels onto the fitted picture, while bakeMarkup paints on a fresh image that needs
 * no transform. Both derive the stroke width from the picture's width, so strokes keep the same
 * proportion in each.
 */
#include "features/field_report/ui/markupbaking.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace korvo {

void paintMarks(QPainter &painter, const ReportMarkup &markup, const QColor &colour, double strokeWidth,
                const std::optional<ReportMark> &pending)
{
    QList<ReportMark> marks = markup.marks();
    if (pending)
        marks.append(*pending);

    painter.save();
    // Whole pixels and no smoothing: an edge pixel half covered would keep a
    // blend of what it was meant to hide.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // toAlignedRect rounds outwards: an area from x 10.2 to 13.3 fills pixels 10 to 13.
    // normalized() comes first because a drag up or to the left gives a negative width or height.
    for (const ReportMark &mark : marks) {
        if (const auto *area = std::get_if<RedactionMark>(&mark))
            painter.fillRect(QRectF(area->rect.normalized().toAlignedRect()), QColor(0, 0, 0));
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (const ReportMark &mark : marks) {
        const auto *circle = std::get_if<CircleMark>(&mark);
        if (!circle || circle->points.isEmpty())
            continue;
        QPainterPath path(circle->points.first());
        for (qsizetype i = 1; i < circle->points.size(); ++i)
            path.lineTo(circle->points.at(i));
        painter.drawPath(path);
    }
    painter.restore();
}

void paintAnnotatorCanvas(QPainter &painter, QSizeF canvasSize, const QImage &image, const ReportMarkup &markup,
                          const std::optional<ReportMark> &pending, const QColor &markColour,
                          const QColor &borderColour)
{
    const FittedFrame fit = fittedFrame(image.size(), canvasSize);
    if (fit.frame.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(fit.frame, image);
    // Width 0 is a cosmetic pen, one device pixel wide at whatever scale the painter has.
    painter.setPen(QPen(borderColour, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(fit.frame);
    painter.setClipRect(fit.frame);
    // Translate has to come before scale, so the offset stays in canvas units and only the marks
    // are scaled. The clip was set earlier for the same reason: fit.frame is in canvas
    // coordinates.
    painter.translate(fit.frame.topLeft());
    painter.scale(fit.scale, fit.scale);
    paintMarks(painter, markup, markColour, markStrokeWidth(image.width()), pending);
    painter.restore();
}

std::optional<QByteArray> bakeMarkup(const QByteArray &png, const ReportMarkup &markup, const QColor &colour,
                                     const PngEncoder &encode)
{
    if (markup.isEmpty())
        return png;
    try {
        // Declared outside the block so that the painter, declared after it, is destroyed and has
        // finished drawing before the image is encoded.
        QImage baked;
        {
            const QImage picture = QImage::fromData(png, "PNG");
            if (picture.isNull())
                return std::nullopt;
            baked = QImage(picture.size(), QImage::Format_ARGB32_Premultiplied);
            if (baked.isNull())
                return std::nullopt;
            // A new QImage holds uninitialised pixels, which would show through wherever the
            // picture is transparent.
            baked.fill(Qt::transparent);
            QPainter painter(&baked);
            if (!painter.isActive())
                return std::nullopt;
            painter.drawImage(QPointF(0, 0), picture);
            paintMarks(painter, markup, colour, markStrokeWidth(picture.width()));
        }
        QByteArray bytes = encode(baked);
        if (bytes.isEmpty())
            return std::nullopt;
        return bytes;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace korvo
