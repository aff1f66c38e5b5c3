/*
 * Holds the decisions behind the rows as functions of their arguments: what a row kind adds,
 * whether a value stays on the title's line, what accessibility reads, and which colours a
 * selection, switch or card border gets. No state is kept between calls, so callers must ask again
 * when an input changes.
 */
#include "design_system/components/rows/settingrowlayout.h"

#include "design_system/components/rows/nestedsurfacescope.h"
#include "design_system/components/status/paintedtextpainter.h"

#include <cmath>

namespace korvo::ds {

RowKindTraits rowKindTraits(KorvoRowKind kind)
{
    switch (kind) {
    case KorvoRowKind::navigate:
    case KorvoRowKind::action:
        return {Icon::ChevronRight, 5, 0, false};
    case KorvoRowKind::external:
        return {Icon::ExternalLink, 4.5, 0, true};
    case KorvoRowKind::select:
        return {std::nullopt, 0, 2, false};
    case KorvoRowKind::readOnly:
        break;
    }
    // Read-only rows get the defaults: no glyph, no padding, no link.
    return {};
}

bool valueFitsInline(double titleWidth, double valueWidth, double gap, double available)
{
    if (std::isinf(available))
        return true;
    // With title 80, gap 8 and value 40, 129 fits and 128 does not.
    return titleWidth + gap + valueWidth + 1 <= available;
}

bool settingRowValueFitsInline(const TextEnvironment &environment, const QFont &titleStyle, const QString &title,
                               const QFont &valueStyle, const QString &value, double gap, double available)
{
    // Answers before measuring, since the text widths cannot matter here.
    if (std::isinf(available))
        return true;
    const auto titlePainter = paintedTextPainter(environment, titleStyle, title, 1);
    titlePainter->layout();
    const auto valuePainter = paintedTextPainter(environment, valueStyle, value, 1);
    valuePainter->layout();
    return valueFitsInline(titlePainter->width(), valuePainter->width(), gap, available);
}

RowSemantics settingRowSemantics(const QString &title, const QString &subtitle, const QString &value,
                                 const QString &semanticLabel)
{
    return {semanticLabel.isEmpty() ? title : semanticLabel, value.isEmpty() ? subtitle : value};
}

SelectionChromeSpec selectionChrome(const FernloColors &colors, const FernloEffects &effects,
                                    const FernloElevation &elevation)
{
    SelectionChromeSpec spec;
    // Plain emphasis drops only the tint; the bar below is still set, so a selection stays
    // visible. Otherwise the palette's accentTint wins over the effect's fill.
    if (!effects.plainEmphasis()) {
        if (colors.accentTint)
            spec.tint = colors.accentTint;
        else if (effects.selectionEmphasis.fill)
            spec.tint = effects.selectionEmphasis.fill;
    }
    // Width and colour come from the same source as a pair, never mixed.
    if (const auto &bar = effects.selectionEmphasis.accentBar) {
        spec.barWidth = bar->width;
        spec.barColor = bar->color;
    } else {
        spec.barWidth = elevation.accentBarWidth;
        spec.barColor = colors.accent;
    }
    return spec;
}

SwitchColors switchColors(const FernloColors &colors, const FernloElevation &elevation, bool plain, bool nested,
                          bool on)
{
    if (plain) {
        SwitchColors c{surfaceFor(colors, nested), colors.textPrimary, elevation.borderWidth, colors.textPrimary, {}};
        // An off thumb has the same fill as the track, so only its outline sets it apart; an on
        // thumb is solid and needs none.
        if (!on) {
            c.thumbFill = c.trackFill;
            c.thumbOutline = colors.textPrimary;
        }
        return c;
    }
    if (on)
        return {colors.accent, colors.accent, 1, colors.onColor, {}};
    return {nestedSurfaceFor(colors, nested), colors.textMuted, 1, colors.textSecondary, {}};
}

QColor listCardBorderColor(const FernloColors &colors, bool hovered, bool pressed)
{
    QColor c = colors.accent;
    // Pressed is tested first because a pressed card is usually hovered too.
    if (pressed)
        c.setAlphaF(0.7);
    else if (hovered)
        c.setAlphaF(0.4);
    else
        return colors.border;
    return c;
}

} // namespace korvo::ds

#include "moc_settingrowlayout.cpp"
