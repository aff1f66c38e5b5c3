/*
 * Checks the warning glyph from plain geometry up to the finished item: the path built for a box
 * and an inset, the shape, colour and outline chosen from family and appearance, the repaint test,
 * real pixels, and the size the item asks for. Painter and item are built directly, without a QML
 * scene. The tests share no objects, and within the item test each step builds on the setters
 * called before it.
 */
#include "design_system/components/instruments/severityglyph.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

using namespace korvo::ds;

namespace {

TEST(SeverityGlyph, ShapesFillTheirBoxOrStayCentred)
{
    // With no inset the triangle touches all four sides of the box, even when the box is not
    // square.
    const QRectF triangle = SeverityGlyphPainter::pathFor(SeverityGlyphShape::triangle, {20, 10}, 0).boundingRect();
    EXPECT_EQ(triangle, QRectF(0, 0, 20, 10));
    // The octagon's vertices lie on a circle of half the shorter side, flat
    // edges left and right: 2 × 5 × cos(π/8) across, centred on x = 10.
    const QRectF octagon = SeverityGlyphPainter::pathFor(SeverityGlyphShape::octagon, {20, 10}, 0).boundingRect();
    const double across = 10 * std::cos(std::numbers::pi / 8);
    EXPECT_NEAR(octagon.width(), across, 1e-9);
    EXPECT_NEAR(octagon.height(), across, 1e-9);
    EXPECT_NEAR(octagon.center().x(), 10, 1e-9);
    EXPECT_NEAR(octagon.center().y(), 5, 1e-9);
    // Inset by half the stroke, the outline's stroke stays inside the box.
    const QRectF inset = SeverityGlyphPainter::pathFor(SeverityGlyphShape::triangle, {10, 10}, 0.75).boundingRect();
    // 0.75 comes off each side, so 10 − 2 × 0.75 leaves 8.5 in both directions.
    EXPECT_EQ(inset, QRectF(0.75, 0.75, 8.5, 8.5));
}

TEST(SeverityGlyph, FamilyColourOutlineAndRepaint)
{
    const FernloColors &hc = FernloColors::forAppearance(AppearanceMode::highContrast);
    EXPECT_FALSE(severityGlyphShape(InstrumentFamily::neutral));
    EXPECT_EQ(severityGlyphShape(InstrumentFamily::warning), SeverityGlyphShape::triangle);
    EXPECT_EQ(severityGlyphShape(InstrumentFamily::alarm), SeverityGlyphShape::octagon);
    EXPECT_EQ(severityGlyphColor(InstrumentFamily::alarm, hc), QColor(0x99, 0x1B, 0x1B));
    EXPECT_EQ(severityGlyphColor(InstrumentFamily::warning, hc), QColor(0x6E, 0x4A, 0x00));
    EXPECT_TRUE(severityGlyphOutlined(FernloEffects::forAppearance(AppearanceMode::highContrast)));
    EXPECT_FALSE(severityGlyphOutlined(FernloEffects::forAppearance(AppearanceMode::dark)));
    EXPECT_FALSE(severityGlyphOutlined(FernloEffects::forAppearance(AppearanceMode::light)));

    const SeverityGlyphPainter red(SeverityGlyphShape::octagon, QColor(255, 0, 0), false);
    EXPECT_FALSE(red.shouldRepaint(SeverityGlyphPainter(SeverityGlyphShape::octagon, QColor(255, 0, 0), false)));
    // One step in the blue channel is enough to ask for a repaint, so colours are compared exactly
    // and not by tolerance.
    EXPECT_TRUE(red.shouldRepaint(SeverityGlyphPainter(SeverityGlyphShape::octagon, QColor(255, 0, 1), false)));
    EXPECT_TRUE(red.shouldRepaint(SeverityGlyphPainter(SeverityGlyphShape::octagon, QColor(255, 0, 0), true)));

    // A filled triangle reaches the bottom corners; an empty box paints nothing.
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this fill the alpha checks below would read
    // garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The zero-width octagon goes onto the same image first, so the pixel checks below see the
    // result of both calls.
    red.paint(painter, {0, 10});
    SeverityGlyphPainter(SeverityGlyphShape::triangle, QColor(255, 0, 0), false).paint(painter, {20, 10});
    painter.end();
    EXPECT_GT(qAlpha(image.pixel(10, 9)), 200);
    EXPECT_GT(qAlpha(image.pixel(1, 9)), 100);
    // The top left corner stays clear while the bottom left is covered, which tells a triangle
    // from a filled box.
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
}

TEST(SeverityGlyph, ItemSideFollowsFamilySizeAndScale)
{
    SeverityGlyphItem item;
    EXPECT_EQ(item.implicitWidth(), 0);  // neutral takes no space
    item.setFamily(InstrumentFamily::alarm);
    EXPECT_EQ(item.implicitWidth(), 10);
    // The scale applies to the default side: 10 × 1.2 = 12.
    item.setTypeScale(1.2);
    EXPECT_EQ(item.implicitHeight(), 12);
    // An explicit size is taken as it is: the scale is still 1.2 here, yet the side is 16 and not
    // 19.2.
    item.setGlyphSize(16);
    EXPECT_EQ(item.implicitWidth(), 16);
    item.setColors(FernloColors::forAppearance(AppearanceMode::highContrast));
    EXPECT_EQ(item.resolvedColor(), QColor(0x99, 0x1B, 0x1B));
    item.setColor(QColor(0, 0, 255));  // an explicit colour wins, in high contrast too
    EXPECT_EQ(item.resolvedColor(), QColor(0, 0, 255));
}

} // namespace
