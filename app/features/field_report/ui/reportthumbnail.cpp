#include "features/field_report/ui/reportthumbnail.h"

#include <QPainter>

namespace korvo::fieldreportui {

QRectF coverTopSource(QSizeF image, QSizeF box)
{
    if (!(image.width() > 0) || !(image.height() > 0) || !(box.width() > 0) || !(box.height() > 0))
        return {};
    const double scale = std::max(box.width() / image.width(), box.height() / image.height());
    const QSizeF taken(box.width() / scale, box.height() / scale);
    return {(image.width() - taken.width()) / 2, 0, taken.width(), taken.height()};
}

ReportThumbnail::ReportThumbnail(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ReportThumbnail::setImage(const QImage &image)
{
    if (image == m_image)
        return;
    m_image = image;
    update();
    Q_EMIT imageChanged();
}

void ReportThumbnail::paint(QPainter *painter)
{
    const QRectF source = coverTopSource(m_image.size(), size());
    if (source.isEmpty())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF(0, 0), size()), m_image, source);
}

} // namespace korvo::fieldreportui
