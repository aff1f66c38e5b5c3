/*
 * Pins down how colour names become colour text under each appearance. A theme made by
 * forAppearance pairs a colour set with a dark or light variant; getColorByName answers the exact
 * main hues from the colour set, and other names from the service's shades of that variant, from
 * the CSS names, or with the text as given. grafanaColorByName does the same without the colour
 * set. Besides texts the tests compare addresses, because palettes, classic lists and resolved
 * names are shared between themes that are made separately.
 */
#include "grafana_compat/theme/korvografanatheme.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QSet>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using ds::AppearanceMode;

TEST(KorvoGrafanaThemeTest, ForAppearancePicksColourSetAndVariant)
{
    // The colour set and the variant are separate choices. The system appearance takes the dark
    // set but the light variant, so isDark() says which shades are used and not whether the
    // palette is the dark one.
    const auto dark = KorvoGrafanaTheme::forAppearance(AppearanceMode::dark);
    const auto light = KorvoGrafanaTheme::forAppearance(AppearanceMode::light);
    const auto contrast = KorvoGrafanaTheme::forAppearance(AppearanceMode::highContrast);
    const auto system = KorvoGrafanaTheme::forAppearance(AppearanceMode::system);
    EXPECT_EQ(&dark.palette(), &ds::FernloPalette::dark());
    EXPECT_TRUE(dark.isDark());
    EXPECT_EQ(&light.palette(), &ds::FernloPalette::light());
    EXPECT_FALSE(light.isDark());
    EXPECT_EQ(&contrast.palette(), &ds::FernloPalette::highContrast());
    EXPECT_FALSE(contrast.isDark());
    EXPECT_EQ(&system.palette(), &ds::FernloPalette::dark());
    EXPECT_FALSE(system.isDark());

    // Equality needs both parts to match: dark and system share a palette but differ in variant,
    // while light and high contrast share the variant but differ in palette.
    EXPECT_EQ(dark, KorvoGrafanaTheme::forAppearance(AppearanceMode::dark));
    EXPECT_FALSE(dark == system);
    EXPECT_FALSE(light == contrast);
}

TEST(KorvoGrafanaThemeTest, ResolvesPaletteCssNamesAndLiterals)
{
    const std::optional<QString> none;
    const struct {
        // An absent name and an empty one both give the neutral grey. Palette names are matched
        // with their case, so Green misses the palette and is found as the CSS colour #008000,
        // while a text that matches nothing comes back unchanged.
        std::optional<QString> name;
        const char *dark;
        const char *light;
        const char *contrast;
    } cases[] = {
        {none, "#808080", "#808080", "#808080"},
        {u""_s, "#808080", "#808080", "#808080"},
        {u"semi-dark-green"_s, "#56A64B", "#37872D", "#37872D"},
        {u"super-light-purple"_s, "#DEB6F2", "#CA95E5", "#CA95E5"},
        {u"text"_s, "rgb(204, 204, 220)", "rgba(36, 41, 46, 1)", "rgba(36, 41, 46, 1)"},
        {u"transparent"_s, "rgba(0,0,0,0)", "rgba(255, 255, 255, 0)", "rgba(255, 255, 255, 0)"},
        {u"Green"_s, "#008000", "#008000", "#008000"},
        {u"IndianRed"_s, "#cd5c5c", "#cd5c5c", "#cd5c5c"},
        {u"steelblue"_s, "#4682b4", "#4682b4", "#4682b4"},
        {u"rebeccapurple"_s, "#663399", "#663399", "#663399"},
        {u"grey"_s, "grey", "grey", "grey"},
        {u"lightgray"_s, "lightgray", "lightgray", "lightgray"},
        {u"#ff000080"_s, "#ff000080", "#ff000080", "#ff000080"},
        {u"rgb(10, 20, 30)"_s, "rgb(10, 20, 30)", "rgb(10, 20, 30)", "rgb(10, 20, 30)"},
        {u"rgba(0,0,0,0.5)"_s, "rgba(0,0,0,0.5)", "rgba(0,0,0,0.5)", "rgba(0,0,0,0.5)"},
        {u"no-such-colour"_s, "no-such-colour", "no-such-colour", "no-such-colour"},
    };
    const auto dark = KorvoGrafanaTheme::forAppearance(AppearanceMode::dark);
    const auto light = KorvoGrafanaTheme::forAppearance(AppearanceMode::light);
    const auto contrast = KorvoGrafanaTheme::forAppearance(AppearanceMode::highContrast);
    for (const auto &c : cases) {
        const QString label = c.name.value_or(u"<none>"_s);
        EXPECT_EQ(dark.getColorByName(c.name), QLatin1String(c.dark)) << qPrintable(label);
        EXPECT_EQ(light.getColorByName(c.name), QLatin1String(c.light)) << qPrintable(label);
        EXPECT_EQ(contrast.getColorByName(c.name), QLatin1String(c.contrast)) << qPrintable(label);
        // The function without a theme can share these columns only because no row holds a brand
        // hue. A row for green would need separate values: the dark theme gives #22C55E, the
        // function #73BF69.
        EXPECT_EQ(grafanaColorByName(c.name, true), QLatin1String(c.dark)) << qPrintable(label);
        EXPECT_EQ(grafanaColorByName(c.name, false), QLatin1String(c.light)) << qPrintable(label);
    }
}

