#include "design_system/painters/imagepainteditem.h"
#include "design_system/painters/picturebuffers.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

using namespace korvo::ds;

namespace {

constexpr QImage::Format kPictureBuffersFormat = QImage::Format_ARGB32_Premultiplied;

// A buffer comes back only once nothing else holds it, only for its own size
// and format, and the spares kept stay within the limit, the most recently
// freed first.
TEST(PictureBuffers, GivesBackABufferOnlyOnceNothingElseHoldsIt)
{
    PictureBuffers buffers(3 * 200 * 100 * 4);
    QImage shown = buffers.take(QSize(200, 100), kPictureBuffersFormat);
    const uchar *pixels = shown.constBits();
    buffers.watch(shown);
    QImage texture = shown; // what a texture keeps
    shown = QImage();
    QImage second = buffers.take(QSize(200, 100), kPictureBuffersFormat);
    EXPECT_NE(second.constBits(), pixels) << "the shown picture is not handed out again";
    EXPECT_EQ(buffers.spareBytes(), 0);

    texture = QImage(); // its texture went
    EXPECT_EQ(buffers.spareBytes(), 200 * 100 * 4);
    EXPECT_NE(buffers.take(QSize(100, 200), kPictureBuffersFormat).constBits(), pixels) << "another size";
    EXPECT_NE(buffers.take(QSize(200, 100), QImage::Format_RGB32).constBits(), pixels) << "another format";
    const QImage again = buffers.take(QSize(200, 100), kPictureBuffersFormat);
    EXPECT_EQ(again.constBits(), pixels);
    EXPECT_EQ(buffers.watched(), 0u) << "a buffer taken is watched again only when handed on";

    // Small pictures stay with the heap.
    buffers.watch(QImage(QSize(8, 8), kPictureBuffersFormat));
    EXPECT_EQ(buffers.watched(), 0u);

    // Five spares freed in turn: by the next picture, the three freed last
    // stay, and the last freed is taken first.
    std::vector<const uchar *> freed;
    for (int i = 0; i < 5; ++i) {
        const QImage image(QSize(200, 100), kPictureBuffersFormat);
        freed.push_back(image.constBits());
        buffers.watch(image);
    }
    const QImage kept = buffers.take(QSize(200, 100), kPictureBuffersFormat);
    EXPECT_EQ(kept.constBits(), freed[4]);
    EXPECT_EQ(buffers.spareBytes(), 2 * 200 * 100 * 4);
    EXPECT_EQ(buffers.watched(), 2u);

    // Letting the spares go keeps what is still held elsewhere.
    const QImage held(QSize(200, 100), kPictureBuffersFormat);
    buffers.watch(held);
    buffers.releaseSpares();
    EXPECT_EQ(buffers.spareBytes(), 0);
    EXPECT_EQ(buffers.watched(), 1u);
}

// Paints a solid block of `color` over `block` of the item, the rest left
// transparent.
class PictureBuffersBlockItem : public ImagePaintedItem
{
public:
    using ImagePaintedItem::ImagePaintedItem;
    QColor color = Qt::red;
    QRect block{0, 0, 200, 100};
    void paint(QPainter *painter) override { painter->fillRect(block, color); }
};

// An item repainted at the same size paints into a buffer its earlier picture
// used, and shows none of that picture's pixels.
TEST(PictureBuffers, ARepaintedItemShowsNothingOfTheBufferItTookBack)
{
    QQuickWindow window;
    window.resize(200, 100);
    window.setColor(Qt::black);
    PictureBuffersBlockItem item(window.contentItem());
    item.setSize({200, 100});
    const QImage red = window.grabWindow();
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(red.pixelColor(150, 80), QColor(Qt::red));

    const struct {
        QColor color;
        QRect block;
    } steps[] = {
        {Qt::blue, QRect(0, 0, 20, 20)},
        {Qt::green, QRect(40, 0, 20, 20)},
        {Qt::white, QRect(80, 0, 20, 20)},
    };
    for (const auto &step : steps) {
        item.color = step.color;
        item.block = step.block;
        item.update();
        const QImage shown = window.grabWindow();
        ASSERT_FALSE(shown.isNull());
        SCOPED_TRACE(step.color.name().toStdString());
        EXPECT_EQ(shown.pixelColor(step.block.center()), step.color);
        EXPECT_EQ(shown.pixelColor(150, 80), QColor(Qt::black)) << "the first picture's block shows through";
        for (const auto &other : steps) {
            if (other.block != step.block) {
                EXPECT_EQ(shown.pixelColor(other.block.center()), QColor(Qt::black));
            }
        }
    }
}

} // namespace

