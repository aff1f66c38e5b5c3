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

void ImagePaintedItem::setDrawnInBands(bool bands)
{
    if (m_bands == bands)
        return;
    m_bands = bands;
    QQuickItem::update();
}

QList<QRectF> ImagePaintedItem::drawnPieces(const QRectF &whole, qreal ratio) const
{
    QList<QRectF> pieces;
    const QList<QRect> parts = shownParts();
    for (const QRect &part : parts)
        pieces.append(QRectF(part));
    // Bands meet on whole device pixels only at whole ratios.
    const int bandRows = int(std::floor(bandDeviceRows / ratio));
    if (!m_bands || ratio < 1 || ratio != std::floor(ratio) || bandRows < 1)
        return pieces;
    if (pieces.isEmpty())
        pieces.append(whole);
    QList<QRectF> bands;
    for (const QRectF &piece : std::as_const(pieces)) {
        for (double top = piece.top(); top < piece.bottom(); top += bandRows)
            bands.append(QRectF(piece.left(), top, piece.width(), std::min<double>(bandRows, piece.bottom() - top)));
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
    // Drawn whole: one image node. In pieces (the shown parts, or bands): a
    // plain node holding one image node a piece, the first owning the texture
    // and the others sharing it.
    const qreal ratio = win->effectiveDevicePixelRatio();
    const QList<QRectF> pieces = drawnPieces(QRectF(area.topLeft(), QSizeF(size)), ratio);
    // Another kind or number of nodes: a new tree, built whole before it is
    // shown (nodes added to a shown tree may be placed wrongly by the
    // software renderer).
    if (oldNode
        && (pieces.isEmpty() != (oldNode->type() == QSGNode::GeometryNodeType)
            || (!pieces.isEmpty() && oldNode->childCount() != pieces.size()))) {
        delete oldNode;
        oldNode = nullptr;
        m_dirty = true;
    }
    QSGNode *root = oldNode;
    QSGImageNode *node = nullptr;
    if (pieces.isEmpty()) {
        node = static_cast<QSGImageNode *>(oldNode);
    } else {
        if (!root)
            root = new QSGNode;
        node = static_cast<QSGImageNode *>(root->firstChild());
    }
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    if (!node) {
        node = win->createImageNode();
        node->setOwnsTexture(true);
        if (root)
            root->appendChildNode(node);
        m_dirty = true;
    }
    if (m_dirty || !node->texture() || node->texture()->textureSize() != pixels) {
        const QImage image = picture(pixels, ratio);
        if (image.isNull()) {
            delete (root ? root : static_cast<QSGNode *>(node));
            return nullptr;
        }
        // With the software scene graph the texture's pixmap shares the
        // image's pixels; nothing else keeps them.
        node->setTexture(win->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
        m_pictureKey = image.cacheKey();
        m_dirty = false;
    }
    const QSGTexture::Filtering filtering = smooth() ? QSGTexture::Linear : QSGTexture::Nearest;
    if (!root) {
        node->setRect(QRectF(area.topLeft(), QSizeF(size)));
        node->setFiltering(filtering);
        return node;
    }
    while (root->childCount() < pieces.size()) {
        QSGImageNode *shared = win->createImageNode();
        shared->setOwnsTexture(false);
        shared->setTexture(node->texture());
        root->appendChildNode(shared);
    }
    QSGNode *child = root->firstChild();
    for (const QRectF &part : pieces) {
        auto *piece = static_cast<QSGImageNode *>(child);
        if (piece != node && piece->texture() != node->texture())
            piece->setTexture(node->texture());
        piece->setRect(part);
        // The picture starts at the painted area's corner.
        const QRectF inPicture = part.translated(-area.topLeft());
        piece->setSourceRect(QRectF(inPicture.x() * ratio, inPicture.y() * ratio, inPicture.width() * ratio,
                                    inPicture.height() * ratio));
        piece->setFiltering(filtering);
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
