/*
 * Renders embedded SVG pictures in a single tint through a process-wide cache of parsed renderers.
 * Measuring and painting both take the one mutex, then fetch the renderer and use it before
 * letting go. Painting fits the picture to the box, draws it into a temporary image, recolours
 * that and copies it to the target.
 */
#include "design_system/art/tintedpicture.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

namespace korvo::ds {

namespace {

// Painted items may paint on the render thread: the cache is locked, and a
// renderer is only used while the lock is held.
QMutex &cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

// Call with the mutex held. The base64 text is the key, so equal pictures share a renderer; one
// that fails to parse stays cached and is not retried.
QSvgRenderer *rendererLocked(const VecBytesLoader &picture)
{
    static QHash<QByteArray, std::shared_ptr<QSvgRenderer>> renderers;
    const QByteArray key(picture.base64().data(), static_cast<qsizetype>(picture.base64().size()));
    auto it = renderers.find(key);
    if (it == renderers.end())
        it = renderers.insert(key, std::make_shared<QSvgRenderer>(picture.loadBytes()));
    return it->get()->isValid() ? it->get() : nullptr;
}

} // namespace

QSizeF TintedPicture::naturalSize(const VecBytesLoader &picture)
{
    QMutexLocker lock(&cacheMutex());
    QSvgRenderer *renderer = rendererLocked(picture);
    return renderer ? renderer->viewBoxF().size() : QSizeF();
}

QRectF TintedPicture::fittedRect(QSizeF natural, const QRectF &box)
{
    if (natural.isEmpty() || box.isEmpty())
        return {};
    // A 100 by 50 picture in a 30 by 20 box becomes 30 by 15, with 2.5 left above and below.
    const QSizeF fitted = natural.scaled(box.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), fitted);
    rect.moveCenter(box.center());
    return rect;
}

void TintedPicture::paint(QPainter &painter, const VecBytesLoader &picture, const QRectF &box, const QColor &tint)
{
    // The mutex is not recursive, so calling naturalSize from here would deadlock; fittedRect
    // takes no lock.
    QMutexLocker lock(&cacheMutex());
    QSvgRenderer *renderer = rendererLocked(picture);
    if (!renderer)
        return;
    const QRectF target = fittedRect(renderer->viewBoxF().size(), box);
    if (target.isEmpty())
        return;
    // Rasterise at device resolution so the tint keeps edges crisp.
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounds up and keeps at least one pixel: 30 by 15 at scale 1.5 gives 45 by 23.
    const QSize pixels(std::max(1, int(std::ceil(target.width() * scale))),
                       std::max(1, int(std::ceil(target.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer->render(&p, QRectF(QPointF(), QSizeF(pixels)));
        // Must follow the render, as it replaces the colours already drawn and keeps their alpha.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), tint);
    }
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

} // namespace korvo::ds
