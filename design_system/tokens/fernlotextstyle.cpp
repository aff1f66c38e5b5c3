/*
 * Turns a text style into a QFont and blends styles. The family name passes through one shared
 * resolver that can be replaced at run time; font() asks it anew on each call, so a new resolver
 * affects fonts made afterwards, not those already made.
 */
#include "design_system/tokens/fernlotextstyle.h"

#include "design_system/tokens/fernlotypography.h"
#include "design_system/tokens/tokenlerp.h"

#include <QtGlobal>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// An empty std::function means no resolver is installed; passing an empty one to the setter brings
// back the built-in fallback.
FernloFontFamilyResolver &resolverSlot()
{
    static FernloFontFamilyResolver resolver;
    return resolver;
}

// Weights blend on the 100..900 grid, as whole hundreds.
int lerpWeight(int a, int b, double t)
{
    // Steps are hundreds: 5.5, halfway from 400 to 700, rounds to 6 and gives 600. The bound
    // catches results off the grid, such as 0 or 1000.
    const double steps = lerpDouble(a / 100.0, b / 100.0, t);
    return qBound(100, static_cast<int>(std::lround(steps)) * 100, 900);
}

} // namespace

void setFernloFontFamilyResolver(FernloFontFamilyResolver resolver)
{
    resolverSlot() = std::move(resolver);
}

QString resolveFernloFontFamily(const QString &family, const QStringList &features, double opticalSize)
{
    if (const auto &resolver = resolverSlot())
        return resolver(family, features, opticalSize);
    // The fallback ignores features and optical size.
    return family == QStringView(kFernloFontFamily) ? u"Inter"_s : family;
}

QFont FernloTextStyle::font() const
{
    QFont f(resolveFernloFontFamily(fontFamily, fontFeatures, opticalSize));
    // QFont takes whole pixels; the style keeps the exact size.
    f.setPixelSize(qMax(1, static_cast<int>(std::lround(fontSize))));
    f.setWeight(static_cast<QFont::Weight>(fontWeight));
    // Zero means the style sets none, so QFont keeps its own default spacing.
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

FernloTextStyle FernloTextStyle::withFontSize(double size) const
{
    FernloTextStyle s = *this;
    s.fontSize = size;
    return s;
}

FernloTextStyle FernloTextStyle::lerp(const FernloTextStyle &o, double t) const
{
    // Copying first makes family, features and opticalSize switch at 0.5; the lines below then
    // overwrite the three blended fields.
    FernloTextStyle s = t < 0.5 ? *this : o;
    s.fontSize = lerpDouble(fontSize, o.fontSize, t);
    s.fontWeight = lerpWeight(fontWeight, o.fontWeight, t);
    s.letterSpacing = lerpDouble(letterSpacing, o.letterSpacing, t);
    return s;
}

} // namespace korvo::ds

#include "moc_fernlotextstyle.cpp"
