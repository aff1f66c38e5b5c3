/*
 * Holds the design tokens to fixed values for the dark, light and high-contrast appearances.
 * Tables name a token and its expected value, and readProperty looks the token up through the Qt
 * meta-object, so renaming a property fails a test just as changing its value does. Other checks
 * read the C++ fields directly, compare addresses to show which appearances share a set, or undo
 * one difference on a copy to show that the rest is equal. A deliberate change of a token has to
 * be made here too.
 */
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlodataviz.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernloelevation.h"
#include "design_system/tokens/fernlomotion.h"
#include "design_system/tokens/fernlospacing.h"
#include "design_system/tokens/fernlotypography.h"

#include <gtest/gtest.h>

#include <QMetaProperty>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// Short names keep the tables narrow; the fourth mode, system, has no alias and is checked apart
// because it resolves to an existing set.
constexpr auto Dark = AppearanceMode::dark;
constexpr auto Light = AppearanceMode::light;
constexpr auto HC = AppearanceMode::highContrast;

// Reads a property by its name, as QML does, so the table also checks the names.
template<typename Gadget>
QVariant readProperty(const Gadget &gadget, const char *name)
{
    // The static meta-object is enough for the lookup, since a gadget has no virtual metaObject()
    // as a QObject does.
    const QMetaObject &mo = Gadget::staticMetaObject;
    const int index = mo.indexOfProperty(name);
    // An unknown name gives an invalid QVariant, which the callers see either through isValid() or
    // as a zero that matches no expected number.
    if (index < 0)
        return {};
    return mo.property(index).readOnGadget(&gadget);
}

// Gives 0xAARRGGBB. An invalid variant becomes a default QColor, whose rgba() is opaque black,
// 0xFF000000. That is also a real token value, such as border in high contrast, so check isValid()
// before comparing.
QRgb argb(const QVariant &v)
{
    return v.value<QColor>().rgba();
}

// One cell of the table: field is the property name as QML spells it, and expected has the alpha
// in its top byte.
struct ColorCase
{
    AppearanceMode mode;
    const char *field;
    QRgb expected;
};

TEST(FernloColorsTest, ValuesOfTheThreeSets)
{
    // A sample of tokens for each mode, not the full set. A missing optional colour reads as
    // 0x00000000 through its property, as highlight does in light, so this table cannot tell it
    // from a real transparent colour; the next test does that on the optionals.
    const ColorCase cases[] = {
        {Dark, "brand", 0xFF1F9352},          {Light, "brand", 0xFF1F9352},          {HC, "brand", 0xFF0A5C2E},
        {Dark, "accent", 0xFF14A5D8},         {Light, "accent", 0xFF00719C},         {HC, "accent", 0xFF005A7C},
        {Dark, "lumo", 0xFF00CFF4},           {Light, "lumoCore", 0xFF0E7490},       {HC, "lumoCore", 0xFF0A1E26},
        {Dark, "info", 0xFF5B9BFF},           {Light, "info", 0xFF2563EB},           {HC, "info", 0xFF1E40AF},
        {Dark, "successFill", 0xFF17834A},    {Light, "success", 0xFF0F7A37},        {HC, "successFill", 0xFF0A5C2E},
        {Dark, "warningText", 0xFFFFC53D},    {Light, "warningText", 0xFF6E4A00},    {HC, "warning", 0xFFFFC53D},
        {Dark, "criticalText", 0xFFFF7A70},   {Light, "critical", 0xFFDC2626},       {HC, "criticalDeep", 0xFF8E1A1A},
        {Dark, "backgroundDeep", 0xFF04080B}, {Light, "background", 0xFFF4F7F6},     {HC, "background", 0xFFFFFFFF},
        {Dark, "surfaceNested", 0xFF18232C},  {Light, "surfaceNested", 0xFFEDF2F0},  {HC, "surfaceRaised", 0xFFFFFFFF},
        {Dark, "border", 0x29FFFFFF},         {Light, "borderSubtle", 0xFFE2E8E6},   {HC, "border", 0xFF000000},
        {Dark, "highlight", 0x0FFFFFFF},      {Light, "highlight", 0x00000000},      {HC, "accentTint", 0x00000000},
        {Dark, "textPrimary", 0xFFECF2F6},    {Light, "textSecondary", 0xFF4E5B58},  {HC, "textMuted", 0xFF575757},
        {Dark, "criticalTint", 0x1AB71C1C},   {Light, "criticalTint", 0xFFFEF2F2},   {HC, "criticalTint", 0x00000000},
        {Dark, "accentTint", 0x1F14A5D8},     {Light, "accentTint", 0x1A00719C},     {HC, "stale", 0xFF575757},
        {Dark, "neutral", 0xFF8A97A2},        {Light, "neutralFill", 0xFFE4E9E7},    {HC, "neutralFillStrong", 0xFFE0E0E0},
        {Dark, "neutralInk", 0xFF5E6C76},     {Light, "statusFillStrong", 0xFFFFFFFF}, {HC, "statusFill", 0xFFFFFFFF},
        {Dark, "statusFill", 0xFF121A21},     {Light, "onColor", 0xFFFFFFFF},        {HC, "onColorDark", 0xFF000000},
    };
    for (const auto &c : cases) {
        const QVariant value = readProperty(FernloColors::forAppearance(c.mode), c.field);
        // A wrong name ends the test here, while a wrong colour lets the loop go on and report the
        // other cells as well.
        ASSERT_TRUE(value.isValid()) << c.field;
        EXPECT_EQ(argb(value), c.expected) << c.field << " in mode " << int(c.mode);
    }
}

