/*
 * Measures the contrast of two colours and shifts a text colour until it can be read on its
 * background. textGradeOf asks the memo first; on a miss, grade converts the text to HSL, moves
 * its lightness in small steps and converts back, testing contrastRatio after each step, and the
 * answer is stored under the pair. The overload with a memo argument lets a caller keep its own
 * memo apart from the shared one.
 */
#include "design_system/color/legibility.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace korvo::ds {

namespace {

constexpr double kTextContrast = 4.5;
constexpr double kLightnessStep = 0.025;
// 40 steps of 0.025 add up to 1.0, the whole lightness range, so the cap does not stop a colour
// short of either end.
constexpr int kMaxSteps = 40;

double linearise(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Hsl
{
    double h = 0; // degrees
    double s = 0;
    double l = 0;
};

Hsl toHsl(QRgb rgb)
{
    const double r = qRed(rgb) / 255.0;
    const double g = qGreen(rgb) / 255.0;
    const double b = qBlue(rgb) / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double delta = mx - mn;
    Hsl out;
    out.l = (mx + mn) / 2;
    if (delta == 0)
        return out;
    if (mx == r)
        out.h = 60 * std::fmod((g - b) / delta, 6.0);
    else if (mx == g)
        out.h = 60 * ((b - r) / delta + 2);
    else
        out.h = 60 * ((r - g) / delta + 4);
    // fmod keeps the sign, so hues between magenta and red come out negative: for (255, 0, 255)
    // the term is -1, giving -60, which becomes 300.
    if (out.h < 0)
        out.h += 360;
    out.s = out.l == 1.0 ? 0.0 : delta / (1 - std::abs(2 * out.l - 1));
    return out;
}

QColor fromHsl(const Hsl &hsl, int alpha)
{
    const double chroma = (1 - std::abs(2 * hsl.l - 1)) * hsl.s;
    const double hp = hsl.h / 60;
    const double x = chroma * (1 - std::abs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) { r = chroma; g = x; }
    else if (hp < 2) { r = x; g = chroma; }
    else if (hp < 3) { g = chroma; b = x; }
    else if (hp < 4) { g = x; b = chroma; }
    else if (hp < 5) { r = x; b = chroma; }
    else { r = chroma; b = x; }
    const double m = hsl.l - chroma / 2;
    const auto channel = [m](double v) { return qBound(0, static_cast<int>(std::lround((v + m) * 255)), 255); };
    return QColor(channel(r), channel(g), channel(b), alpha);
}

// The text sits in the upper 32 bits and the background in the lower, so swapping the two gives
// another entry.
quint64 memoKey(const QColor &text, const QColor &background)
{
    return (quint64(text.rgba()) << 32) | quint64(background.rgba());
}

QColor grade(const QColor &text, const QColor &background)
{
    if (contrastRatio(text, background) >= kTextContrast)
        return text;
    const double step = relativeLuminance(background) >= 0.5 ? -kLightnessStep : kLightnessStep;
    // From here on l alone changes, and it is carried in doubles, so hue and saturation do not
    // drift through rounding to 8-bit channels.
    Hsl hsl = toHsl(text.rgba());
    QColor current = text;
    for (int i = 0; i < kMaxSteps; ++i) {
        const double lightness = std::clamp(hsl.l + step, 0.0, 1.0);
        // clamp returns exactly 0.0 or 1.0 at an end, so this comparison holds there and the last
        // colour stands even if it is below 4.5.
        if (lightness == hsl.l)
            break; // the lightness range is exhausted
        hsl.l = lightness;
        current = fromHsl(hsl, text.alpha());
        if (contrastRatio(current, background) >= kTextContrast)
            break;
    }
    return current;
}

} // namespace

double relativeLuminance(const QColor &color)
{
    const QRgb rgb = color.rgba();
    return 0.2126 * linearise(qRed(rgb)) + 0.7152 * linearise(qGreen(rgb)) + 0.0722 * linearise(qBlue(rgb));
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableForeground(const QColor &background, const QColor &preferred, const QColor &fallback)
{
    return contrastRatio(preferred, background) >= 3.0 ? preferred : fallback;
}

const QColor *TextGradeMemo::find(const QColor &text, const QColor &background) const
{
    const auto it = m_entries.constFind(memoKey(text, background));
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

void TextGradeMemo::store(const QColor &text, const QColor &background, const QColor &graded)
{
    if (size() > kClearAbove)
        m_entries.clear();
    m_entries.insert(memoKey(text, background), graded);
}

TextGradeMemo &textGradeMemo()
{
    static TextGradeMemo memo;
    return memo;
}

QColor textGradeOf(const QColor &text, const QColor &background)
{
    return textGradeOf(text, background, textGradeMemo());
}

QColor textGradeOf(const QColor &text, const QColor &background, TextGradeMemo &memo)
{
    // The colour is copied out at once, because the pointer refers into the memo's table and a
    // later store may move or clear it.
    if (const QColor *hit = memo.find(text, background))
        return *hit;
    const QColor graded = grade(text, background);
    memo.store(text, background, graded);
    return graded;
}

} // namespace korvo::ds
