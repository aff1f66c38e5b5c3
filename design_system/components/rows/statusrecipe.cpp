/*
 * Turns a status or role colour plus theme tokens into the fill, text colour and border to draw it
 * with, and settles a few text and size questions for tiles and cards. The functions share no
 * state; results depend on their arguments alone. The tinted status and role recipes work in the
 * same order: a translucent fill, that fill composited over its surface, then a text colour graded
 * against the opaque result.
 */
#include "design_system/components/rows/statusrecipe.h"

#include "design_system/color/legibility.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace korvo::ds {

namespace {

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

// `top` composited over an opaque `bottom`.
QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
                            float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

} // namespace

StatusRecipe StatusRecipe::resolve(const FernloColors &colors, const FernloEffects &effects, const QColor &color,
                                   bool flood, std::optional<QColor> surface)
{
    // Plain emphasis is tested before flood, so even a critical colour comes out outlined with
    // flooded false, and statCardIsRed in background mode then answers false.
    if (effects.plainEmphasis())
        return {colors.surface, colors.textPrimary, Border{2, colors.textPrimary}, false};
    if (flood && isRedBandColor(color, colors))
        return {color, readableForeground(color, colors.onColor, colors.onColorDark), std::nullopt, true};
    const QColor fill = withAlpha(color, 0.12);
    // The text is graded against the 12% tint as seen on its surface. A caller drawing on another
    // surface has to pass it, or the grade is worked out for colors.surface.
    const QColor base = surface.value_or(colors.surface);
    return {fill, textGradeOf(color, over(fill, base)), Border{1, withAlpha(color, 0.25)}, false};
}

StatusRecipe StatusRecipe::neutral(const FernloColors &colors, const FernloElevation &elevation, bool strong)
{
    return {strong ? colors.statusFillStrong : colors.statusFill, strong ? colors.textPrimary : colors.textSecondary,
            Border{elevation.borderWidth, colors.border}, false};
}

StatusRecipe StatusRecipe::noData(const FernloColors &colors)
{
    return {colors.neutralFill, colors.neutral, Border{1, colors.borderSubtle}, false};
}

bool isRedBandColor(const QColor &color, const FernloColors &colors)
{
    // Alpha is part of the comparison, so a translucent copy of critical does not match and gets
    // the tint.
    const QRgb argb = color.rgba();
    return argb == colors.critical.rgba() || argb == colors.criticalDeep.rgba();
}

StatusRecipe rolePillRecipe(const FernloColors &colors, bool plain, RoleEmphasis emphasis, bool muted, bool nested)
{
    const QColor surface = nested ? colors.surfaceNested : colors.surface;
    if (muted) {
        const QColor base = colors.textMuted;
        // The border is fully transparent but still present, so hasBorder() is true and
        // borderWidth() is 1 as for the tinted pill. Muted also wins over plain.
        return {withAlpha(base, 0.14), base, StatusRecipe::Border{1, withAlpha(base, 0)}, false};
    }
    if (plain)
        return {surface, colors.textPrimary, StatusRecipe::Border{2, colors.textPrimary}, false};
    QColor base;
    switch (emphasis) {
    case RoleEmphasis::primary: base = colors.accent; break;
    case RoleEmphasis::secondary: base = colors.brand; break;
    case RoleEmphasis::neutral: base = colors.textSecondary; break;
    }
    const QColor fill = withAlpha(base, 0.12);
    return {fill, textGradeOf(base, over(fill, surface)), StatusRecipe::Border{1, withAlpha(base, 0.7)}, false};
}

QString statusTileLabel(const QString &title, const QString &value, bool stale, bool hasValue)
{
    if (!hasValue)
        return title + QStringLiteral(u": no data");
    QString label = title + QStringLiteral(u": ") + value;
    if (stale)
        label += QStringLiteral(u", stale data");
    return label;
}

FittedWordChoice fitWord(QSizeF measured, QSizeF available, double smallSize, double largeSize)
{
    auto ratio = [](double bound, double extent) {
        // An unbounded side or an empty text sets no limit, which also avoids dividing by zero.
        if (std::isinf(bound) || extent <= 0)
            return 1.0;
        return bound / extent;
    };
    // The tighter side decides and the text never grows: 200 by 30 measured in 100 by 40 gives
    // min(0.5, 1.33, 1) = 0.5. With sizes 14 and 24 the large style needs at least 0.583, so it is
    // dropped.
    const double scale =
        std::min({ratio(available.width(), measured.width()), ratio(available.height(), measured.height()), 1.0});
    const double small = smallSize > 0 ? smallSize : 14;
    const double large = largeSize > 0 ? largeSize : 24;
    return {scale, scale >= small / large};
}

double statCardVerticalPadding(double height, double typeScale)
{
    if (std::isinf(height))
        return 12;
    // Half of what one 18-unit line leaves, kept within 0 to 12: at typeScale 1, height 30 gives
    // 6, height 50 gives 12 and height 10 gives 0.
    return std::min(12.0, std::max(0.0, (height - 18 * typeScale) / 2));
}

bool statCardIsRed(StatColorMode mode, const StatusRecipe &recipe, bool alarm)
{
    return mode == StatColorMode::background ? recipe.flooded : alarm;
}

} // namespace korvo::ds

#include "moc_statusrecipe.cpp"
