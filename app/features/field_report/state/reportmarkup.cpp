/*
 * Counts and words finished marks, and turns drag gestures into new ones. A drag runs through
 * start, extend and finish: each canvas point goes through toImage, which inverts the placement
 * from fittedFrame, and collects in the stroke or the rectangle until finish keeps or discards it.
 * The canvas size is passed with each point, so marks stay in image pixels when the view is
 * resized.
 */
#include "features/field_report/state/reportmarkup.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

int ReportMarkup::circles() const
{
    return int(std::count_if(m_marks.cbegin(), m_marks.cend(),
                             [](const ReportMark &mark) { return std::holds_alternative<CircleMark>(mark); }));
}

int ReportMarkup::redactions() const
{
    // ReportMark has just two alternatives, so what is not a circle is a redaction; a third one
    // would be counted here by mistake.
    return int(m_marks.size()) - circles();
}

QString ReportMarkup::summary() const
{
    QStringList parts;
    if (const int n = circles(); n > 0)
        parts.append(u"%1 circled"_s.arg(n));
    if (const int n = redactions(); n > 0)
        parts.append(u"%1 hidden"_s.arg(n));
    return parts.join(u" · "_s);
}

double markStrokeWidth(double imageWidth)
{
    // 1100 pixels give 5; widths under 660 stay at 3 and those over 2640 at 12.
    return std::clamp(imageWidth / 220.0, 3.0, 12.0);
}

FittedFrame fittedFrame(QSizeF image, QSizeF box)
{
    // Written as negated comparisons so that NaN is caught too, before the divisions.
    if (!(image.width() > 0) || !(image.height() > 0) || !(box.width() > 0) || !(box.height() > 0))
        return {QRectF(0, 0, 0, 0), 1};
    // The tighter side decides: 1000 x 500 in a 500 x 500 box gives scale 0.5 and a 500 x 250
    // frame at (0, 125).
    const double scale = std::min(box.width() / image.width(), box.height() / image.height());
    const double width = image.width() * scale;
    const double height = image.height() * scale;
    return {QRectF((box.width() - width) / 2, (box.height() - height) / 2, width, height), scale};
}

std::optional<ReportMark> ReportAnnotator::pending() const
{
    if (m_stroke && !m_stroke->isEmpty())
        return CircleMark{*m_stroke};
    if (m_rectangle)
        return RedactionMark{*m_rectangle};
    return std::nullopt;
}

QPointF ReportAnnotator::toImage(QPointF canvasPoint, QSizeF canvasSize) const
{
    const FittedFrame fit = fittedFrame(m_imageSize, canvasSize);
    // The empty size must leave here, as std::clamp needs an upper bound that is not below zero.
    if (fit.scale == 0 || m_imageSize.isEmpty())
        return {0, 0};
    const QPointF point = (canvasPoint - fit.frame.topLeft()) / fit.scale;
    return {std::clamp(point.x(), 0.0, m_imageSize.width()), std::clamp(point.y(), 0.0, m_imageSize.height())};
}

void ReportAnnotator::start(QPointF canvasPoint, QSizeF canvasSize)
{
    const QPointF point = toImage(canvasPoint, canvasSize);
    if (m_tool == MarkupTool::circle) {
        m_stroke = QList<QPointF>{point};
    } else {
        m_anchor = point;
        m_rectangle = QRectF(point, QSizeF(0, 0));
    }
}

void ReportAnnotator::extend(QPointF canvasPoint, QSizeF canvasSize)
{
    const QPointF point = toImage(canvasPoint, canvasSize);
    if (m_tool == MarkupTool::circle) {
        // A stroke can begin without start, whereas an area needs the anchor that start sets.
        if (!m_stroke)
            m_stroke.emplace();
        m_stroke->append(point);
    } else if (m_anchor) {
        // Dragging up or left spans the same area as down or right.
        m_rectangle = QRectF(*m_anchor, point).normalized();
    }
}

void ReportAnnotator::finish()
{
    // A tap has only the point from start and is dropped here.
    if (m_stroke && m_stroke->size() >= minStrokePoints)
        m_marks.append(CircleMark{*m_stroke});
    if (m_rectangle && m_rectangle->width() > minRedactionSide && m_rectangle->height() > minRedactionSide)
        m_marks.append(RedactionMark{*m_rectangle});
    // Reset even when no mark was kept, or the next drag would inherit leftovers.
    m_stroke.reset();
    m_anchor.reset();
    m_rectangle.reset();
}

void ReportAnnotator::undo()
{
    // Takes back finished marks only; one still being dragged is untouched.
    if (!m_marks.isEmpty())
        m_marks.removeLast();
}

void ReportAnnotator::clear()
{
    m_marks.clear();
}

} // namespace korvo
