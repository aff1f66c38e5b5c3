/*
 * Gathers the colours and text styles of a recorder chart into one value. The `of` overloads form
 * a chain: the one taking an object reads the theme in scope or falls back to the dark mode, the
 * one taking a mode looks up that appearance's token sets, and both end in the overload that
 * assigns the roles one by one.
 */
#include "rendering/recorder/recorderstyle.h"

#include "design_system/theme/fernlo.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlodataviz.h"
#include "design_system/tokens/fernlotypography.h"

namespace korvo {

// `font` is made from the member `style`, because `s` has already been moved from; this needs
// `style` to stay declared before `font`.
RecorderTextStyle::RecorderTextStyle(ds::FernloTextStyle s, QColor c)
    : style(std::move(s))
    , color(c)
    , font(style.font())
{
}

RecorderTextStyle RecorderTextStyle::withColor(const QColor &other) const
{
    // The colour does not enter the font, so the copy can keep the one already made.
    RecorderTextStyle t = *this;
    t.color = other;
    return t;
}

RecorderTextStyle RecorderTextStyle::withWeight(int weight) const
{
    ds::FernloTextStyle s = style;
    s.fontWeight = weight;
    // Goes through the constructor so that the font is made again with the new weight.
    return {s, color};
}

RecorderStyle RecorderStyle::of(const ds::FernloColors &colors, const ds::FernloDataViz &dataViz,
                                const ds::FernloTypography &type)
{
    // The palette's field names differ from the roles the chart reads: its
    // `backgroundDeep` is the background surface, `stale` the neutral tone,
    // `neutral` the stale tone, `neutralInk` the shade tone and `lumoCore`
    // the info text.
    RecorderStyle s;
    s.background = colors.backgroundDeep;
    s.grid = dataViz.gridLine;
    s.frame = dataViz.frameLine;
    s.textPrimary = colors.textPrimary;
    s.textSecondary = colors.textSecondary;
    s.textMuted = colors.textMuted;
    s.info = colors.lumoCore;
    s.accent = colors.accent;
    s.neutralFill = colors.neutralFill;
    s.neutral = colors.stale;
    s.staleText = colors.neutral;
    s.gridOpacity = dataViz.inactiveBandOpacity;
    s.shade = colors.neutralInk;
    s.highContrast = colors == ds::FernloColors::highContrast();
    // A set equal to neither constant, such as a blend, takes the dark set's 0.35.
    if (s.highContrast)
        s.shadeOpacity = 0.25;
    else if (colors == ds::FernloColors::light())
        s.shadeOpacity = 0.4;
    else
        s.shadeOpacity = 0.35;
    s.axisLabel = dataViz.marker;
    s.warningText = colors.warningText;
    s.criticalText = colors.criticalText;
    s.warningFill = colors.warning;
    s.tickLabel = RecorderTextStyle(type.micro, colors.textSecondary);
    s.label = RecorderTextStyle(type.mono, colors.textPrimary);
    s.caption = RecorderTextStyle(type.caption, colors.textMuted);
    return s;
}

RecorderStyle RecorderStyle::of(ds::AppearanceMode mode)
{
    // The enlargement by a fifth applies only here; the overload taking an object uses the theme's
    // type set as it is.
    const double scale = mode == ds::AppearanceMode::highContrast ? 1.2 : 1.0;
    return of(ds::FernloColors::forAppearance(mode), ds::FernloDataViz::forAppearance(mode),
              ds::FernloTypography::scaled(scale));
}

RecorderStyle RecorderStyle::of(const QObject *context)
{
    const ds::Fernlo *theme = context ? ds::Fernlo::of(context) : nullptr;
    if (!theme)
        return of(ds::AppearanceMode::dark);
    return of(theme->colors(), theme->dataViz(), theme->type());
}

} // namespace korvo