TEST(FernloColorsTest, MissingColoursAndTheChoiceOfSet)
{
    EXPECT_TRUE(FernloColors::dark().highlight.has_value());
    EXPECT_FALSE(FernloColors::light().highlight.has_value());
    EXPECT_FALSE(FernloColors::highContrast().highlight.has_value());
    EXPECT_TRUE(FernloColors::light().accentTint.has_value());
    EXPECT_FALSE(FernloColors::highContrast().accentTint.has_value());
    // criticalTint is a real transparent colour in high contrast, not "none".
    EXPECT_EQ(FernloColors::highContrast().criticalTint.rgba(), 0x00000000u);

    // Equal addresses show that the same shared set is handed out and not an equal copy; system
    // falls back to dark.
    EXPECT_EQ(&FernloColors::forAppearance(AppearanceMode::system), &FernloColors::dark());
    EXPECT_EQ(&FernloColors::forAppearance(Dark), &FernloColors::dark());
    EXPECT_EQ(&FernloColors::forAppearance(Light), &FernloColors::light());
    EXPECT_EQ(&FernloColors::forAppearance(HC), &FernloColors::highContrast());
    // propertyCount() includes inherited properties and propertyOffset() is where the class's own
    // begin, so the difference counts its own. Adding a colour means raising this number.
    EXPECT_EQ(FernloColors::staticMetaObject.propertyCount() - FernloColors::staticMetaObject.propertyOffset(),
              34 + 2); // 34 colours plus the two has* flags
}

TEST(FernloSpacingTest, OneSetWithALargerTargetInHighContrast)
{
    const FernloSpacing &s = FernloSpacing::forAppearance(Dark);
    const std::pair<const char *, double> cases[] = {
        {"unit", 4},           {"panelPadding", 12},       {"gap", 8},              {"blockGap", 24},
        {"cardPaddingWide", 20}, {"gutterCompact", 16},    {"gutterMedium", 24},    {"gutterLarge", 32},
        {"listMaxWidth", 1600}, {"overviewMaxWidth", 2400}, {"titleBarHeight", 36}, {"gridGap", 4},
        {"titleBarCompactHeight", 20}, {"minTarget", 44},  {"largeTarget", 48},     {"navPaneWidth", 280},
        {"detailMinWidth", 560}, {"detailMaxWidth", 960},  {"readableMaxWidth", 720}, {"identitySize", 48},
    };
    // No expected value is 0, so a misspelt name, which reads as 0, fails as well.
    for (const auto &[field, expected] : cases)
        EXPECT_EQ(readProperty(s, field).toDouble(), expected) << field;

    EXPECT_EQ(&FernloSpacing::forAppearance(Light), &FernloSpacing::forAppearance(AppearanceMode::system));
    // A copy, so that minTarget can be set back to 44 below without touching the shared set. If
    // the copy then equals the dark set, no other compared field differs, including those the
    // table leaves out.
    FernloSpacing hc = FernloSpacing::forAppearance(HC);
    EXPECT_EQ(hc.minTarget, 48);
    hc.minTarget = 44;
    EXPECT_EQ(hc, s) << "high contrast differs only in minTarget";
}

