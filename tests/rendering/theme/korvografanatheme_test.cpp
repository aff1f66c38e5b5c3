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
    const auto dark = KorvoGrafanaTheme::forAppearance(AppearanceMode::dark);
    const auto light = KorvoGrafanaTheme::forAppearance(AppearanceMode::light);
    const auto contrast = KorvoGrafanaTheme::forAppearance(AppearanceMode::highContrast);
    const auto system = KorvoGrafanaTheme::forAppearance(AppearanceMode::system);
    EXPECT_EQ(&dark.colors(), &ds::FernloColors::dark());
    EXPECT_TRUE(dark.isDark());
    EXPECT_EQ(&light.colors(), &ds::FernloColors::light());
    EXPECT_FALSE(light.isDark());
    EXPECT_EQ(&contrast.colors(), &ds::FernloColors::highContrast());
    EXPECT_FALSE(contrast.isDark());
    EXPECT_EQ(&system.colors(), &ds::FernloColors::dark());
    EXPECT_FALSE(system.isDark());

    EXPECT_EQ(dark, KorvoGrafanaTheme::forAppearance(AppearanceMode::dark));
    EXPECT_FALSE(dark == system);
    EXPECT_FALSE(light == contrast);
}

TEST(KorvoGrafanaThemeTest, ResolvesPaletteCssNamesAndLiterals)
{
    const std::optional<QString> none;
    const struct {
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
        EXPECT_EQ(grafanaColorByName(c.name, true), QLatin1String(c.dark)) << qPrintable(label);
        EXPECT_EQ(grafanaColorByName(c.name, false), QLatin1String(c.light)) << qPrintable(label);
    }
}

TEST(KorvoGrafanaThemeTest, MainHuesTakeTheBrandColours)
{
    EXPECT_EQ(KorvoGrafanaTheme::forAppearance(AppearanceMode::dark).getColorByName(u"green"_s), u"#22C55E"_s);
    for (const auto mode : {AppearanceMode::dark, AppearanceMode::light, AppearanceMode::highContrast}) {
        const auto theme = KorvoGrafanaTheme::forAppearance(mode);
        const ds::FernloColors &colors = theme.colors();
        EXPECT_EQ(theme.getColorByName(u"green"_s), hexColor(colors.success));
        EXPECT_NE(theme.getColorByName(u"green"_s), u"#73BF69"_s);
        EXPECT_EQ(theme.getColorByName(u"red"_s), hexColor(colors.critical));
        EXPECT_EQ(theme.getColorByName(u"dark-red"_s), hexColor(colors.criticalDeep));
        EXPECT_EQ(theme.getColorByName(u"blue"_s), hexColor(colors.accent));
        EXPECT_EQ(theme.getColorByName(u"yellow"_s), hexColor(colors.warning));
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
    EXPECT_EQ(hexColor(QColor::fromRgba(0x80ab0c0d)), u"#AB0C0D"_s);
    EXPECT_EQ(hexColor(QColor(0, 0, 0)), u"#000000"_s);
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
    EXPECT_EQ(d[18], u"#447EBC"_s);
    EXPECT_EQ(l[18], u"#447EBC"_s);
    EXPECT_EQ(d.last(), u"#DEDAF7"_s);
    // Computed once per variant: the high-contrast theme shares the light list.
    EXPECT_EQ(&KorvoGrafanaTheme::forAppearance(AppearanceMode::highContrast).classicPalette(), &l);
    EXPECT_EQ(&KorvoGrafanaTheme::forAppearance(AppearanceMode::dark).classicPalette(), &d);
}

TEST(KorvoGrafanaThemeTest, ResolvedNamesAreServedFromTheCache)
{
    // A brand colour is written afresh on every resolution, so a shared text
    // shows that the second call came from the cache.
    const QString first = KorvoGrafanaTheme::forAppearance(AppearanceMode::dark).getColorByName(u"green"_s);
    const QString second = KorvoGrafanaTheme::forAppearance(AppearanceMode::dark).getColorByName(u"green"_s);
    EXPECT_EQ(first.constData(), second.constData());
    EXPECT_NE(first.constData(), hexColor(ds::FernloColors::dark().success).constData());

    // The dark set with the light variant keeps a map of its own.
    const auto dark = KorvoGrafanaTheme::forAppearance(AppearanceMode::dark);
    const auto system = KorvoGrafanaTheme::forAppearance(AppearanceMode::system);
    EXPECT_EQ(dark.getColorByName(u"semi-dark-green"_s), u"#56A64B"_s);
    EXPECT_EQ(system.getColorByName(u"semi-dark-green"_s), u"#37872D"_s);
    EXPECT_EQ(dark.getColorByName(u"semi-dark-green"_s), u"#56A64B"_s);
    // And each colour set its own brand colours.
    EXPECT_EQ(KorvoGrafanaTheme::forAppearance(AppearanceMode::light).getColorByName(u"green"_s),
              hexColor(ds::FernloColors::light().success));
}

TEST(KorvoGrafanaThemeTest, CssNamesAgreeWithQtsNamedColours)
{
    // Qt knows every CSS name in both grey spellings; the table keeps one.
    const QSet<QString> otherSpellings{u"darkgrey"_s, u"darkslategrey"_s, u"dimgrey"_s, u"grey"_s,
                                       u"lightgray"_s, u"lightslategrey"_s, u"slategrey"_s};
    const QSet<QString> paletteNames{u"red"_s,    u"orange"_s, u"yellow"_s,      u"green"_s,
                                     u"blue"_s,   u"purple"_s, u"transparent"_s, u"text"_s};
    int checked = 0;
    for (const QString &name : QColor::colorNames()) {
        if (paletteNames.contains(name))
            continue;
        const QString upper = name.toUpper();
        if (otherSpellings.contains(name)) {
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