TEST(KorvoGrafanaThemeTest, EveryNamedColourOfEachAppearanceKeepsItsText)
{
    // Captured from the theme as it stood on the QColor-based colour set:
    // every palette name, the brand hues, CSS names and literals.
    const struct {
        // The system column mixes two others: brand hues follow the dark colour set and the other
        // palette names follow the light variant. So red is #D63528 as under dark, but
        // semi-dark-red is #C4162A as under light.
        const char *name;
        const char *dark;
        const char *light;
        const char *contrast;
        const char *system;
    } cases[] = {
        {"super-light-red", "#FFA6B0", "#FF7383", "#FF7383", "#FF7383"},
        {"light-red", "#FF7383", "#F2495C", "#F2495C", "#F2495C"},
        {"red", "#D63528", "#DC2626", "#C62828", "#D63528"},
        {"semi-dark-red", "#E02F44", "#C4162A", "#C4162A", "#C4162A"},
        {"dark-red", "#B71C1C", "#B91C1C", "#8E1A1A", "#B71C1C"},
        {"super-light-orange", "#FFCB7D", "#FFB357", "#FFB357", "#FFB357"},
        {"light-orange", "#FFB357", "#FF9830", "#FF9830", "#FF9830"},
        {"orange", "#FFC53D", "#FFC53D", "#FFC53D", "#FFC53D"},
        {"semi-dark-orange", "#FF780A", "#FA6400", "#FA6400", "#FA6400"},
        {"dark-orange", "#FA6400", "#E55400", "#E55400", "#E55400"},
        {"super-light-yellow", "#FFF899", "#FFEE52", "#FFEE52", "#FFEE52"},
        {"light-yellow", "#FFEE52", "#FADE2A", "#FADE2A", "#FADE2A"},
        {"yellow", "#FFC53D", "#FFC53D", "#FFC53D", "#FFC53D"},
        {"semi-dark-yellow", "#F2CC0C", "#E0B400", "#E0B400", "#E0B400"},
        {"dark-yellow", "#E0B400", "#CC9D00", "#CC9D00", "#CC9D00"},
        {"super-light-green", "#C8F2C2", "#96D98D", "#96D98D", "#96D98D"},
        {"light-green", "#96D98D", "#73BF69", "#73BF69", "#73BF69"},
        {"green", "#22C55E", "#0F7A37", "#0A5C2E", "#22C55E"},
        {"semi-dark-green", "#56A64B", "#37872D", "#37872D", "#37872D"},
        {"dark-green", "#37872D", "#19730E", "#19730E", "#19730E"},
        {"super-light-blue", "#C0D8FF", "#8AB8FF", "#8AB8FF", "#8AB8FF"},
        {"light-blue", "#8AB8FF", "#5794F2", "#5794F2", "#5794F2"},
        {"blue", "#14A5D8", "#00719C", "#005A7C", "#14A5D8"},
        {"semi-dark-blue", "#3274D9", "#1F60C4", "#1F60C4", "#1F60C4"},
        {"dark-blue", "#1F60C4", "#1250B0", "#1250B0", "#1250B0"},
        {"super-light-purple", "#DEB6F2", "#CA95E5", "#CA95E5", "#CA95E5"},
        {"light-purple", "#CA95E5", "#B877D9", "#B877D9", "#B877D9"},
        {"purple", "#B877D9", "#A352CC", "#A352CC", "#A352CC"},
        {"semi-dark-purple", "#A352CC", "#8F3BB8", "#8F3BB8", "#8F3BB8"},
        {"dark-purple", "#8F3BB8", "#7C2EA3", "#7C2EA3", "#7C2EA3"},
        {"transparent", "rgba(0,0,0,0)", "rgba(255, 255, 255, 0)", "rgba(255, 255, 255, 0)", "rgba(255, 255, 255, 0)"},
        {"text", "rgb(204, 204, 220)", "rgba(36, 41, 46, 1)", "rgba(36, 41, 46, 1)", "rgba(36, 41, 46, 1)"},
        {"Red", "#ff0000", "#ff0000", "#ff0000", "#ff0000"},
        {"GREEN", "#008000", "#008000", "#008000", "#008000"},
        {"Blue", "#0000ff", "#0000ff", "#0000ff", "#0000ff"},
        {"aliceblue", "#f0f8ff", "#f0f8ff", "#f0f8ff", "#f0f8ff"},
        {"DarkSlateGray", "#2f4f4f", "#2f4f4f", "#2f4f4f", "#2f4f4f"},
        {"rebeccapurple", "#663399", "#663399", "#663399", "#663399"},
        {"grey", "grey", "grey", "grey", "grey"},
        {"#abcdef", "#abcdef", "#abcdef", "#abcdef", "#abcdef"},
        {"#ABCDEF80", "#ABCDEF80", "#ABCDEF80", "#ABCDEF80", "#ABCDEF80"},
        {"rgb(1, 2, 3)", "rgb(1, 2, 3)", "rgb(1, 2, 3)", "rgb(1, 2, 3)", "rgb(1, 2, 3)"},
        {"rgba(4,5,6,0.5)", "rgba(4,5,6,0.5)", "rgba(4,5,6,0.5)", "rgba(4,5,6,0.5)", "rgba(4,5,6,0.5)"},
        {"", "#808080", "#808080", "#808080", "#808080"},
        {"nonsense", "nonsense", "nonsense", "nonsense", "nonsense"},
    };
    const auto dark = KorvoGrafanaTheme::forAppearance(AppearanceMode::dark);
    const auto light = KorvoGrafanaTheme::forAppearance(AppearanceMode::light);
    const auto contrast = KorvoGrafanaTheme::forAppearance(AppearanceMode::highContrast);
    const auto system = KorvoGrafanaTheme::forAppearance(AppearanceMode::system);
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(dark.getColorByName(name), QLatin1String(c.dark)) << c.name;
        EXPECT_EQ(light.getColorByName(name), QLatin1String(c.light)) << c.name;
        EXPECT_EQ(contrast.getColorByName(name), QLatin1String(c.contrast)) << c.name;
        EXPECT_EQ(system.getColorByName(name), QLatin1String(c.system)) << c.name;
    }

    // The order matters as well as the colours, since the joined text is compared whole. Each
    // piece ends in a space so that the pieces join into one separated list, and trimmed() takes
    // off the last one.
    const QString darkPalette = QStringLiteral(
        "#73BF69 #F2CC0C #5794F2 #FF9830 #F2495C #B877D9 #37872D #E0B400 #1F60C4 #FA6400 #C4162A "
        "#8F3BB8 #C8F2C2 #FFF899 #C0D8FF #FFCB7D #FFA6B0 #DEB6F2 #447EBC #C15C17 #890F02 #0A437C "
        "#6D1F62 #584477 #B7DBAB #F4D598 #70DBED #F9BA8F #F29191 #82B5D8 #E5A8E2 #AEA2E0 #629E51 "
        "#E5AC0E #64B0C8 #E0752D #BF1B00 #0A50A1 #962D82 #614D93 #9AC48A #F2C96D #65C5DB #F9934E "
        "#EA6460 #5195CE #D683CE #806EB7 #3F6833 #967302 #2F575E #99440A #58140C #052B51 #511749 "
        "#3F2B5B #E0F9D7 #FCEACA #CFFAFF #F9E2D2 #FCE2DE #BADFF4 #F9D9F9 #DEDAF7 ");
    const QString lightPalette = QStringLiteral(
        "#56A64B #E0B400 #3274D9 #FF780A #E02F44 #A352CC #19730E #CC9D00 #1250B0 #E55400 #AD0317 "
        "#7C2EA3 #96D98D #FFEE52 #8AB8FF #FFB357 #FF7383 #CA95E5 #447EBC #C15C17 #890F02 #0A437C "
        "#6D1F62 #584477 #B7DBAB #F4D598 #70DBED #F9BA8F #F29191 #82B5D8 #E5A8E2 #AEA2E0 #629E51 "
        "#E5AC0E #64B0C8 #E0752D #BF1B00 #0A50A1 #962D82 #614D93 #9AC48A #F2C96D #65C5DB #F9934E "
        "#EA6460 #5195CE #D683CE #806EB7 #3F6833 #967302 #2F575E #99440A #58140C #052B51 #511749 "
        "#3F2B5B #E0F9D7 #FCEACA #CFFAFF #F9E2D2 #FCE2DE #BADFF4 #F9D9F9 #DEDAF7 ");
    // The list starts with the service's green #73BF69, not the brand's #22C55E: brand hues
    // replace names only and leave the series colours alone.
    EXPECT_EQ(dark.classicPalette().join(u' '), darkPalette.trimmed());
    // Three appearances share one list because the variant alone decides it, whatever the colour
    // set. System has the dark set and still gets the light list.
    for (const auto &theme : {light, contrast, system})
        EXPECT_EQ(theme.classicPalette().join(u' '), lightPalette.trimmed());
}

