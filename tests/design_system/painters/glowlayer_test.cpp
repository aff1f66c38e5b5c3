/*
 * Checks the glow at two levels: the blur on a bare mask of floats, and the finished tinted
 * picture, which a layer must then paint unchanged.
 */
#include "design_system/painters/glowlayer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

using namespace korvo::ds;

// The three box passes keep the mass of a point and spread it like a normal
// blur of the same sigma.
TEST(GlowLayerTest, BlurSpreadsLikeANormalBlur)
{
    // An odd side gives a true centre cell, 80, with ten sigma of room on each side, so no mass is
    // lost at the edges.
    const int n = 161;
    const int c = n / 2;
    std::vector<float> mask(size_t(n) * n, 0.0f);
    mask[size_t(c) * n + c] = 1.0f;
    GlowLayer::blurMask(mask.data(), n, n, 8);
    EXPECT_NEAR(std::accumulate(mask.begin(), mask.end(), 0.0), 1.0, 1e-4);
    double varianceX = 0;
    double varianceY = 0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The mass sums to 1, so the weighted squares give the variance without a division.
            varianceX += mask[size_t(y) * n + x] * (x - c) * (x - c);
            varianceY += mask[size_t(y) * n + x] * (y - c) * (y - c);
        }
    }
    EXPECT_NEAR(std::sqrt(varianceX), 8, 0.5);
    EXPECT_NEAR(std::sqrt(varianceY), 8, 0.5);
    const auto at = [&](int x, int y) { return mask[size_t(y) * n + x]; };
    EXPECT_GT(at(c, c), at(c + 8, c));
    EXPECT_NEAR(at(c - 8, c), at(c + 8, c), 1e-7);
}

TEST(GlowLayerTest, RendersTintedHalosAndReusesThePicture)
{
    QPainterPath line;
    line.moveTo(0, 50);
    line.lineTo(200, 50);
    const QList<PaintStroke> halo = {{line, QColor(0, 0, 255, 200), 4, 8}};
    const QImage image = GlowLayer::render(QSizeF(200, 100), halo);
    ASSERT_EQ(image.size(), QSize(200, 100));
    const QColor centre = image.pixelColor(100, 50);
    // The stroke is 4 wide and ends at y 52, so alpha at 62 comes from the blur alone.
    const QColor off = image.pixelColor(100, 62);
    EXPECT_EQ(centre.red(), 0);
    EXPECT_GT(centre.blue(), 240);
    EXPECT_GT(centre.alpha(), off.alpha());
    EXPECT_GT(off.alpha(), 0);
    EXPECT_EQ(qAlpha(image.pixel(100, 99)), 0);

    GlowLayer layer;
    QImage target(200, 100, QImage::Format_ARGB32_Premultiplied);
    // Source-over onto full transparency keeps the picture's pixels as they are, so the images can
    // be compared exactly.
    target.fill(Qt::transparent);
    QPainter p(&target);
    layer.paint(p, QSizeF(200, 100), halo);
    p.end();
    EXPECT_EQ(target, image);
}