TEST(FernloTypographyTest, StylesAtScale)
{
    const FernloTypography t1 = FernloTypography::scaled(1.0);
    const FernloTypography t12 = FernloTypography::scaled(1.2);
    struct Case
    {
        const char *style;
        double base;
        int weight;
    };
    const Case cases[] = {
        {"heroFigure", 44, 500}, {"figureLarge", 28, 600}, {"figureXLarge", 48, 600}, {"figure", 24, 600},
        {"figureMedium", 20, 600}, {"figureSmall", 16, 600}, {"title", 16, 600},     {"body", 15, 400},
        {"bodyFigure", 15, 600}, {"bodySmall", 14, 400},   {"label", 14, 500},        {"labelStrong", 14, 700},
        {"labelSmall", 13, 600}, {"overline", 13, 600},    {"meta", 13, 500},         {"caption", 12, 500},
        {"mono", 12, 500},       {"micro", 11, 400},       {"microStrong", 11, 600},
    };
    for (const auto &c : cases) {
        // The whole style is one property, so it is unpacked as a FernloTextStyle before its
        // members can be compared.
        const auto style = readProperty(t1, c.style).value<FernloTextStyle>();
        EXPECT_DOUBLE_EQ(style.fontSize, c.base) << c.style;
        EXPECT_EQ(style.fontWeight, c.weight) << c.style;
        // The style carries the package path as its family, while font() further down yields the
        // plain family name Inter.
        EXPECT_EQ(style.fontFamily, u"packages/korvo_design_system/Inter"_s) << c.style;
        // The size grows in proportion to the scale with no rounding: heroFigure is 44 * 1.2 =
        // 52.8 and micro 11 * 1.2 = 13.2.
        EXPECT_DOUBLE_EQ(readProperty(t12, c.style).value<FernloTextStyle>().fontSize, c.base * 1.2) << c.style;
    }
    EXPECT_DOUBLE_EQ(t12.scale, 1.2);
    EXPECT_DOUBLE_EQ(t12.heroFigure.fontSize, 52.8);
    EXPECT_DOUBLE_EQ(t12.micro.fontSize, 13.2);

    EXPECT_EQ(t1.mono.fontFeatures, (QStringList{u"tnum"_s, u"zero"_s, u"cv05"_s}));
    EXPECT_EQ(t1.meta.fontFeatures, QStringList{u"tnum"_s});
    EXPECT_TRUE(t1.title.fontFeatures.isEmpty());
    EXPECT_EQ(t1.heroFigure.opticalSize, 32);
    EXPECT_DOUBLE_EQ(t1.overline.letterSpacing, 0.8);
    EXPECT_DOUBLE_EQ(t1.caption.letterSpacing, 0.6);
    EXPECT_EQ(t1.body.letterSpacing, 0);

    const QFont body = t12.body.font();
    // 15 * 1.2 is a whole 18, which matters because QFont holds its pixel size as an integer.
    EXPECT_EQ(body.pixelSize(), 18);
    EXPECT_EQ(body.weight(), QFont::Normal);
    EXPECT_EQ(body.family(), u"Inter"_s);
}

TEST(FernloTypographyTest, WallMountHeroEnlargesOnlyTheOverline)
{
    const FernloTypography hc = FernloTypography::scaled(1.2);
    const FernloTypography hero = hc.wallMountHero();
    // The hero overline starts from 18 instead of 13 and still follows the scale: 18 * 1.2 = 21.6.
    EXPECT_DOUBLE_EQ(hero.overline.fontSize, 21.6);
    EXPECT_DOUBLE_EQ(FernloTypography::scaled(1.0).wallMountHero().overline.fontSize, 18);
    EXPECT_EQ(hero.overline.letterSpacing, hc.overline.letterSpacing);
    // Putting the old overline back must restore equality with the original set, which shows that
    // wallMountHero changed no other compared style.
    EXPECT_EQ(hero.copyWith(hc.overline), hc);
}

