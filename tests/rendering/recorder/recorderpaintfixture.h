/*
 * Plain doubles go in and pixels come out. paintPen turns values into a timed series, paintLayout
 * lays the series out, paintInputs joins both with the dark style, and paintImage runs the painter
 * over a transparent image. The layout and the image both default to 400 by 200, so a test that
 * changes one size must change the other to keep logical points aligned.
 */
#pragma once
// Pens, layouts and pictures for the recorder painter's tests: a pen from a
// list of values one step apart, the layout of a chart size, and the chart
// painted into an image as its layer item would paint it.

#include "rendering/recorder/recorderpainter.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace korvo::testing {

// A sample that has a time but no reading. NaN is unequal to itself, so look for it with
// std::isnan, not with ==.
inline constexpr double kPaintGap = std::numeric_limits<double>::quiet_NaN();
inline constexpr std::int64_t kPaintT0 = 1'700'000'000'000; // epoch ms of the first sample

inline RecorderSeries paintPen(const std::vector<double> &values, QColor color = QColor(0x00, 0xCF, 0xF4),
                               std::int64_t stepMs = 60'000, std::int64_t startMs = kPaintT0)
{
    std::vector<RecorderPoint> points;
    points.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        RecorderPoint p;
        // With the default step, index 10 lies at kPaintT0 + 600,000 ms.
        p.timeMs = startMs + std::int64_t(i) * stepMs;
        p.value = values[i];
        points.push_back(p);
    }
    RecorderSeries pen;
    pen.label = QStringLiteral("Flow");
    pen.seriesShort = QStringLiteral("FLOW");
    pen.points = RecorderPoints(std::move(points));
    pen.color = color;
    pen.lastColor = color;
    pen.lastText = QStringLiteral("42.0");
    pen.format = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    return pen;
}

inline std::optional<RecorderLayout> paintLayout(const QList<RecorderSeries> &pens, QSizeF size = {400, 200},
                                                 std::optional<PanDomain> domain = std::nullopt,
                                                 std::optional<RecorderViewWindow> view = std::nullopt,
                                                 bool compact = false)
{
    RecorderLayout::Input input;
    input.size = size;
    input.compact = compact;
    input.domain = std::move(domain);
    // The same dark style as in paintInputs, so layout and painter are given one tick label font.
    input.labelFont = RecorderStyle::of(ds::AppearanceMode::dark).tickLabel.font;
    input.view = view;
    return RecorderLayout::of(pens, input);
}

inline RecorderPainterInputs paintInputs(const QList<RecorderSeries> &pens, std::optional<RecorderLayout> layout)
{
    RecorderPainterInputs in;
    in.series = pens;
    in.layout = std::move(layout);
    in.style = RecorderStyle::of(ds::AppearanceMode::dark);
    return in;
}

inline QImage paintImage(const RecorderPainterInputs &in, QSize size = {400, 200}, double dpr = 1)
{
    // The image is sized in device pixels: 400 by 200 at a ratio of 1.5 makes 600 by 300.
    QImage image(QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // A copy, so that the ratio can follow the image without changing the caller's inputs.
    RecorderPainterInputs inputs = in;
    inputs.devicePixelRatio = dpr;
    RecorderPainter(std::move(inputs)).paint(p);
    p.end();
    return image;
}

// The pixel under a logical point, unpremultiplied.
inline QColor paintPixel(const QImage &image, double x, double y)
{
    // At a ratio of 2, x = 10.4 becomes 20.8 and reads column 20. The point must lie inside the
    // image.
    const double dpr = image.devicePixelRatio();
    return image.pixelColor(int(std::floor(x * dpr)), int(std::floor(y * dpr)));
}

// Each channel is judged by itself: with the default, 100 matches 103 but not 104.
inline bool paintClose(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The bottom colour counts as opaque, since its alpha is not read. White at 0.5 over black gives
// 127.5, rounded to 128.
inline QColor paintOver(const QColor &top, double opacity, const QColor &bottom)
{
    const double a = opacity * top.alphaF();
    const auto mix = [&](int t, int b) { return int(std::lround(t * a + b * (1 - a))); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
}

inline std::string paintName(const QColor &c) { return c.name(QColor::HexArgb).toStdString(); }

} // namespace korvo::testing
