#pragma once
// Drawing a report's marks: the annotator's preview and the picture that
// leaves the device share one painter, so what the user sees is what is sent.

#include "features/field_report/state/reportmarkup.h"
#include "features/field_report/ui/appframecapture.h"

#include <QByteArray>
#include <QColor>

#include <optional>

class QImage;
class QPainter;

namespace korvo {

// Paints `markup` (then `pending`) in image pixel coordinates: every hidden
// area first, as opaque black covering each pixel it touches, then every
// stroke as an open path in `colour`, so circles always lie over hidden areas.
void paintMarks(QPainter &painter, const ReportMarkup &markup, const QColor &colour, double strokeWidth,
                const std::optional<ReportMark> &pending = std::nullopt);

// The annotator's canvas of `canvasSize`: the picture fitted and centred,
// outlined by a hairline in `borderColour`, with the marks drawn over it at
// the picture's scale, so the preview shows what baking will produce. Draws
// nothing while the picture has no size.
void paintAnnotatorCanvas(QPainter &painter, QSizeF canvasSize, const QImage &image, const ReportMarkup &markup,
                          const std::optional<ReportMark> &pending, const QColor &markColour,
                          const QColor &borderColour);

// The screenshot `png` with `markup` burnt in at the picture's own pixel size:
// hidden areas are erased, not covered. The same bytes when there are no
// marks; none when the picture cannot be decoded, drawn or encoded, never
// the unmarked picture.
[[nodiscard]] std::optional<QByteArray> bakeMarkup(const QByteArray &png, const ReportMarkup &markup,
                                                   const QColor &colour, const PngEncoder &encode = &encodePng);

} // namespace korvo