TEST(FernloElevationTest, ValuesOfTheThreeSets)
{
    struct Case
    {
        AppearanceMode mode;
        double cardElevation, borderWidth, accentBarWidth;
        QRgb borderColor;
    };
    const Case cases[] = {
        {Dark, 0, 1, 3, 0x29FFFFFF},
        {Light, 2, 1, 3, 0xFFC9D2CF},
        {HC, 0, 2, 6, 0xFF000000},
    };
    for (const auto &c : cases) {
        const FernloElevation &e = FernloElevation::forAppearance(c.mode);
        // Exact comparison is fine for these doubles, as the expected values are small whole
        // numbers.
        EXPECT_EQ(e.cardElevation, c.cardElevation);
        EXPECT_EQ(e.borderWidth, c.borderWidth);
        EXPECT_EQ(e.accentBarWidth, c.accentBarWidth);
        EXPECT_EQ(e.borderColor.rgba(), c.borderColor);
        // The border colour is held by two token classes, so a change in one has to be made in the
        // other.
        EXPECT_EQ(e.borderColor, FernloColors::forAppearance(c.mode).border);
        // The radii are the same in the three sets and therefore stand outside the table.
        EXPECT_EQ(std::tuple(e.panelRadius, e.cardRadius, e.nestedRadius, e.buttonRadius, e.pillRadius,
                             e.dialogRadius, e.heroRadius),
                  std::tuple(8, 16, 10, 10, 8, 24, 20));
    }
    EXPECT_EQ(&FernloElevation::forAppearance(AppearanceMode::system), &FernloElevation::forAppearance(Dark));
}

TEST(FernloMotionTest, Durations)
{
    const FernloMotion &m = FernloMotion::standard();
    const std::pair<const char *, int> cases[] = {
        {"quick", 200}, {"breath", 2000}, {"settle", 400},   {"sweep", 1000}, {"beat", 2000},
        {"valueChange", 250}, {"flash", 100}, {"stateChange", 300}, {"resort", 400}, {"enter", 300},
        {"select", 150}, {"fade", 200},   {"dialog", 250},   {"ambientBudget", 2},
    };
    // As with spacing, no expected value is 0, so an unknown name cannot pass.
    for (const auto &[field, expected] : cases)
        EXPECT_EQ(readProperty(m, field).toInt(), expected) << field;
    EXPECT_EQ(m.curve.type(), QEasingCurve::OutCubic);
}

TEST(FernloDataVizTest, ValuesOfTheThreeSets)
{
    struct Case
    {
        AppearanceMode mode;
        QRgb track;
        double inactive;
        QRgb marker, grid, frame;
    };
    // In high contrast the inactive bands are fully opaque and marker, grid and frame are black.
    // The dark lines are opaque greys here, unlike the translucent dark border 0x29FFFFFF.
    const Case cases[] = {
        {Dark, 0xFF617381, 0.3, 0xFF9DAAB6, 0xFF252C33, 0xFF383F45},
        {Light, 0xFF8A8A8A, 0.35, 0xFF4E5B58, 0xFFE2E8E6, 0xFFC9D2CF},
        {HC, 0xFF5C5C5C, 1.0, 0xFF000000, 0xFF000000, 0xFF000000},
    };
    for (const auto &c : cases) {
        const FernloDataViz &d = FernloDataViz::forAppearance(c.mode);
        EXPECT_EQ(d.track.rgba(), c.track);
        EXPECT_DOUBLE_EQ(d.inactiveBandOpacity, c.inactive);
        EXPECT_EQ(d.marker.rgba(), c.marker);
        EXPECT_EQ(d.gridLine.rgba(), c.grid);
        EXPECT_EQ(d.frameLine.rgba(), c.frame);
    }
}

} // namespace
