#include "rendering/readings/safetyfamily.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;

namespace korvo {

void PrintTo(const SafetyFamilyDecision &decision, std::ostream *os)
{
    *os << qPrintable(decision.toString());
}

namespace {

using Decision = SafetyFamilyDecision;
constexpr auto alarm = SafetyFamily::alarm;
constexpr auto warning = SafetyFamily::warning;
constexpr auto neutral = SafetyFamily::neutral;

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

TEST(SafetyFamilyTest, ClassifiesByTokenThenNameThenHue)
{
    const ds::FernloColors &colors = ds::FernloColors::dark();
    const std::optional<QString> none;
    const QColor red(0xFF, 0x20, 0x20);
    const QColor blue(0x20, 0x40, 0xFF);
    const struct {
        std::optional<QString> name;
        QColor color;
        Decision expected;
    } cases[] = {
        {none, colors.critical, {alarm, SafetyFamilyVia::token}},
        {u"green"_s, colors.critical, {alarm, SafetyFamilyVia::token}},
        {u"blue"_s, colors.criticalDeep, {alarm, SafetyFamilyVia::token}},
        {u"green"_s, colors.warning, {warning, SafetyFamilyVia::token}},
        // Alpha counts: a see-through critical colour is judged by its hue.
        {none, withAlpha(colors.critical, 0x80), {alarm, SafetyFamilyVia::hex}},
        {u"green"_s, withAlpha(colors.critical, 0x80), {neutral, SafetyFamilyVia::name}},
        {u"semi-dark-red"_s, blue, {alarm, SafetyFamilyVia::name}},
        {u"light-orange"_s, blue, {warning, SafetyFamilyVia::name}},
        {u"yellow"_s, blue, {warning, SafetyFamilyVia::name}},
        {u" Super-Light-RED "_s, blue, {alarm, SafetyFamilyVia::name}},
        {u"dark-green"_s, red, {neutral, SafetyFamilyVia::name}},
        {u"blue"_s, red, {neutral, SafetyFamilyVia::name}},
        {u"text"_s, red, {neutral, SafetyFamilyVia::name}},
        {u"#FF2020"_s, red, {alarm, SafetyFamilyVia::hex}},
        {u"rgba(255, 32, 32, 1)"_s, red, {alarm, SafetyFamilyVia::hex}},
        {u"#00FF00"_s, blue, {neutral, SafetyFamilyVia::hex}},
        {u""_s, red, {alarm, SafetyFamilyVia::hex}},
        {u"   "_s, red, {alarm, SafetyFamilyVia::hex}},
        {none, QColor(0xFF, 0xC0, 0x00), {warning, SafetyFamilyVia::hex}},
    };
    for (const auto &c : cases) {
        const QString label = c.name.value_or(u"<none>"_s) + u' ' + c.color.name(QColor::HexArgb);
        EXPECT_EQ(classifySafetyFamily(colors, c.name, c.color), c.expected) << qPrintable(label);
        EXPECT_EQ(familyOf(colors, c.color, c.name), c.expected.family) << qPrintable(label);
    }
    // Each set's own tokens.
    const ds::FernloColors &light = ds::FernloColors::light();
    EXPECT_EQ(classifySafetyFamily(light, u"green"_s, light.critical), (Decision{alarm, SafetyFamilyVia::token}));
}

TEST(SafetyFamilyTest, HueAndSaturation)
{
    const struct {
        QRgb rgb;
        SafetyFamily family;
    } cases[] = {
        {0xFF2020, alarm},   {0xFF5500, alarm},   {0xFF6000, warning}, {0xFFFF00, warning},
        {0xCCFF00, neutral}, {0xFF0044, alarm},   {0xFF00AA, neutral}, {0x00FF00, neutral},
        {0x0000FF, neutral}, {0x808080, neutral}, {0x8F8080, neutral}, {0x000000, neutral},
        {0xFFFFFF, neutral}, {0xFFA500, warning},
    };
    for (const auto &c : cases)
        EXPECT_EQ(familyOfHsl(QColor::fromRgb(c.rgb)), c.family) << std::hex << c.rgb;

    const struct {
        QRgb rgb;
        double hue;
        double saturation;
    } hsl[] = {
        {0xFF2020, 0, 1},       {0xFF5500, 20, 1}, {0xFF6000, 22.588, 1}, {0xFFFF00, 60, 1},
        {0xCCFF00, 72, 1},      {0xFF0044, 344, 1}, {0xFF00AA, 320, 1},   {0x00FF00, 120, 1},
        {0x0000FF, 240, 1},     {0x808080, 0, 0},   {0x8F8080, 0, 0.0628}, {0xFF0001, 359.765, 1},
    };
    for (const auto &c : hsl) {
        const Hsl got = hslOf(QColor::fromRgb(c.rgb));
        EXPECT_NEAR(got.hue, c.hue, 1e-3) << std::hex << c.rgb;
        EXPECT_NEAR(got.saturation, c.saturation, 1e-3) << std::hex << c.rgb;
        EXPECT_LT(got.hue, 360);
    }
}

TEST(SafetyFamilyTest, NameHelpers)
{
    const struct {
        const char *name;
        const char *base;
    } bases[] = {
        {"super-light-red", "red"}, {"Light-Orange", "orange"}, {"semi-dark-yellow", "yellow"},
        {"dark-red", "red"},        {"light-dark-red", "dark-red"}, {"red", "red"}, {"", ""},
    };
    for (const auto &c : bases)
        EXPECT_EQ(grafanaColorBase(QString::fromLatin1(c.name)), QLatin1String(c.base)) << c.name;

    EXPECT_TRUE(isGrafanaColorLiteral(u"#fff"_s));
    EXPECT_TRUE(isGrafanaColorLiteral(u"rgba(0,0,0,1)"_s));
    EXPECT_TRUE(isGrafanaColorLiteral(u"argb"_s));
    EXPECT_FALSE(isGrafanaColorLiteral(u"RGB(1, 2, 3)"_s));
    EXPECT_FALSE(isGrafanaColorLiteral(u" #fff"_s));
    EXPECT_FALSE(isGrafanaColorLiteral(u"red"_s));
}

TEST(SafetyFamilyTest, TextForms)
{
    EXPECT_EQ(toString(SafetyFamily::alarm), u"SafetyFamily.alarm"_s);
    EXPECT_EQ(toString(SafetyFamily::neutral), u"SafetyFamily.neutral"_s);
    EXPECT_EQ(toString(SafetyFamilyVia::hex), u"SafetyFamilyVia.hex"_s);
    EXPECT_EQ((Decision{alarm, SafetyFamilyVia::token}).toString(),
              u"SafetyFamilyDecision(SafetyFamily.alarm via SafetyFamilyVia.token)"_s);
    EXPECT_EQ((Decision{warning, SafetyFamilyVia::name}).toString(),
              u"SafetyFamilyDecision(SafetyFamily.warning via SafetyFamilyVia.name)"_s);
    EXPECT_LT(SafetyFamily::neutral, SafetyFamily::warning);
    EXPECT_LT(SafetyFamily::warning, SafetyFamily::alarm);
}

} // namespace
} // namespace korvo