TEST(KorvoGrafanaThemeTest, MainHuesTakeTheBrandColours)
{
    EXPECT_EQ(KorvoGrafanaTheme::forAppearance(AppearanceMode::dark).getColorByName(u"green"_s), u"#22C55E"_s);
    for (const auto mode : {AppearanceMode::dark, AppearanceMode::light, AppearanceMode::highContrast}) {
        const auto theme = KorvoGrafanaTheme::forAppearance(mode);
        // The expected values are read from the palette, so a changed brand colour needs no edit
        // in this loop, but the literal green above and the table in the previous test do.
        const ds::FernloPalette &colors = theme.palette();
        EXPECT_EQ(theme.getColorByName(u"green"_s), hexColor(colors.success));
        EXPECT_NE(theme.getColorByName(u"green"_s), u"#73BF69"_s);
        EXPECT_EQ(theme.getColorByName(u"red"_s), hexColor(colors.critical));
        EXPECT_EQ(theme.getColorByName(u"dark-red"_s), hexColor(colors.criticalDeep));
        EXPECT_EQ(theme.getColorByName(u"blue"_s), hexColor(colors.accent));
        EXPECT_EQ(theme.getColorByName(u"yellow"_s), hexColor(colors.warning));
        // Yellow and orange both read the warning colour, so the two names cannot be told apart
        // under a theme; their shades still differ.
        EXPECT_EQ(theme.getColorByName(u"orange"_s), hexColor(colors.warning));
        // Only the exact names: the shades keep the service's palette.
        EXPECT_EQ(theme.getColorByName(u"semi-dark-red"_s), grafanaColorByName(u"semi-dark-red"_s, theme.isDark()));
    }
    // Without the theme the service's own values stand.
    EXPECT_EQ(grafanaColorByName(u"green"_s, true), u"#73BF69"_s);
    EXPECT_EQ(grafanaColorByName(u"green"_s, false), u"#56A64B"_s);
}

