#include "design_system/painters/imagepainteditem.h"

#include "design_system/painters/picturebuffers.h"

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
    // A spare buffer of this size when one is free: its old pixels are
    // cleared below.
    QImage image = PictureBuffers::shared().take(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // As QQuickPaintedItem's painter node sets them.
    if (antialiasing())
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(-paintedArea().topLeft());
    paint(&painter);
    painter.end();
    PictureBuffers::shared().watch(image);
    return image;
}

QList<QRect> ImagePaintedItem::shownParts() const { return {}; }

QList<ImagePaintedItem::Piece> ImagePaintedItem::pieces(qreal ratio) const
{
    const QRectF area = paintedArea() & QRectF(0, 0, width(), height());
    QList<Piece> result;
    for (const QRect &part : shownParts()) {
        // The picture starts at the painted area's corner.
        const QRectF inPicture = QRectF(part).translated(-area.topLeft());
        result.append({QRectF(part), QRectF(inPicture.x() * ratio, inPicture.y() * ratio, inPicture.width() * ratio,
                                            inPicture.height() * ratio)});
    }
    return result;
}

void ImagePaintedItem::setDrawnInBands(bool bands)
{
    if (m_bands == bands)
        return;
    m_bands = bands;
    QQuickItem::update();
}

QList<ImagePaintedItem::Piece> ImagePaintedItem::drawnPieces(const QRectF &whole, qreal ratio) const
{
    QList<Piece> parts = pieces(ratio);
    // Bands meet on whole device pixels only at whole ratios.
    const int bandRows = int(std::floor(bandDeviceRows / ratio));
    if (!m_bands || ratio < 1 || ratio != std::floor(ratio) || bandRows < 1)
        return parts;
    if (parts.isEmpty())
        parts.append({whole, QRectF(0, 0, whole.width() * ratio, whole.height() * ratio)});
    QList<Piece> bands;
    for (const Piece &part : std::as_const(parts)) {
        if (part.target.height() * ratio < threadedDrawRows) {
            bands.append(part);
            continue;
        }
        // A piece stretched upright repeats its source rows in every band.
        const bool stretched = part.source.height() != part.target.height() * ratio;
        for (double top = part.target.top(); top < part.target.bottom(); top += bandRows) {
            const QRectF target(part.target.left(), top, part.target.width(),
                                std::min<double>(bandRows, part.target.bottom() - top));
            QRectF source = part.source;
            if (!stretched) {
                source.setTop(part.source.top() + (top - part.target.top()) * ratio);
                source.setHeight(target.height() * ratio);
            }
            bands.append({target, source});
        }
    }
    return bands;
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
    const qreal ratio = win->effectiveDevicePixelRatio();
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    // The picture first: where its pieces go may depend on it (a nine-patch).
    QImage image;
    if (m_dirty || !oldNode || m_picturePixels != pixels) {
        image = picture(pixels, ratio);
        if (image.isNull()) {
            delete oldNode;
            m_dirty = true;
            return nullptr;
        }
    }
    // Drawn whole: one image node. In pieces (the shown parts, a nine-patch's
    // pieces, or bands): a plain node holding one image node a piece, the
    // first owning the texture and the others sharing it.
    const QList<Piece> parts = drawnPieces(QRectF(area.topLeft(), QSizeF(size)), ratio);
    // Another kind or number of nodes: a new tree, built whole before it is
    // shown (nodes added to a shown tree may be placed wrongly by the
    // software renderer).
    if (oldNode
        && (parts.isEmpty() != (oldNode->type() == QSGNode::GeometryNodeType)
            || (!parts.isEmpty() && oldNode->childCount() != parts.size()))) {
        delete oldNode;
        oldNode = nullptr;
        if (image.isNull())
            image = picture(pixels, ratio);
        if (image.isNull()) {
            m_dirty = true;
            return nullptr;
        }
    }
    QSGNode *root = oldNode;
    QSGImageNode *node = nullptr;
    if (parts.isEmpty()) {
        node = static_cast<QSGImageNode *>(oldNode);
    } else {
        if (!root)
            root = new QSGNode;
        node = static_cast<QSGImageNode *>(root->firstChild());
    }
    if (!node) {
        node = win->createImageNode();
        node->setOwnsTexture(true);
        if (root)
            root->appendChildNode(node);
    }
    if (!image.isNull()) {
        // With the software scene graph the texture's pixmap shares the
        // image's pixels; nothing else keeps them.
        node->setTexture(win->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
        m_pictureKey = image.cacheKey();
        m_picturePixels = pixels;
        m_dirty = false;
    }
    const QSGTexture::Filtering filtering = smooth() ? QSGTexture::Linear : QSGTexture::Nearest;
    if (!root) {
        node->setRect(QRectF(area.topLeft(), QSizeF(size)));
        node->setFiltering(filtering);
        return node;
    }
    while (root->childCount() < parts.size()) {
        QSGImageNode *shared = win->createImageNode();
        shared->setOwnsTexture(false);
        root->appendChildNode(shared);
    }
    QSGNode *child = root->firstChild();
    for (const Piece &part : parts) {
        auto *piece = static_cast<QSGImageNode *>(child);
        if (piece != node && piece->texture() != node->texture())
            piece->setTexture(node->texture());
        piece->setRect(part.target);
        piece->setSourceRect(part.source);
        // A stretched piece repeats one column or row: taken as it is, not
        // blended with its neighbours.
        const bool stretched = part.source.size() != part.target.size() * ratio;
        piece->setFiltering(stretched ? QSGTexture::Nearest : filtering);
        child = child->nextSibling();
    }
    return root;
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
