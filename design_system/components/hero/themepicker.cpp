/*
 * Lists the theme choices, sizes their cells and paints a miniature scene for each.
 * measureThemePicker gathers text widths into the metrics, themePickerColumns picks 4, 2 or 1
 * columns from them, and the cell and scene sizes follow from that count. Painting goes through
 * paintThemeSceneFor, which draws one theme's scene or, for the system mode, a light and a dark
 * one split by a slanted line.
 */
#include "design_system/components/hero/themepicker.h"

#include "design_system/components/hero/commandcenter.h"
#include "design_system/painters/lumolinepainter.h"
#include "design_system/tokens/fernloeffects.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

const QList<ThemePickerChoice> &themePickerChoices()
{
    static const QList<ThemePickerChoice> choices{
        {AppearanceMode::dark, u"Dark"_s, u"Dark"_s, std::nullopt},
        {AppearanceMode::light, u"Light"_s, u"Light"_s, std::nullopt},
        {AppearanceMode::system, u"Auto"_s, u"Auto"_s, u"Follows device"_s},
        {AppearanceMode::highContrast, u"Hi-Con"_s, u"High contrast"_s, u"High contrast"_s},
    };
    return choices;
}

double ThemePickerMetrics::verticalMin() const
{
    // The full caption counts here, so it fits on one line. With unit 4, border 1, label 40 and
    // caption 70 this is 16 + 2 + 70 + 8 + 20 + 1 = 117.
    return 4 * unit + 2 * border + std::max(labelWidth, captionWidth) + 2 * unit + 5 * unit + 1;
}

double ThemePickerMetrics::horizontalChrome() const
{
    // Uses the longest caption word instead of the whole caption, so this layout needs the caption
    // to wrap between words.
    return 3 * unit + 2 * border + 1.5 * unit + std::max(labelWidth, wordWidth) + 1.5 * unit + 5 * unit + 1;
}

double ThemePickerMetrics::horizontalMin() const { return horizontalChrome() + 10 * unit; }

ThemePickerMetrics measureThemePicker(const FernloTypography &type, const FernloSpacing &spacing,
                                      const FernloElevation &elevation, double textScale)
{
    ThemePickerMetrics m;
    m.unit = spacing.unit;
    m.border = elevation.borderWidth;
    m.gap = 2 * spacing.unit;
    FernloTextStyle labelStyle = type.label;
    // Labels are measured at weight 600, so text drawn bolder than that could outgrow the measured
    // width.
    labelStyle.fontWeight = 600;
    for (const ThemePickerChoice &c : themePickerChoices()) {
        m.labelWidth = std::max(m.labelWidth, oneLineWidth(c.label, labelStyle, textScale));
        if (!c.caption)
            continue;
        m.captionWidth = std::max(m.captionWidth, oneLineWidth(*c.caption, type.caption, textScale));
        for (const QString &word : c.caption->split(u' ', Qt::SkipEmptyParts))
            m.wordWidth = std::max(m.wordWidth, oneLineWidth(word, type.caption, textScale));
    }
    return m;
}

int themePickerColumns(double width, const ThemePickerMetrics &m)
{
    // A width that is not finite counts as unlimited room. Otherwise four cells and their three
    // gaps must fit: with a minimum of 117 and a gap of 8, from 492 px on. Three columns are never
    // returned.
    if (std::isnan(width) || std::isinf(width) || width >= 4 * m.verticalMin() + 3 * m.gap)
        return 4;
    if (width >= 2 * m.horizontalMin() + m.gap)
        return 2;
    return 1;
}

double themePickerCellWidth(double width, int columns, const ThemePickerMetrics &m)
{
    // Gaps lie only between cells: 500 px in 4 columns with a gap of 8 gives (500 - 24) / 4 = 119.
    return (width - (columns - 1) * m.gap) / columns;
}

QSizeF themePickerHorizontalScene(double width, int columns, const ThemePickerMetrics &m)
{
    double e = 16 * m.unit;
    // The scene takes what the chrome leaves over, kept between 10 and 16 units; an unbounded
    // width keeps the maximum. The height is 11/16 of that but at least 8 units: with unit 4, a
    // width of 64 gives 44, while 40 gives 27.5, raised to 32.
    if (!std::isinf(width) && !std::isnan(width))
        e = std::clamp(themePickerCellWidth(width, columns, m) - m.horizontalChrome(), 10 * m.unit, 16 * m.unit);
    return {e, std::max(e * 11 / 16, 8 * m.unit)};
}

