#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace korvo::ds {

// A QQuickItem drawn with QPainter, like QQuickPaintedItem, whose picture is
// held once. Qt's software painter node (Qt 6.4) keeps a second, blank
// pixmap of the item's size in its texture besides the one it paints into;
// this item paints into an image, hands it to a texture node and keeps
// nothing itself, so the texture alone holds the pixels (with the software
// scene graph the texture shares the image). Items whose picture depends on
// a look only (a rim, a shadow) return a shared image from picture(), which
// every item of that look then shares.
//
// Subclasses call update() when what they paint changed; a size or pixel
// ratio change repaints by itself. antialiasing turns on smooth painting,
// as it does for QQuickPaintedItem.
class ImagePaintedItem : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ImagePaintedItem(QQuickItem *parent = nullptr);

    virtual void paint(QPainter *painter) = 0;
    // Schedules a repaint.
    void update();
    // The QImage::cacheKey of the picture last handed to the texture: items
    // that share one picture report the same key.
    [[nodiscard]] qint64 pictureKey() const { return m_pictureKey; }
    // The part of the item that has pixels, in item coordinates: the picture
    // and its texture cover this part alone. The whole item by default; an
    // item that paints a thin edge of a large area returns that edge.
    [[nodiscard]] virtual QRectF paintedArea() const;
    // Draws the picture (or each of its pieces) of `threadedDrawRows` device
    // rows or more as bands of at most `bandDeviceRows` device rows, each a
    // node of its own over the one texture. Qt's raster painter shares out
    // any draw of 96 rows or more among worker threads, whose wake-ups cost
    // more than such a draw: an item repainted every frame (a moving sweep, a
    // breathing glow) keeps the software scene graph's draws of it on the
    // painting thread this way. A piece under that height stays whole: each
    // node costs the renderer's walk and its dirty-region work every frame.
    // Only at whole device pixel ratios; the pixels are the same.
    void setDrawnInBands(bool bands);
    static constexpr int bandDeviceRows = 64;
    static constexpr int threadedDrawRows = 96;

protected:
    // The picture at `pixels` (device pixels, `ratio` device pixels a
    // logical one); by default a transparent image painted by paint().
    [[nodiscard]] virtual QImage picture(QSize pixels, qreal ratio);
    // The parts of the picture drawn, in whole logical pixels of the item;
    // empty (the default) draws it whole. Each part is a node of its own over
    // the one texture: with the software scene graph a change of the item's
    // opacity then repaints those parts, not their bounding box (a glow's
    // ring without the card inside it). Call update() when they change.
    [[nodiscard]] virtual QList<QRect> shownParts() const;

    // Where the picture's pixels go: each piece draws `source` (in the
    // picture's pixels) over `target` (in the item), a node of its own over
    // the one texture. Empty draws the picture whole over the painted area.
    // By default the shown parts, each from the same place in the picture; a
    // picture smaller than the item (a nine-patch) maps its pieces itself.
    struct Piece {
        QRectF target;
        QRectF source;
        bool operator==(const Piece &) const = default;
    };
    [[nodiscard]] virtual QList<Piece> pieces(qreal ratio) const;

    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void releaseResources() override;

private:
    // The pieces drawn, each a node (cut into bands when asked); empty: the
    // whole picture in one node.
    [[nodiscard]] QList<Piece> drawnPieces(const QRectF &whole, qreal ratio) const;

    bool m_dirty = true;
    bool m_bands = false;
    qint64 m_pictureKey = 0;
    QSize m_picturePixels; // what the picture was made for
};

} // namespace korvo::ds
