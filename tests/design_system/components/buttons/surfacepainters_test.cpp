#include "design_system/components/buttons/surfacepainters.h"

#include "design_system/painters/sharedimages.h"
#include "qml/qmlfixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>
#include <QSGRendererInterface>

#include <cmath>

using namespace korvo::ds;
using namespace Qt::StringLiterals;

namespace {

TEST(TopHighlightPath, RunsAlongTheTopEdgeThroughBothCornerArcs)
{
    const QPainterPath path = topHighlightPath({100, 40}, 10, 10);
    ASSERT_FALSE(path.isEmpty());
    const QPainterPath::Element first = path.elementAt(0);
    EXPECT_EQ(QPointF(first), QPointF(0.5, 10));
    // The left arc ends at (10, 0.5) where the straight run starts.
    bool leftArcEnd = false;
    bool lineEnd = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF p = path.elementAt(i);
        leftArcEnd |= qFuzzyCompare(p.x(), 10.0) && qFuzzyCompare(p.y(), 0.5);
        lineEnd |= qFuzzyCompare(p.x(), 90.0) && qFuzzyCompare(p.y(), 0.5);
    }
    EXPECT_TRUE(leftArcEnd);
    EXPECT_TRUE(lineEnd);
    EXPECT_NEAR(path.currentPosition().x(), 99.5, 1e-9);
    EXPECT_NEAR(path.currentPosition().y(), 10, 1e-9);
}

TEST(TopHighlightPath, SquareCornersAndTinyBoxes)
{
    const QPainterPath square = topHighlightPath({100, 40}, 0, 0);
    EXPECT_EQ(QPointF(square.elementAt(0)), QPointF(0.5, 0.5));
    EXPECT_EQ(square.currentPosition(), QPointF(99.5, 0.5));
    // Radii beyond half the width are clamped to it.
    EXPECT_NEAR(topHighlightPath({20, 40}, 30, 30).elementAt(0).y, 10, 1e-9);
    EXPECT_TRUE(topHighlightPath({2, 40}, 10, 10).isEmpty());
    EXPECT_TRUE(topHighlightPath({100, 2}, 10, 10).isEmpty());
}

QImage surfaceTestRim(QSizeF size, double radius, const QColor &color, bool throughItem)
{
    QImage image(int(std::ceil(size.width())), int(std::ceil(size.height())), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (throughItem) {
        TopHighlightPainter item;
        item.setSize(size);
        item.setCornerRadius(radius);
        item.setColor(color);
        item.paint(&painter);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(color, 1);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawPath(topHighlightPath(size, radius, radius));
    }
    return image;
}

TEST(TopHighlightPainter, SharedRimsPaintWhatAStrokeDoes)
{
    const QColor white(255, 255, 255, 40);
    const QColor red(255, 0, 0, 90);
    // Twice each: the second paint of a size comes from the shared rims.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(surfaceTestRim({200, 10}, 8, white, true), surfaceTestRim({200, 10}, 8, white, false));
        EXPECT_EQ(surfaceTestRim({200, 10}, 8, red, true), surfaceTestRim({200, 10}, 8, red, false));
        EXPECT_EQ(surfaceTestRim({120.5, 6}, 4, white, true), surfaceTestRim({120.5, 6}, 4, white, false));
    }
}

TEST(BoxShadowItem, ReachesThreeSigmasBeyondTheSurface)
{
    BoxShadowItem item;
    EXPECT_EQ(item.margin(), 0);
    item.setShadows({FernloBoxShadow{Qt::red, 8}, FernloBoxShadow{Qt::red, 16}});
    EXPECT_EQ(item.margin(), std::ceil(3 * (16 * 0.57735 + 0.5)));
}

