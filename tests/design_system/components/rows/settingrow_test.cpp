/*
 * Exercises the decisions behind a setting row as plain function calls, without building a row on
 * screen. One group decides whether the value fits beside the title, first from given widths and
 * then from widths measured with real fonts. The rest looks up traits by row kind, picks the texts
 * for accessibility, and derives colours for selection, switches and card borders from the
 * appearance. The colour tests compare against theme tokens instead of literal colours, so a
 * palette change does not break them.
 */
#include "design_system/components/rows/settingrowlayout.h"
#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/tokens/fernlospacing.h"
#include "design_system/tokens/fernlotypography.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

class SettingRowTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the fonts are registered before any text is
    // measured.
    static void SetUpTestSuite() { registerDesignSystemFonts(); }
};

TEST_F(SettingRowTest, ValueFitsInlineAtTheEdge)
{
    struct Case { double title, value, available; bool fits; };
    // The value fits when title + gap + value + 1 is at most the available width. With 100, 12 and
    // 40 the need is 153, so 152 fails. Empty texts still need the gap and the extra pixel, hence
    // 13.
    const Case cases[] = {
        {100, 40, 100 + 12 + 40 + 1, true},      // exactly the need
        {100, 40, 100 + 12 + 40, false},         // one pixel less
        {100, 40, 400, true},
        {100, 40, std::numeric_limits<double>::infinity(), true},
        {0, 0, 13, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(valueFitsInline(c.title, c.value, 12, c.available), c.fits) << c.available;
}

TEST_F(SettingRowTest, MeasuredDecisionUsesEachStyleOnOneLine)
{
    const auto type = FernloTypography::scaled(1.0);
    const TextEnvironment env{QFont(u"Inter"_s), false};
    const QString title = u"Notification sound"_s;
    const QString value = u"Chime"_s;
    // Title and value are measured with different fonts, as the tested function must do; using one
    // style for both would shift the threshold and fail one of the two edge checks below.
    auto t = paintedTextPainter(env, type.body.font(), title, 1);
    t->layout();
    auto v = paintedTextPainter(env, type.label.font(), value, 1);
    v->layout();
    // This is the same sum as in the plain-number test, built from measured widths, so the exact
    // need passes and one pixel less does not.
    const double need = t->width() + 12 + v->width() + 1;
    EXPECT_TRUE(settingRowValueFitsInline(env, type.body.font(), title, type.label.font(), value, 12, need));
    EXPECT_FALSE(settingRowValueFitsInline(env, type.body.font(), title, type.label.font(), value, 12, need - 1));
    // Leaving out the width counts as having enough room.
    EXPECT_TRUE(settingRowValueFitsInline(env, type.body.font(), title, type.label.font(), value, 12));
}

TEST_F(SettingRowTest, KindTraits)
{
    struct Case { KorvoRowKind kind; std::optional<Icon> glyph; double units, padding; bool link; };
    const Case cases[] = {
        {KorvoRowKind::navigate, Icon::ChevronRight, 5, 0, false},
        {KorvoRowKind::action, Icon::ChevronRight, 5, 0, false},
        {KorvoRowKind::external, Icon::ExternalLink, 4.5, 0, true},
        {KorvoRowKind::select, std::nullopt, 0, 2, false},
        {KorvoRowKind::readOnly, std::nullopt, 0, 0, false},
    };
    for (const auto &c : cases) {
        const auto t = rowKindTraits(c.kind);
        // The kind is streamed as a number so that a failure names the table row it came from.
        EXPECT_EQ(t.glyph, c.glyph) << int(c.kind);
        EXPECT_EQ(t.glyphUnits, c.units) << int(c.kind);
        EXPECT_EQ(t.horizontalPaddingUnits, c.padding) << int(c.kind);
        EXPECT_EQ(t.link, c.link) << int(c.kind);
    }
}

TEST_F(SettingRowTest, SemanticsPreferLabelAndValue)
{
    EXPECT_EQ(settingRowSemantics(u"Title"_s, u"Sub"_s, u"Val"_s, {}).label, u"Title"_s);
    EXPECT_EQ(settingRowSemantics(u"Title"_s, u"Sub"_s, u"Val"_s, u"Spoken"_s).label, u"Spoken"_s);
    EXPECT_EQ(settingRowSemantics(u"Title"_s, u"Sub"_s, u"Val"_s, {}).value, u"Val"_s);
    // Without a value the subtitle is spoken in its place; the label is not affected by that
    // fallback.
    EXPECT_EQ(settingRowSemantics(u"Title"_s, u"Sub"_s, {}, {}).value, u"Sub"_s);
}

TEST_F(SettingRowTest, SelectionChromeByAppearance)
{
    for (auto mode : {AppearanceMode::dark, AppearanceMode::light}) {
        const auto &colors = FernloColors::forAppearance(mode);
        const auto spec = selectionChrome(colors, FernloEffects::forAppearance(mode),
                                          FernloElevation::forAppearance(mode));
        // Stops the test here if the tint is missing, because the next check dereferences it.
        ASSERT_TRUE(spec.tint.has_value());
        EXPECT_EQ(*spec.tint, colors.accentTint.value_or(QColor()));
        EXPECT_EQ(spec.barWidth, 3);
        EXPECT_EQ(spec.barColor, colors.accent);
    }
    const auto hc = AppearanceMode::highContrast;
    const auto spec = selectionChrome(FernloColors::forAppearance(hc), FernloEffects::forAppearance(hc),
                                      FernloElevation::forAppearance(hc));
    // High contrast drops the tint and doubles the bar from 3 to 6, so the bar alone marks the
    // selection.
    EXPECT_FALSE(spec.tint.has_value());
    EXPECT_EQ(spec.barWidth, 6);
}

TEST_F(SettingRowTest, SwitchColorsTable)
{
    const auto &c = FernloColors::dark();
    const auto &e = FernloElevation::forAppearance(AppearanceMode::dark);
    auto on = switchColors(c, e, false, false, true);
    EXPECT_EQ(on.trackFill, c.accent);
    EXPECT_EQ(on.trackBorder, c.accent);
    EXPECT_EQ(on.thumbFill, c.onColor);
    auto off = switchColors(c, e, false, false, false);
    EXPECT_EQ(off.trackFill, c.surfaceNested);
    EXPECT_EQ(off.trackBorder, c.textMuted);
    EXPECT_EQ(off.thumbFill, c.textSecondary);
    // The fourth argument says that the switch sits on a nested surface. Its off track would
    // otherwise have the colour of that surface, so it moves on to the raised one.
    EXPECT_EQ(switchColors(c, e, false, true, false).trackFill, c.surfaceRaised); // nested steps up

    const auto &hc = FernloColors::highContrast();
    const auto &he = FernloElevation::forAppearance(AppearanceMode::highContrast);
    auto plainOn = switchColors(hc, he, true, false, true);
    EXPECT_EQ(plainOn.trackFill, hc.surface);
    EXPECT_EQ(plainOn.trackBorderWidth, 2);
    EXPECT_EQ(plainOn.thumbFill, hc.textPrimary);
    EXPECT_FALSE(plainOn.thumbOutline.has_value());
    auto plainOff = switchColors(hc, he, true, true, false);
    EXPECT_EQ(plainOff.trackFill, hc.surfaceNested);
    // Here the thumb has the same fill as the track, so the outline checked next is what sets it
    // apart.
    EXPECT_EQ(plainOff.thumbFill, hc.surfaceNested);
    EXPECT_EQ(plainOff.thumbOutline, hc.textPrimary);
}

TEST_F(SettingRowTest, ListCardBorderPressedWins)
{
    const auto &c = FernloColors::dark();
    EXPECT_EQ(listCardBorderColor(c, false, false), c.border);
    // Alpha is compared with a tolerance because QColor stores channels as integers, so 0.4 does
    // not come back exactly.
    EXPECT_NEAR(listCardBorderColor(c, true, false).alphaF(), 0.4, 0.01);
    EXPECT_NEAR(listCardBorderColor(c, true, true).alphaF(), 0.7, 0.01);
    EXPECT_NEAR(listCardBorderColor(c, false, true).alphaF(), 0.7, 0.01);
    // rgb() leaves alpha out, so this compares the accent colour itself while the checks above
    // cover its opacity.
    EXPECT_EQ(listCardBorderColor(c, true, true).rgb(), c.accent.rgb());
}

} // namespace