namespace {

// Paints rows and columns of distinct colours, so any band drawn from the
// wrong rows of the picture shows.
class BandedPatternItem : public ImagePaintedItem
{
public:
    using ImagePaintedItem::ImagePaintedItem;
    void paint(QPainter *painter) override
    {
        for (int y = 0; y < int(height()); ++y)
            painter->fillRect(QRect(0, y, int(width()), 1), QColor::fromHsv((y * 7) % 360, 200, 100 + y % 100));
        painter->fillRect(QRect(17, 0, 3, int(height())), QColor(255, 255, 255, 128));
    }
    // The pieces the item's node draws, for the test.
    QList<QRectF> drawnRects()
    {
        QList<QRectF> rects;
        QSGNode *node = updatePaintNode(nullptr, nullptr);
        if (!node)
            return rects;
        if (node->type() == QSGNode::GeometryNodeType) {
            rects.append(static_cast<QSGImageNode *>(node)->rect());
        } else {
            for (QSGNode *child = node->firstChild(); child; child = child->nextSibling())
                rects.append(static_cast<QSGImageNode *>(child)->rect());
        }
        delete node;
        return rects;
    }
};

// An item drawn in bands shows the same pixels as drawn whole, every band
// under the painter's threshold for threads, at whole and half positions.
TEST(ImagePaintedItemBands, ShowTheSamePicture)
{
    QQuickWindow window;
    window.resize(240, 320);
    window.setColor(Qt::black);
    BandedPatternItem item(window.contentItem());
    item.setSize({200, 290});
    for (const QPointF at : {QPointF(10, 7), QPointF(10.5, 7.5)}) {
        SCOPED_TRACE(at.y());
        item.setPosition(at);
        item.setDrawnInBands(false);
        const QImage whole = window.grabWindow();
        ASSERT_FALSE(whole.isNull());
        EXPECT_EQ(item.drawnRects().size(), 1);

        item.setDrawnInBands(true);
        const QImage banded = window.grabWindow();
        EXPECT_EQ(banded, whole);
        const QList<QRectF> bands = item.drawnRects();
        ASSERT_EQ(bands.size(), 5);
        double top = 0;
        for (const QRectF &band : bands) {
            EXPECT_LE(band.height(), ImagePaintedItem::bandDeviceRows);
            EXPECT_EQ(band.top(), top);
            EXPECT_EQ(band.width(), 200);
            top = band.bottom();
        }
        EXPECT_EQ(top, 290);
    }

    // Bands added while the item is shown (it grows) draw as the whole would.
    item.setSize({200, 100});
    item.setDrawnInBands(true);
    ASSERT_FALSE(window.grabWindow().isNull());
    item.setSize({200, 290});
    const QImage grown = window.grabWindow();
    item.setDrawnInBands(false);
    const QImage wholeGrown = window.grabWindow();
    EXPECT_EQ(grown, wholeGrown);

    // Under the threshold for threads a picture stays one node.
    item.setDrawnInBands(true);
    for (const double rows : {64.0, 95.0, 96.0}) {
        item.setSize({200, rows});
        ASSERT_FALSE(window.grabWindow().isNull());
        EXPECT_EQ(item.drawnRects().size(), rows < ImagePaintedItem::threadedDrawRows ? 1 : 2) << rows;
    }
}

} // namespace
