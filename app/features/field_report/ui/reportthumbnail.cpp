/*
 * Paints the composer's screenshot as a thumbnail that fills the item, cropping rather than
 * distorting it. The picture is fetched at each paint, and screenshotChanged only asks for a
 * repaint.
 */
#include "features/field_report/ui/reportthumbnail.h"

#include "features/field_report/ui/fieldreportcomposer.h"

#include <QPainter>

namespace korvo::fieldreportui {

QRectF coverTopSource(QSizeF image, QSizeF box)
{
    // The negated comparisons also reject NaN, which a plain <= 0 would let through.
    if (!(image.width() > 0) || !(image.height() > 0) || !(box.width() > 0) || !(box.height() > 0))
        return {};
    // The larger ratio makes the image cover the box both ways. A 2000x1000 image in a 100x100 box
    // gives scale 0.1, so 1000x1000 is taken from x 500, y 0.
    const double scale = std::max(box.width() / image.width(), box.height() / image.height());
    const QSizeF taken(box.width() / scale, box.height() / scale);
    return {(image.width() - taken.width()) / 2, 0, taken.width(), taken.height()};
}

ReportThumbnail::ReportThumbnail(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ReportThumbnail::setComposer(FieldReportComposerModel *composer)
{
    if (composer == m_composer)
        return;
    disconnect(m_changes);
    m_composer = composer;
    if (composer)
        m_changes = connect(composer, &FieldReportComposerModel::screenshotChanged, this, [this] { update(); });
    update();
    Q_EMIT composerChanged();
}

void ReportThumbnail::paint(QPainter *painter)
{
    if (!m_composer)
        return;
    const QImage image = m_composer->screenshot();
    const QRectF source = coverTopSource(image.size(), size());
    // Empty for a missing picture as well as for an item without a size yet.
    if (source.isEmpty())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF(0, 0), size()), image, source);
}

} // namespace korvo::fieldreportui
