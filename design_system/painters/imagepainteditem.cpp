#include "design_system/painters/imagepainteditem.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>

namespace korvo::ds {

ImagePaintedItem::ImagePaintedItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ImagePaintedItem::update()
{
    m_dirty = true;
    QQuickItem::update();
}

QRectF ImagePaintedItem::paintedArea() const
{
    return QRectF(0, 0, width(), height());
}

QImage ImagePaintedItem::picture(QSize pixels, qreal ratio)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // As QQuickPaintedItem's painter node sets them.
    if (antialiasing())
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(-paintedArea().topLeft());
    paint(&painter);
    return image;
}

QSGNode *ImagePaintedItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // The painted area: its size rounded up, as QQuickPaintedItem's.
    const QRectF area = paintedArea() & QRectF(0, 0, width(), height());
    const QSize size(int(std::ceil(area.width())), int(std::ceil(area.height())));
    QQuickWindow *win = window();
    // A hidden item keeps no picture; it paints again when shown.
    if (size.isEmpty() || !win || !isVisible()) {
        delete oldNode;
        m_dirty = true;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(oldNode);
    const qreal ratio = win->effectiveDevicePixelRatio();
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    if (!node) {
        node = win->createImageNode();
        node->setOwnsTexture(true);
        m_dirty = true;
    }
    if (m_dirty || !node->texture() || node->texture()->textureSize() != pixels) {
        const QImage image = picture(pixels, ratio);
        if (image.isNull()) {
            delete node;
            return nullptr;
        }
        // With the software scene graph the texture's pixmap shares the
        // image's pixels; nothing else keeps them.
        node->setTexture(win->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
        m_pictureKey = image.cacheKey();
        m_dirty = false;
    }
    node->setRect(QRectF(area.topLeft(), QSizeF(size)));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}

void ImagePaintedItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void ImagePaintedItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange || change == ItemAntialiasingHasChanged
        || change == ItemVisibleHasChanged)
        update();
}

void ImagePaintedItem::releaseResources()
{
    m_dirty = true;
    QQuickItem::releaseResources();
}

} // namespace korvo::ds
