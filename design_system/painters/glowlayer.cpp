/*
 * Draws strokes as a soft glow and caches the result. render() groups strokes by colour, width and
 * blur, rasterises each group into a coverage mask, blurs and tints it, and composes the groups in
 * order onto one transparent layer. blurMask() does the blur with running-sum box passes along
 * rows, then columns, so its cost does not grow with sigma. paint() calls render() again only when
 * its inputs differ from the cached ones.
 */
#include "design_system/painters/glowlayer.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace korvo::ds {

namespace {

// Widths of three boxes whose successive averages approach a normal blur of
// sigma (W. Jarosz, "Fast image convolutions").
std::array<int, 3> boxRadii(double sigma)
{
    // For sigma 2 the ideal width is sqrt(17), about 4.12. Widths must be odd to have a centre, so
    // lower is 3 and upper 5; m rounds 1.5 to 2, which gives two boxes of 3 and one of 5.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = std::round((12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0)
                                / (-4.0 * lower - 4.0));
    // The array holds radii, not widths: 3 / 2 = 1 and 5 / 2 = 2, and boxPass() rebuilds the width
    // as 2 * radius + 1.
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < m) ? lower : upper) / 2;
    return radii;
}

// One box pass over `count` values spaced `stride` apart; outside is zero.
void boxPass(const float *in, float *out, int count, int stride, int radius)
{
    const float scale = 1.0f / float(2 * radius + 1);
    float sum = 0;
    // Starts with the window around index 0. Each later output adds one value and drops one, so
    // `in` and `out` must not overlap: the dropped value lies at an index already written. With
    // radius 1, {3, 0, 0} becomes {1, 1, 0}.
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        sum += in[i * stride];
    for (int i = 0; i < count; ++i) {
        out[i * stride] = sum * scale;
        const int add = i + radius + 1;
        const int drop = i - radius;
        if (add < count)
            sum += in[add * stride];
        if (drop >= 0)
            sum -= in[drop * stride];
    }
}

struct MaskGroup
{
    QColor color;
    double width;
    double sigma;
    QList<QPainterPath> paths;
};

} // namespace

void GlowLayer::blurMask(float *mask, int width, int height, double sigma)
{
    if (sigma <= 0 || width <= 0 || height <= 0)
        return;
    std::vector<float> scratch(size_t(width) * size_t(height));
    for (int radius : boxRadii(sigma)) {
        if (radius <= 0)
            continue;
        // Rows go from the mask to scratch and columns back again, so each radius leaves its
        // result in the mask.
        for (int y = 0; y < height; ++y)
            boxPass(mask + size_t(y) * width, scratch.data() + size_t(y) * width, width, 1, radius);
        for (int x = 0; x < width; ++x)
            boxPass(scratch.data() + x, mask + x, height, width, radius);
    }
}

QImage GlowLayer::render(QSizeF size, const QList<PaintStroke> &strokes)
{
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    if (pixels.isEmpty())
        return {};
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);

    std::vector<MaskGroup> groups;
    for (const PaintStroke &s : strokes) {
        // Scanning a vector keeps the groups in order of first appearance, which is also their
        // painting order.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const MaskGroup &g) {
            return g.color == s.color && g.width == s.width && g.sigma == s.blurSigma;
        });
        if (it == groups.end())
            groups.push_back({s.color, s.width, s.blurSigma, {s.path}});
        else
            it->paths << s.path;
    }

    QPainter out(&layer);
    out.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const MaskGroup &g : groups) {
        if (g.color.alpha() == 0)
            continue;
        // A blur of sigma s loses nothing visible at 1/(s/2) of the resolution.
        const int reduce = std::clamp(int(g.sigma / 2), 1, 4);
        // Rounds up so the mask covers the whole layer: 101 pixels at reduce 4 need 26 cells.
        const int mw = (pixels.width() + reduce - 1) / reduce;
        const int mh = (pixels.height() + reduce - 1) / reduce;
        QImage coverage(mw, mh, QImage::Format_Alpha8);
        coverage.fill(0);
        {
            // The inner scope ends this painter before the coverage is read. Overlapping strokes
            // of a group saturate at full coverage here instead of adding up.
            QPainter p(&coverage);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(1.0 / reduce, 1.0 / reduce);
            p.setPen(QPen(Qt::black, g.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            for (const QPainterPath &path : g.paths)
                p.drawPath(path);
        }
        std::vector<float> mask(size_t(mw) * size_t(mh));
        for (int y = 0; y < mh; ++y) {
            // Read row by row, since an image's scan lines may be padded and the float mask is
            // not.
            const uchar *row = coverage.constScanLine(y);
            for (int x = 0; x < mw; ++x)
                mask[size_t(y) * mw + x] = row[x] / 255.0f;
        }
        // Sigma is in layer pixels, and a mask cell spans `reduce` of them.
        blurMask(mask.data(), mw, mh, g.sigma / reduce);

        QImage tinted(mw, mh, QImage::Format_ARGB32_Premultiplied);
        const float r = float(g.color.redF()), gr = float(g.color.greenF()), b = float(g.color.blueF());
        const float a = float(g.color.alphaF());
        for (int y = 0; y < mh; ++y) {
            auto *row = reinterpret_cast<QRgb *>(tinted.scanLine(y));
            for (int x = 0; x < mw; ++x) {
                // The format is premultiplied, so each colour channel is scaled by this alpha too;
                // adding 0.5 rounds to nearest.
                const float alpha = std::clamp(mask[size_t(y) * mw + x] * a, 0.0f, 1.0f);
                row[x] = qRgba(int(r * alpha * 255 + 0.5f), int(gr * alpha * 255 + 0.5f),
                               int(b * alpha * 255 + 0.5f), int(alpha * 255 + 0.5f));
            }
        }
        // The target is the mask's full extent, 104 for a width of 101 at reduce 4, so the scale
        // stays exact; the layer clips the rest.
        out.drawImage(QRectF(0, 0, mw * reduce, mh * reduce), tinted);
    }
    return layer;
}

void GlowLayer::paint(QPainter &painter, QSizeF size, const QList<PaintStroke> &strokes)
{
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    // Sizes compare after rounding up: widths 100.2 and 100.9 both give 101 and reuse the picture.
    if (m_image.isNull() || pixels != m_size || strokes != m_strokes) {
        m_image = render(size, strokes);
        m_size = pixels;
        m_strokes = strokes;
    }
    if (!m_image.isNull())
        painter.drawImage(QPointF(0, 0), m_image);
}

} // namespace korvo::ds