// Cards of one look show one shared picture: the rims and shadows of a wall's
// equal tiles are held once; another look gets its own.
TEST(SurfacePainters, ItemsOfOneLookShareOnePicture)
{
    QQuickWindow window;
    window.resize(600, 300);
    const QList<FernloBoxShadow> shadows{FernloBoxShadow{QColor(0, 0, 0, 60), 6}};
    std::vector<std::unique_ptr<TopHighlightPainter>> rims;
    std::vector<std::unique_ptr<BoxShadowItem>> boxes;
    for (int i = 0; i < 4; ++i) {
        auto rim = std::make_unique<TopHighlightPainter>(window.contentItem());
        rim->setSize({120, 40});
        rim->setPosition({i * 130.0, 0});
        rim->setCornerRadius(8);
        rim->setColor(i < 3 ? QColor(255, 255, 255, 40) : QColor(255, 0, 0, 90));
        rims.push_back(std::move(rim));
        auto box = std::make_unique<BoxShadowItem>(window.contentItem());
        box->setShadows(shadows);
        box->setCornerRadius(8);
        box->setSize({i < 3 ? 140.0 : 150.0, 60});
        box->setPosition({i * 150.0, 100});
        boxes.push_back(std::move(box));
    }
    const QImage shown = window.grabWindow();
    ASSERT_FALSE(shown.isNull());
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(rims[i]->pictureKey(), 0);
        EXPECT_NE(boxes[i]->pictureKey(), 0);
    }
    EXPECT_EQ(rims[0]->pictureKey(), rims[1]->pictureKey());
    EXPECT_EQ(rims[0]->pictureKey(), rims[2]->pictureKey());
    EXPECT_NE(rims[0]->pictureKey(), rims[3]->pictureKey()) << "another colour";
    EXPECT_EQ(boxes[0]->pictureKey(), boxes[2]->pictureKey());
    EXPECT_NE(boxes[0]->pictureKey(), boxes[3]->pictureKey()) << "another size";
    // A rim's picture holds the rows its arcs cross, not the whole card.
    EXPECT_EQ(rims[0]->paintedArea(), QRectF(0, 0, 120, 10));
    // The shared rim shows what the item would paint itself.
    const QImage rim = shown.copy(QRect(0, 0, 120, 40)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage painted(120, 40, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    {
        QPainter painter(&painted);
        painter.fillRect(painted.rect(), window.color());
        painter.setRenderHint(QPainter::Antialiasing);
        rims[0]->paint(&painter);
    }
    EXPECT_EQ(rim, painted);
}

// A look's picture stays while an item shows it and goes once none does.
TEST(SharedImages, KeepsALookWhileItIsShownAndAtMostItsCapacity)
{
    SharedImages images(2);
    const auto picture = [](QRgb fill) {
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(fill);
        return image;
    };
    QImage shownA = images.insert("a", picture(0xff0000ff));
    EXPECT_EQ(images.find("a").cacheKey(), shownA.cacheKey());
    images.insert("b", picture(0xff00ff00)); // nothing shows it
    images.insert("c", picture(0xffff0000));
    EXPECT_TRUE(images.find("b").isNull()) << "no item used it";
    EXPECT_FALSE(images.find("a").isNull()) << "still shown";
    shownA = QImage();
    QImage shownD = images.insert("d", picture(0xff000000));
    EXPECT_TRUE(images.find("a").isNull()) << "no longer shown";
    EXPECT_LE(images.size(), 2u);
    EXPECT_FALSE(images.find("d").isNull());

    // Dropping the unused keeps what is shown, in this cache and the others.
    SharedImages others(2);
    others.insert("e", picture(0xff0000ff));
    images.insert("f", picture(0xff00ffff));
    EXPECT_EQ(images.size(), 2u);
    // (Other tests' cards may have left pictures in the shared caches.)
    EXPECT_GE(SharedImages::dropUnusedEverywhere(), 2u);
    EXPECT_EQ(images.size(), 1u);
    EXPECT_EQ(others.size(), 0u);
    EXPECT_EQ(images.find("d").cacheKey(), shownD.cacheKey());
    EXPECT_EQ(images.dropUnused(), 0u);
}

} // namespace

namespace {

// A shadow under an opaque rounded surface, the shadow hollow or whole, the
// surface shown or not; the window's picture.
QImage hollowShadowScene(bool hollow, bool surface)
{
    korvo::testing::QmlFixture f;
    QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
Item {
    width: 600; height: 400
    BoxShadowItem {
        objectName: "shadow"
        x: 60 - margin; y: 60 - margin; width: 420 + 2 * margin; height: 180 + 2 * margin
        cornerRadius: 12
        hollow: %1
        opacity: 0.8
    }
    Rectangle { x: 60; y: 60; width: 420; height: 180; radius: 12; color: "#1b2430"; visible: %2 }
}
)"_s.arg(hollow ? u"true"_s : u"false"_s, surface ? u"true"_s : u"false"_s));
    auto *shadow = root ? root->findChild<BoxShadowItem *>(u"shadow"_s) : nullptr;
    if (!shadow)
        return {};
    // The alarm glow's two shadows at their strongest.
    shadow->setShadows({FernloBoxShadow{QColor(0xD6, 0x35, 0x28, 172), 16}, FernloBoxShadow{QColor(0xD6, 0x35, 0x28, 86), 32}});
    f.settle();
    return f.window->grabWindow().convertToFormat(QImage::Format_ARGB32);
}

