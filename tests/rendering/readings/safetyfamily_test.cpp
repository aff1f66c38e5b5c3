/*
 * Checks how a colour and its optional name are sorted into the neutral, warning or alarm family,
 * and which evidence decided. The decision tries three sources in turn: an exact match with a
 * theme token, then the colour name, then the hue and saturation of the colour itself. The first
 * test covers that order, the next two the hue arithmetic and name helpers beneath it, and the
 * last the text forms and the ranking of the families.
 */
#include "rendering/readings/safetyfamily.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

using SfDecision = SafetyFamilyDecision;
constexpr auto sfAlarm = SafetyFamily::alarm;
constexpr auto sfWarning = SafetyFamily::warning;
constexpr auto sfNeutral = SafetyFamily::neutral;

// Takes the colour by value, so the theme's token stays unchanged.
QColor sfWithAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

TEST(SafetyFamilyTest, ClassifiesByTokenThenNameThenHue)
{
    const ds::FernloColors &colors = ds::FernloColors::dark();
    const std::optional<QString> none;
    // By hue alone this red is an alarm and the blue is neutral. Pairing them with names of the
    // opposite meaning shows whether name or hue decided.
    const QColor red(0xFF, 0x20, 0x20);
    const QColor blue(0x20, 0x40, 0xFF);
    // Names are matched without regard to case or surrounding blanks. A missing or blank name, or
    // a literal such as #FF2020, gives the name stage nothing to use and leaves the decision to
    // the hue. A plain name such as text still decides, as neutral, even over red.
    const struct {
        std::optional<QString> name;
        QColor color;
        SfDecision expected;
    } cases[] = {
        {none, colors.critical, {sfAlarm, SafetyFamilyVia::token}},
        {u"green"_s, colors.critical, {sfAlarm, SafetyFamilyVia::token}},
        {u"blue"_s, colors.criticalDeep, {sfAlarm, SafetyFamilyVia::token}},
        {u"green"_s, colors.warning, {sfWarning, SafetyFamilyVia::token}},
        // Alpha counts: a see-through critical colour is judged by its hue.
        {none, sfWithAlpha(colors.critical, 0x80), {sfAlarm, SafetyFamilyVia::hex}},
        {u"green"_s, sfWithAlpha(colors.critical, 0x80), {sfNeutral, SafetyFamilyVia::name}},
        {u"semi-dark-red"_s, blue, {sfAlarm, SafetyFamilyVia::name}},
        {u"light-orange"_s, blue, {sfWarning, SafetyFamilyVia::name}},
        {u"yellow"_s, blue, {sfWarning, SafetyFamilyVia::name}},
        {u" Super-Light-RED "_s, blue, {sfAlarm, SafetyFamilyVia::name}},
        {u"dark-green"_s, red, {sfNeutral, SafetyFamilyVia::name}},
        {u"blue"_s, red, {sfNeutral, SafetyFamilyVia::name}},
        {u"text"_s, red, {sfNeutral, SafetyFamilyVia::name}},
        {u"#FF2020"_s, red, {sfAlarm, SafetyFamilyVia::hex}},
        {u"rgba(255, 32, 32, 1)"_s, red, {sfAlarm, SafetyFamilyVia::hex}},
        {u"#00FF00"_s, blue, {sfNeutral, SafetyFamilyVia::hex}},
        {u""_s, red, {sfAlarm, SafetyFamilyVia::hex}},
        {u"   "_s, red, {sfAlarm, SafetyFamilyVia::hex}},
        {none, QColor(0xFF, 0xC0, 0x00), {sfWarning, SafetyFamilyVia::hex}},
    };
    for (const auto &c : cases) {
        const QString label = c.name.value_or(u"<none>"_s) + u' ' + c.color.name(QColor::HexArgb);
        EXPECT_EQ(classifySafetyFamily(colors, c.name, c.color).toString(), c.expected.toString())
            << qPrintable(label);
        // familyOf takes the colour before the name, the reverse of classifySafetyFamily, and must
        // reach the same family.
        EXPECT_EQ(familyOf(colors, c.color, c.name), c.expected.family) << qPrintable(label);
    }
    // Each set's own tokens.
    const ds::FernloColors &light = ds::FernloColors::light();
    EXPECT_TRUE(classifySafetyFamily(light, u"green"_s, light.critical) == (SfDecision{sfAlarm, SafetyFamilyVia::token}));
    EXPECT_FALSE(classifySafetyFamily(light, u"green"_s, light.warning) == (SfDecision{sfAlarm, SafetyFamilyVia::token}));
}

TEST(SafetyFamilyTest, HueAndSaturation)
{
    // The samples sit close to the edges: hue 20 is still alarm and 22.588 already warning, 60 is
    // warning and 72 neutral, 344 is alarm and 320 neutral. 0x8F8080 has the hue of red but a
    // saturation of only 0.0628, so it counts as grey.
    const struct {
        QRgb rgb;
        SafetyFamily family;
    } cases[] = {
        {0xFF2020, sfAlarm},   {0xFF5500, sfAlarm},   {0xFF6000, sfWarning}, {0xFFFF00, sfWarning},
        {0xCCFF00, sfNeutral}, {0xFF0044, sfAlarm},   {0xFF00AA, sfNeutral}, {0x00FF00, sfNeutral},
        {0x0000FF, sfNeutral}, {0x808080, sfNeutral}, {0x8F8080, sfNeutral}, {0x000000, sfNeutral},
        {0xFFFFFF, sfNeutral}, {0xFFA500, sfWarning},
    };
    // The table's values have a zero alpha byte. QColor::fromRgb ignores it and makes the colour
    // opaque.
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
        // Hue wraps around, so a red leaning slightly to blue, 0xFF0001, lies at 359.765, and a
        // full turn has to be reported as 0.
        EXPECT_LT(got.hue, 360);
    }
}

TEST(SafetyFamilyTest, NameHelpers)
{
    // Only one shade prefix is removed, and the result is lower case: light-dark-red becomes
    // dark-red, not red.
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
    // The letters rgb need not come first, but the check is case-sensitive and does not trim, as
    // the rejected forms below show.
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
    EXPECT_EQ((SfDecision{sfAlarm, SafetyFamilyVia::token}).toString(),
              u"SafetyFamilyDecision(SafetyFamily.alarm via SafetyFamilyVia.token)"_s);
    EXPECT_EQ((SfDecision{sfWarning, SafetyFamilyVia::name}).toString(),
              u"SafetyFamilyDecision(SafetyFamily.warning via SafetyFamilyVia.name)"_s);
    // The enumerators rise with severity, so families can be compared directly to find the worse
    // one.
    EXPECT_LT(SafetyFamily::neutral, SafetyFamily::warning);
    EXPECT_LT(SafetyFamily::warning, SafetyFamily::alarm);
}

} // namespace
} // namespace korvo