TEST(KorvoGrafanaThemeTest, HexColorIsUpperCaseWithoutAlpha)
{
    // The top byte 0x80 is the alpha and is dropped; the other three become AB, 0C and 0D, with
    // leading zeros kept.
    EXPECT_EQ(hexColor(ds::Rgba(0x80ab0c0d)), u"#AB0C0D"_s);
    EXPECT_EQ(hexColor(ds::Rgba::fromChannels(0, 0, 0)), u"#000000"_s);
}

TEST(KorvoGrafanaThemeTest, ClassicPaletteOfEachVariant)
{
    const auto dark = KorvoGrafanaTheme::forAppearance(AppearanceMode::dark);
    const auto light = KorvoGrafanaTheme::forAppearance(AppearanceMode::light);
    const QStringList &d = dark.classicPalette();
    const QStringList &l = light.classicPalette();
    ASSERT_EQ(d.size(), 64);
    ASSERT_EQ(l.size(), 64);
    EXPECT_EQ(d.mid(0, 3), (QStringList{u"#73BF69"_s, u"#F2CC0C"_s, u"#5794F2"_s}));
    EXPECT_EQ(l.mid(0, 3), (QStringList{u"#56A64B"_s, u"#E0B400"_s, u"#3274D9"_s}));
    // The variants differ in the first 18 entries only; from index 18 on both lists hold the same
    // colours.
    EXPECT_EQ(d[18], u"#447EBC"_s);
    EXPECT_EQ(l[18], u"#447EBC"_s);
    EXPECT_EQ(d.last(), u"#DEDAF7"_s);
    // Computed once per variant: the high-contrast theme shares the light list.
    EXPECT_EQ(&KorvoGrafanaTheme::forAppearance(AppearanceMode::highContrast).classicPalette(), &l);
    // The theme here is a new temporary object, so an equal address means that the list lives
    // outside the theme and is not rebuilt with it.
    EXPECT_EQ(&KorvoGrafanaTheme::forAppearance(AppearanceMode::dark).classicPalette(), &d);
}