TEST(BoxShadowItem, AHollowShadowDrawsTheSamePixelsAroundAnOpaqueSurfaceAndLeavesItsInsideOut)
{
    const QImage whole = hollowShadowScene(false, true);
    const QImage hollow = hollowShadowScene(true, true);
    ASSERT_FALSE(whole.isNull());
    EXPECT_EQ(whole, hollow);

    // Without the surface: the ring is the whole shadow's, the inside (the
    // box less its corner radius) is left to what lies below.
    const QImage wholeBare = hollowShadowScene(false, false);
    const QImage ringBare = hollowShadowScene(true, false);
    const QRect inside(72, 72, 396, 156);
    int differing = 0;
    for (int y = 0; y < ringBare.height(); ++y) {
        for (int x = 0; x < ringBare.width(); ++x) {
            if (inside.contains(x, y)) {
                ASSERT_EQ(ringBare.pixel(x, y), ringBare.pixel(5, 5)) << x << "," << y;
                differing += ringBare.pixel(x, y) != wholeBare.pixel(x, y) ? 1 : 0;
            } else {
                ASSERT_EQ(ringBare.pixel(x, y), wholeBare.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(differing, inside.width() * inside.height() / 2) << "the whole shadow fills the inside";
}

} // namespace

namespace {

// The shadow's whole picture on one node, as a shadow was drawn before its
// nine-patch: what the nine-patch must show pixel for pixel.
class WholeShadowPicture : public ImagePaintedItem
{
public:
    explicit WholeShadowPicture(BoxShadowItem *shadow, QQuickItem *parent)
        : ImagePaintedItem(parent)
        , m_shadow(shadow)
    {
    }
    void paint(QPainter *painter) override { m_shadow->paint(painter); }

private:
    BoxShadowItem *m_shadow;
};

struct NinePatchCase {
    const char *what;
    QRectF box; // the surface; the shadow reaches its margin beyond
    double radius;
    QList<FernloBoxShadow> shadows;
    bool hollow;
};

// The window with the shadow drawn by the item (nine-patch) or whole.
QImage ninePatchScene(const NinePatchCase &c, bool whole, QImage *picture = nullptr)
{
    QQuickWindow window;
    window.setColor(QColor(0x1b, 0x24, 0x30));
    window.resize(640, 360);
    BoxShadowItem shadow(window.contentItem());
    shadow.setShadows(c.shadows);
    shadow.setCornerRadius(c.radius);
    shadow.setHollow(c.hollow);
    shadow.setPosition(c.box.topLeft() - QPointF(shadow.margin(), shadow.margin()));
    shadow.setSize(c.box.size() + QSizeF(2 * shadow.margin(), 2 * shadow.margin()));
    shadow.setOpacity(0.8);
    std::unique_ptr<WholeShadowPicture> plain;
    if (whole) {
        shadow.setVisible(false);
        plain = std::make_unique<WholeShadowPicture>(&shadow, window.contentItem());
        plain->setPosition(shadow.position());
        plain->setSize(shadow.size());
        plain->setOpacity(0.8);
    }
    window.show();
    const QImage shown = window.grabWindow().convertToFormat(QImage::Format_ARGB32);
    // The nine-patch is made for the software scene graph only.
    EXPECT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    if (picture && !whole) {
        QImage painted(int(std::ceil(shadow.width())), int(std::ceil(shadow.height())),
                       QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        shadow.paint(&painter);
        painter.end();
        QRect runs;
        *picture = BoxShadowItem::ninePatch(painted, &runs);
    }
    return shown;
}

// A shadow's picture keeps its corners and one column and row of its edges;
// stretched back over the card it shows the same pixels as the whole
// picture did, on whole and half pixels, whole or hollow.
TEST(BoxShadowItem, TheNinePatchShowsTheWholeShadowsPixels)
{
    const QList<FernloBoxShadow> glow{FernloBoxShadow{QColor(0xD6, 0x35, 0x28, 172), 16},
                                      FernloBoxShadow{QColor(0xD6, 0x35, 0x28, 86), 32}};
    const QList<FernloBoxShadow> card{FernloBoxShadow{QColor(0, 0, 0, 60), 6}};
    const NinePatchCase cases[] = {
        {"alarm glow", QRectF(100, 90, 420, 180), 12, glow, false},
        {"alarm glow, hollow", QRectF(100, 90, 420, 180), 12, glow, true},
        {"card on half pixels", QRectF(60.5, 40.5, 300, 120), 8, card, false},
        {"card on quarter pixels, hollow", QRectF(60.25, 40.75, 300, 120), 8, card, true},
        {"button", QRectF(30, 30, 40, 24), 6, card, false},
    };
    for (const NinePatchCase &c : cases) {
        QImage picture;
        const QImage patched = ninePatchScene(c, false, &picture);
        const QImage whole = ninePatchScene(c, true);
        ASSERT_FALSE(patched.isNull()) << c.what;
        ASSERT_EQ(patched.size(), whole.size());
        // A hollow shadow leaves the box's inside to the surface over it.
        const QRect inside = c.hollow ? c.box.adjusted(c.radius, c.radius, -c.radius, -c.radius).toAlignedRect().adjusted(-1, -1, 1, 1)
                                      : QRect();
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                if (inside.contains(x, y))
                    continue;
                if (patched.pixel(x, y) != whole.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << c.what << ": first at " << first.x() << "," << first.y() << " "
                                << std::hex << patched.pixel(first) << " instead of " << whole.pixel(first);
        if (c.box.width() > 100) {
            const double item = (c.box.width() + 200) * (c.box.height() + 200);
            EXPECT_LT(picture.width() * picture.height(), item / 2) << c.what << ": the corners and a column";
        }
    }
}

} // namespace

namespace {

class ShadowPieces : public BoxShadowItem
{
public:
    using BoxShadowItem::BoxShadowItem;
    using BoxShadowItem::Piece;
    [[nodiscard]] QList<Piece> drawn() const { return pieces(1); }
    [[nodiscard]] QList<QRect> shown() const { return shownParts(); }
};

// A breathing ring redraws its edges at each step: they are laid as tiles of
// their own size (the raster painter blends those many pixels at a time),
// covering the ring exactly once; a card's still shadow keeps its one
// stretched column and row.
TEST(BoxShadowItem, ARingsEdgesAreTilesOfTheirOwnSizeAndAStillShadowStretches)
{
    QQuickWindow window;
    window.resize(1400, 400);
    const QList<FernloBoxShadow> glow{FernloBoxShadow{QColor(0xD6, 0x35, 0x28, 172), 16},
                                      FernloBoxShadow{QColor(0xD6, 0x35, 0x28, 86), 32}};
    for (const bool hollow : {true, false}) {
        ShadowPieces shadow(window.contentItem());
        shadow.setShadows(glow);
        shadow.setCornerRadius(12);
        shadow.setHollow(hollow);
        shadow.setPosition(QPointF(40 - shadow.margin(), 60 - shadow.margin()));
        shadow.setSize(QSizeF(1200 + 2 * shadow.margin(), 180 + 2 * shadow.margin()));
        window.show();
        ASSERT_FALSE(window.grabWindow().isNull());
        const QList<ShadowPieces::Piece> pieces = shadow.drawn();
        ASSERT_FALSE(pieces.isEmpty()) << hollow;
        int stretched = 0;
        QRegion covered;
        double area = 0;
        for (const auto &piece : pieces) {
            stretched += piece.source.size() != piece.target.size() ? 1 : 0;
            covered += piece.target.toRect();
            area += piece.target.width() * piece.target.height();
        }
        if (hollow) {
            EXPECT_EQ(stretched, 0);
            QRegion ring;
            for (const QRect &part : shadow.shown())
                ring += part;
            EXPECT_EQ(covered, ring);
            double ringArea = 0;
            for (const QRect &r : ring)
                ringArea += double(r.width()) * r.height();
            EXPECT_EQ(area, ringArea) << "no tile overlaps another";
            EXPECT_LT(pieces.size(), 40);
        } else {
            EXPECT_GT(stretched, 0);
            EXPECT_EQ(covered, QRegion(0, 0, int(std::ceil(shadow.width())), int(std::ceil(shadow.height()))));
        }
    }
}

} // namespace