ThemeSceneSpec themeSceneSpec(AppearanceMode mode)
{
    // The spec borrows the palette by pointer and does not own it, so the palette must outlive the
    // spec.
    return {&FernloColors::forAppearance(mode), FernloEffects::forAppearance(mode).lumoEmphasis.hasGlow()};
}

QPolygonF themeSplitDarkArea(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    // The slanted edge runs from 60 % of the width at the top to 40 % at the bottom;
    // paintThemeSceneFor draws its line through the same two points, so change them together.
    return QPolygonF({QPointF(0, 0), QPointF(0.6 * w, 0), QPointF(0.4 * w, h), QPointF(0, h)});
}

void paintThemeScene(QPainter &p, QSizeF size, const ThemeSceneSpec &spec)
{
    if (!spec.colors || size.isEmpty())
        return;
    const FernloColors &c = *spec.colors;
    // Coordinates below are on a 160 by 100 grid stretched to the size. Radii and rings use the
    // smaller scale, so circles stay round: at 80 by 100, sx is 0.5 and sy is 1, and a radius of 6
    // becomes 3.
    const double sx = size.width() / 160;
    const double sy = size.height() / 100;
    const double s = std::min(sx, sy);
    const auto grid = [&](double x, double y, double w, double h) { return QRectF(x * sx, y * sy, w * sx, h * sy); };
    const auto pill = [&](const QRectF &r, double radius, const QColor &fill) {
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        p.fillPath(path, fill);
    };
    const auto card = [&](const QRectF &r) {
        QPainterPath path;
        path.addRoundedRect(r, 4 * s, 4 * s);
        p.fillPath(path, c.surface);
        p.setPen(QPen(c.border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(QPointF(0, 0), size), c.background);
    p.fillRect(grid(0, 0, 160, 14), c.backgroundDeep);
    p.fillRect(grid(0, 14, 26, 86), c.backgroundDeep);
    p.setPen(QPen(c.borderSubtle, 1));
    p.drawLine(QPointF(0, 14 * sy), QPointF(size.width(), 14 * sy));
    p.drawLine(QPointF(26 * sx, 14 * sy), QPointF(26 * sx, size.height()));
    pill(grid(6, 5, 22, 4), 2 * s, c.brand);
    p.fillRect(grid(0, 34, 3, 10), c.accent);
    card(grid(34, 22, 118, 34));
    for (const double x0 : {34.0, 96.0}) {
        card(grid(x0, 62, 56, 30));
        const double ring = std::clamp(2 * s, 1.0, 2.0);
        p.setPen(QPen(c.success, ring));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF((x0 + 14) * sx, 77 * sy), 6 * s, 6 * s);
        pill(grid(x0 + 26, 72, 22, 4), 2 * s, c.textSecondary);
        pill(grid(x0 + 26, 80, 14, 3), 1.5 * s, c.textMuted);
    }
    const QRectF line = grid(40, 26, 106, 26);
    // The line painter receives only a size, so the origin is moved to the line's corner; the
    // restore below undoes this for the caller.
    p.translate(line.topLeft());
    LumoLinePainter({0.6, 1.4, c.lumo, spec.glow ? std::clamp(3 * s, 1.0, 3.0) : 0.0, 0}).paint(p, line.size());
    p.restore();
}

void paintThemeSceneFor(QPainter &p, QSizeF size, AppearanceMode mode)
{
    if (mode != AppearanceMode::system) {
        paintThemeScene(p, size, themeSceneSpec(mode));
        return;
    }
    // Light fills the whole area first, then dark is painted over it inside the clip.
    paintThemeScene(p, size, themeSceneSpec(AppearanceMode::light));
    p.save();
    QPainterPath clip;
    clip.addPolygon(themeSplitDarkArea(size));
    clip.closeSubpath();
    p.setClipPath(clip);
    paintThemeScene(p, size, themeSceneSpec(AppearanceMode::dark));
    // Drops the clip before the dividing line is drawn, or the half of its stroke outside the dark
    // area would be cut off.
    p.restore();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(kThemeSplitLine), 1));
    p.drawLine(QPointF(0.6 * size.width(), 0), QPointF(0.4 * size.width(), size.height()));
    p.restore();
}

} // namespace korvo::ds