TEST(KorvoGrafanaThemeTest, ResolvedNamesAreServedFromTheCache)
{
    // A brand colour is written afresh on every resolution, so a shared text
    // shows that the second call came from the cache.
    const QString first = KorvoGrafanaTheme::forAppearance(AppearanceMode::dark).getColorByName(u"green"_s);
    // The first string stays alive during this call, so its buffer cannot be freed and handed out
    // again; an equal address can then only mean shared text.
    const QString second = KorvoGrafanaTheme::forAppearance(AppearanceMode::dark).getColorByName(u"green"_s);
    EXPECT_EQ(first.constData(), second.constData());
    // The control: the same text made directly has a buffer of its own, so equal text alone does
    // not lead to equal addresses.
    EXPECT_NE(first.constData(), hexColor(ds::FernloPalette::dark().success).constData());

    // The dark set with the light variant keeps a map of its own.
    const auto dark = KorvoGrafanaTheme::forAppearance(AppearanceMode::dark);
    // Dark and system use the same colour set, so a cache keyed by the set alone would return
    // whichever shade was looked up first. Dark is asked again after system to show that the
    // second lookup did not replace its entry.
    const auto system = KorvoGrafanaTheme::forAppearance(AppearanceMode::system);
    EXPECT_EQ(dark.getColorByName(u"semi-dark-green"_s), u"#56A64B"_s);
    EXPECT_EQ(system.getColorByName(u"semi-dark-green"_s), u"#37872D"_s);
    EXPECT_EQ(dark.getColorByName(u"semi-dark-green"_s), u"#56A64B"_s);
    // And each colour set its own brand colours.
    EXPECT_EQ(KorvoGrafanaTheme::forAppearance(AppearanceMode::light).getColorByName(u"green"_s),
              hexColor(ds::FernloPalette::light().success));
}

TEST(KorvoGrafanaThemeTest, CssNamesAgreeWithQtsNamedColours)
{
    // Qt knows every CSS name in both grey spellings; the table keeps one.
    const QSet<QString> otherSpellings{u"darkgrey"_s, u"darkslategrey"_s, u"dimgrey"_s, u"grey"_s,
                                       u"lightgray"_s, u"lightslategrey"_s, u"slategrey"_s};
    // In lower case these names are answered by the palette before the CSS names, so the loop
    // passes over them. Qt does not list text, so that entry takes nothing off the count.
    const QSet<QString> paletteNames{u"red"_s,    u"orange"_s, u"yellow"_s,      u"green"_s,
                                     u"blue"_s,   u"purple"_s, u"transparent"_s, u"text"_s};
    // Names that really reach the comparison with Qt are counted, so one skipped by mistake or a
    // shorter list from Qt makes the test fail at the end.
    int checked = 0;
    for (const QString &name : QColor::colorNames()) {
        if (paletteNames.contains(name))
            continue;
        // Upper case shows that CSS names are found whatever their case.
        const QString upper = name.toUpper();
        if (otherSpellings.contains(name)) {
            // The spelling that the table lacks falls through and returns as it came, upper case
            // included. Mostly that is the one with grey, but for the light tone it is lightgray,
            // so lightgrey is the one that resolves.
            EXPECT_EQ(grafanaColorByName(upper, true), upper);
            continue;
        }
        EXPECT_EQ(grafanaColorByName(upper, true), QColor(name).name()) << qPrintable(name);
        ++checked;
    }
    // 141 names less the six the palette answers first, less rebeccapurple,
    // which Qt 6.4 does not know (checked in the table above).
    EXPECT_EQ(checked, 134);
}

} // namespace
} // namespace korvo
