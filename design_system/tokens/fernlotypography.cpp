/*
 * Builds the type scale and derives changed copies of it. scaled() fills every style from its base
 * size and weight through the style() helper; the other methods work on copies and return a new
 * value, so the object they are called on stays as it was. A style added to the struct must also
 * be added by hand to scaled(), withTextScale() and lerp(), because each of them lists the styles
 * one by one.
 */
#include "design_system/tokens/fernlotypography.h"

#include "design_system/tokens/tokenlerp.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// Only the size is multiplied by the factor; letter spacing and optical size go in as given. At
// factor 1.2 the overline becomes 13 * 1.2 = 15.6 while its spacing stays 0.8.
FernloTextStyle style(double factor, double baseSize, int weight, QStringList features = {},
                      double letterSpacing = 0, double opticalSize = 0)
{
    FernloTextStyle s;
    s.fontFamily = QString::fromUtf16(kFernloFontFamily);
    s.fontSize = baseSize * factor;
    s.fontWeight = weight;
    s.fontFeatures = std::move(features);
    s.letterSpacing = letterSpacing;
    s.opticalSize = opticalSize;
    return s;
}

} // namespace

FernloTypography FernloTypography::scaled(double factor)
{
    const QStringList tnum{u"tnum"_s};
    FernloTypography t;
    t.scale = factor;
    t.heroFigure = style(factor, 44, 500, tnum, 0, 32);
    t.figureLarge = style(factor, 28, 600, tnum);
    t.figureXLarge = style(factor, 48, 600, tnum);
    t.figure = style(factor, 24, 600, tnum);
    t.figureMedium = style(factor, 20, 600, tnum);
    t.figureSmall = style(factor, 16, 600, tnum);
    t.title = style(factor, 16, 600);
    t.body = style(factor, 15, 400);
    t.bodyFigure = style(factor, 15, 600, tnum);
    t.bodySmall = style(factor, 14, 400);
    t.label = style(factor, 14, 500);
    t.labelStrong = style(factor, 14, 700);
    t.labelSmall = style(factor, 13, 600);
    t.overline = style(factor, 13, 600, {}, 0.8);
    t.meta = style(factor, 13, 500, tnum);
    t.caption = style(factor, 12, 500, {}, 0.6);
    t.mono = style(factor, 12, 500, {u"tnum"_s, u"zero"_s, u"cv05"_s});
    t.micro = style(factor, 11, 400, tnum);
    t.microStrong = style(factor, 11, 600);
    return t;
}

FernloTypography FernloTypography::wallMountHero() const
{
    // An overline size of zero or less falls back to 13, which gives 18. At factor 1.2 the
    // overline is 15.6 and the result 21.6.
    const double size = overline.fontSize > 0 ? overline.fontSize : 13;
    return copyWith(overline.withFontSize(size * 18.0 / 13.0));
}

FernloTypography FernloTypography::withTextScale(double factor) const
{
    FernloTypography t = *this;
    // The pointers lead to members of the local copy, so the loop edits t and not this object. The
    // factor comes on top of the one already in the sizes: a body built at 1.2 is 18, and a text
    // scale of 1.5 makes it 27.
    for (FernloTextStyle *s : {&t.heroFigure, &t.figureLarge, &t.figureXLarge, &t.figure, &t.figureMedium,
                               &t.figureSmall, &t.title, &t.body, &t.bodyFigure, &t.bodySmall, &t.label,
                               &t.labelStrong, &t.labelSmall, &t.overline, &t.meta, &t.caption, &t.mono, &t.micro,
                               &t.microStrong})
        s->fontSize *= factor;
    return t;
}

FernloTypography FernloTypography::copyWith(const FernloTextStyle &newOverline) const
{
    FernloTypography t = *this;
    t.overline = newOverline;
    return t;
}

FernloTypography FernloTypography::lerp(const FernloTypography &o, double t) const
{
    // Starts default-built, so a style without a line below would come back empty instead of
    // blended.
    FernloTypography r;
    r.scale = lerpDouble(scale, o.scale, t);
    r.heroFigure = heroFigure.lerp(o.heroFigure, t);
    r.figureLarge = figureLarge.lerp(o.figureLarge, t);
    r.figureXLarge = figureXLarge.lerp(o.figureXLarge, t);
    r.figure = figure.lerp(o.figure, t);
    r.figureMedium = figureMedium.lerp(o.figureMedium, t);
    r.figureSmall = figureSmall.lerp(o.figureSmall, t);
    r.title = title.lerp(o.title, t);
    r.body = body.lerp(o.body, t);
    r.bodyFigure = bodyFigure.lerp(o.bodyFigure, t);
    r.bodySmall = bodySmall.lerp(o.bodySmall, t);
    r.label = label.lerp(o.label, t);
    r.labelStrong = labelStrong.lerp(o.labelStrong, t);
    r.labelSmall = labelSmall.lerp(o.labelSmall, t);
    r.overline = overline.lerp(o.overline, t);
    r.meta = meta.lerp(o.meta, t);
    r.caption = caption.lerp(o.caption, t);
    r.mono = mono.lerp(o.mono, t);
    r.micro = micro.lerp(o.micro, t);
    r.microStrong = microStrong.lerp(o.microStrong, t);
    return r;
}

} // namespace korvo::ds

#include "moc_fernlotypography.cpp"
