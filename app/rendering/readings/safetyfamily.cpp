/*
 * Sorts colours into alarm, warning and neutral by the strongest evidence at hand. An exact match
 * with a design token decides first, then a colour name, and the hue is used when there is no
 * usable name. The hue path works on integer channels, so its greyness test is exact, and it turns
 * to floating point only for the angle.
 */
#include "rendering/readings/safetyfamily.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

struct SafetyChannels {
    int max;
    int min;
    int chroma;
    // 255 - |max + min - 255|: the HSL saturation's divisor, scaled by 255.
    int divisor;
};

// Reads the channels without alpha, so a translucent colour is judged like its opaque form.
SafetyChannels safetyChannelsOf(const QColor &color)
{
    const QRgb rgb = color.rgb();
    const int r = qRed(rgb);
    const int g = qGreen(rgb);
    const int b = qBlue(rgb);
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    return {max, min, max - min, 255 - std::abs(max + min - 255)};
}

} // namespace

QString toString(SafetyFamily family)
{
    switch (family) {
    case SafetyFamily::neutral:
        return u"SafetyFamily.neutral"_s;
    case SafetyFamily::warning:
        return u"SafetyFamily.warning"_s;
    case SafetyFamily::alarm:
        return u"SafetyFamily.alarm"_s;
    }
    return {};
}

QString toString(SafetyFamilyVia via)
{
    switch (via) {
    case SafetyFamilyVia::token:
        return u"SafetyFamilyVia.token"_s;
    case SafetyFamilyVia::name:
        return u"SafetyFamilyVia.name"_s;
    case SafetyFamilyVia::hex:
        return u"SafetyFamilyVia.hex"_s;
    }
    return {};
}

QString SafetyFamilyDecision::toString() const
{
    return u"SafetyFamilyDecision("_s + korvo::toString(family) + u" via "_s + korvo::toString(via) + u')';
}

SafetyFamily familyOf(const ds::FernloColors &colors, const QColor &color, const std::optional<QString> &grafanaName)
{
    return classifySafetyFamily(colors, grafanaName, color).family;
}

// Returns at the first evidence that applies and records which kind it was in `via`.
SafetyFamilyDecision classifySafetyFamily(const ds::FernloColors &colors, const std::optional<QString> &name,
                                          const QColor &color)
{
    // The comparison includes alpha, so a translucent copy of a token is no match and falls to the
    // name or hue.
    const QRgb argb = color.rgba();
    if (argb == colors.critical.rgba() || argb == colors.criticalDeep.rgba())
        return {SafetyFamily::alarm, SafetyFamilyVia::token};
    if (argb == colors.warning.rgba())
        return {SafetyFamily::warning, SafetyFamilyVia::token};
    if (name) {
        const QString trimmed = name->trimmed();
        // Literals and blank names tell nothing by their wording and are left to the hue.
        if (!trimmed.isEmpty() && !isGrafanaColorLiteral(trimmed)) {
            const QString base = grafanaColorBase(trimmed);
            if (base == u"red"_s)
                return {SafetyFamily::alarm, SafetyFamilyVia::name};
            if (base == u"orange"_s || base == u"yellow"_s)
                return {SafetyFamily::warning, SafetyFamilyVia::name};
            // A name outside the three bases is neutral at once: "purple" does not reach the hue
            // test, whatever its colour.
            return {SafetyFamily::neutral, SafetyFamilyVia::name};
        }
    }
    return {familyOfHsl(color), SafetyFamilyVia::hex};
}

// Lowers the case and strips one shade prefix, so "Semi-Dark-Orange" gives "orange"; a name
// without a prefix comes back in lower case.
QString grafanaColorBase(const QString &name)
{
    const QString lower = name.toLower();
    for (const QStringView prefix : {u"super-light-", u"light-", u"semi-dark-", u"dark-"}) {
        if (lower.startsWith(prefix))
            return lower.mid(prefix.size());
    }
    return lower;
}

bool isGrafanaColorLiteral(const QString &text)
{
    return text.startsWith(u'#') || text.contains(u"rgb"_s);
}

Hsl hslOf(const QColor &color)
{
    const QRgb rgb = color.rgb();
    const double r = qRed(rgb);
    const double g = qGreen(rgb);
    const double b = qBlue(rgb);
    const SafetyChannels ch = safetyChannelsOf(color);
    const double c = ch.chroma;
    double hue = 0;
    // Grey has no hue; skipping it keeps 0 and avoids dividing by a zero chroma.
    if (ch.chroma != 0) {
        if (ch.max == qRed(rgb)) {
            // With red strongest and blue above green the quotient is negative: -0.5 becomes 5.5,
            // a hue of 330 instead of -30.
            double sector = std::fmod((g - b) / c, 6.0);
            if (sector < 0)
                sector += 6.0;
            hue = 60 * sector;
        } else if (ch.max == qGreen(rgb)) {
            hue = 60 * ((b - r) / c + 2);
        } else {
            hue = 60 * ((r - g) / c + 4);
        }
        if (hue >= 360)
            hue -= 360;
    }
    // The divisor is 0 for pure black and pure white, where saturation is taken as 0.
    const double saturation = ch.chroma == 0 || ch.divisor == 0 ? 0.0 : c / ch.divisor;
    return {hue, saturation};
}

SafetyFamily familyOfHsl(const QColor &color)
{
    const SafetyChannels ch = safetyChannelsOf(color);
    // Saturation below one quarter, written without division. For 128, 128, 100 the chroma is 28
    // and the divisor 228; 112 is less than 228, so the colour is neutral.
    if (ch.chroma == 0 || 4 * ch.chroma < ch.divisor)
        return SafetyFamily::neutral;
    const double h = hslOf(color).hue;
    // Distance from pure red around the circle, so 345 counts as 15 and is an alarm just as 15 is.
    const double d = std::min(h, 360 - h);
    if (d <= 20.000000001)
        return SafetyFamily::alarm;
    // Uses the hue itself, not the distance, so warning covers the side towards yellow; a hue of
    // 330 is neutral. The small excess in both bounds keeps rounding from pushing out a hue that
    // lies on the bound.
    if (h <= 65.000000001)
        return SafetyFamily::warning;
    return SafetyFamily::neutral;
}

} // namespace korvo
