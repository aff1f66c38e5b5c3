/*
 * Tests how a status colour becomes a fill, a foreground and an optional border, and how pills,
 * tiles and stat cards build on that. resolve has three outcomes: a solid flood for the two red
 * tokens when asked, a faint tint otherwise, and a plain outlined surface in high contrast. The
 * stat card tests pass a resolved recipe on to statCardIsRed, so a change to flooding also changes
 * which cards count as red. The remaining tests cover spoken labels, the scaling of a word into a
 * box and the card padding, all with plain numbers.
 */
#include "design_system/components/rows/statusrecipe.h"

#include "design_system/color/legibility.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

const FernloEffects &effects(AppearanceMode m) { return FernloEffects::forAppearance(m); }

TEST(StatusRecipeTest, CriticalFloodsOnlyWhenAsked)
{
    for (auto mode : {AppearanceMode::dark, AppearanceMode::light}) {
        const auto &c = FernloColors::forAppearance(mode);
        for (const QColor &red : {c.critical, c.criticalDeep}) {
            const auto flooded = StatusRecipe::resolve(c, effects(mode), red, true);
            EXPECT_TRUE(flooded.flooded);
            EXPECT_EQ(flooded.fill, red);
            EXPECT_FALSE(flooded.border.has_value());
            // The text colour on a flood is picked for the given red from the light and dark
            // candidates, so it may differ between the two reds.
            EXPECT_EQ(flooded.foreground, readableForeground(red, c.onColor, c.onColorDark));
        }
        const auto calm = StatusRecipe::resolve(c, effects(mode), c.critical, false);
        EXPECT_FALSE(calm.flooded);
        // The tint keeps the RGB of the status colour and lowers only its alpha. The tolerance
        // covers the rounding of alpha to integer steps.
        EXPECT_NEAR(calm.fill.alphaF(), 0.12, 0.005);
        EXPECT_EQ(calm.fill.rgb(), c.critical.rgb());
        // The border is optional and is dereferenced below, so a missing one has to end the test
        // here.
        ASSERT_TRUE(calm.border.has_value());
        EXPECT_EQ(calm.border->width, 1);
        EXPECT_NEAR(calm.border->color.alphaF(), 0.25, 0.005);
    }
}

TEST(StatusRecipeTest, RedBandIsExactArgb)
{
    const auto &c = FernloColors::dark();
    QColor almost = c.critical;
    // One alpha step is invisible to the eye but enough to leave the red band, which shows that
    // the match covers alpha as well as RGB and has no tolerance.
    almost.setAlpha(c.critical.alpha() - 1);
    EXPECT_TRUE(isRedBandColor(c.critical, c));
    EXPECT_TRUE(isRedBandColor(c.criticalDeep, c));
    EXPECT_FALSE(isRedBandColor(almost, c));
    EXPECT_FALSE(StatusRecipe::resolve(c, effects(AppearanceMode::dark), almost, true).flooded);
    // A loud warning tints exactly like a calm one.
    EXPECT_EQ(StatusRecipe::resolve(c, effects(AppearanceMode::dark), c.warning, true),
              StatusRecipe::resolve(c, effects(AppearanceMode::dark), c.warning, false));
}

TEST(StatusRecipeTest, TintForegroundReadsOnTheGivenSurface)
{
    const auto &c = FernloColors::light();
    const auto onSurface = StatusRecipe::resolve(c, effects(AppearanceMode::light), c.warning, false);
    // The last argument names the surface under the tint. Leaving it out, as above, yields a
    // foreground that is checked against the normal surface.
    const auto onNested = StatusRecipe::resolve(c, effects(AppearanceMode::light), c.warning, false, c.surfaceNested);
    EXPECT_GE(contrastRatio(onSurface.foreground, c.surface), 4.4);
    // The foreground may be made lighter or darker to reach the contrast, but it keeps the hue of
    // the warning colour.
    EXPECT_EQ(onSurface.foreground.hue(), c.warning.hue());
    EXPECT_GE(contrastRatio(onNested.foreground, c.surfaceNested), 4.4);
}

TEST(StatusRecipeTest, PlainEmphasisOutlinesEverything)
{
    const auto &c = FernloColors::highContrast();
    const auto &e = effects(AppearanceMode::highContrast);
    for (const QColor &color : {c.critical, c.warning, c.success}) {
        for (bool flood : {true, false}) {
            // In high contrast neither the colour nor the flood flag changes the result, so status
            // has to be conveyed by something other than colour.
            const auto r = StatusRecipe::resolve(c, e, color, flood);
            EXPECT_EQ(r.fill, c.surface);
            EXPECT_EQ(r.foreground, c.textPrimary);
            EXPECT_EQ(r.border, (StatusRecipe::Border{2, c.textPrimary}));
            EXPECT_FALSE(r.flooded);
        }
    }
    // So a background stat card in critical is not red and does not flash.
    EXPECT_FALSE(statCardIsRed(StatColorMode::background, StatusRecipe::resolve(c, e, c.critical), false));
}

TEST(StatusRecipeTest, NeutralAndNoData)
{
    const auto &c = FernloColors::dark();
    const auto &el = FernloElevation::forAppearance(AppearanceMode::dark);
    const auto strong = StatusRecipe::neutral(c, el, true);
    EXPECT_EQ(strong.fill, c.statusFillStrong);
    EXPECT_EQ(strong.foreground, c.textPrimary);
    const auto soft = StatusRecipe::neutral(c, el, false);
    EXPECT_EQ(soft.fill, c.statusFill);
    EXPECT_EQ(soft.foreground, c.textSecondary);
    // The neutral border takes its width from the elevation tokens, whereas the no-data border
    // below has a fixed width of 1.
    EXPECT_EQ(soft.border, (StatusRecipe::Border{el.borderWidth, c.border}));
    const auto none = StatusRecipe::noData(c);
    EXPECT_EQ(none.fill, c.neutralFill);
    EXPECT_EQ(none.foreground, c.neutral);
    EXPECT_EQ(none.border, (StatusRecipe::Border{1, c.borderSubtle}));
}

TEST(StatusRecipeTest, RolePill)
{
    const auto &c = FernloColors::dark();
    const auto muted = rolePillRecipe(c, false, RoleEmphasis::primary, true, false);
    // The two calls also differ in the plain flag and the last flag, so muted wins over those as
    // well as over the emphasis.
    EXPECT_EQ(muted, rolePillRecipe(c, true, RoleEmphasis::secondary, true, true)); // emphasis ignored
    EXPECT_EQ(muted.foreground, c.textMuted);
    EXPECT_NEAR(muted.fill.alphaF(), 0.14, 0.005);
    // A muted pill still has a border object, but a fully transparent one. Code that asks only
    // whether a border exists would count it.
    EXPECT_EQ(muted.border->color.alpha(), 0);

    const auto &hc = FernloColors::highContrast();
    const auto plain = rolePillRecipe(hc, true, RoleEmphasis::primary, false, true);
    EXPECT_EQ(plain.fill, hc.surfaceNested);
    EXPECT_EQ(plain.border, (StatusRecipe::Border{2, hc.textPrimary}));
    EXPECT_EQ(plain.foreground, hc.textPrimary);

    struct Case { RoleEmphasis emphasis; QColor base; };
    for (const Case k : {Case{RoleEmphasis::primary, c.accent}, Case{RoleEmphasis::secondary, c.brand},
                         Case{RoleEmphasis::neutral, c.textSecondary}}) {
        const auto r = rolePillRecipe(c, false, k.emphasis, false, false);
        EXPECT_EQ(r.fill.rgb(), k.base.rgb());
        EXPECT_NEAR(r.fill.alphaF(), 0.12, 0.005);
        EXPECT_NEAR(r.border->color.alphaF(), 0.7, 0.005);
        EXPECT_EQ(r.border->width, 1);
    }
}

TEST(StatusTileTest, SpokenLabel)
{
    struct Case { QString value; bool stale, hasValue; QString label; };
    // Without a value the label says "no data" and leaves out the stale suffix, whatever the stale
    // flag says. Otherwise the value is spoken as given, without a change of case.
    const Case cases[] = {
        {u"Alarm"_s, false, true, u"Boiler: Alarm"_s},
        {u"alarm"_s, true, true, u"Boiler: alarm, stale data"_s},
        {u"—"_s, false, false, u"Boiler: no data"_s},
        {u"—"_s, true, false, u"Boiler: no data"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(statusTileLabel(u"Boiler"_s, c.value, c.stale, c.hasValue), c.label);
}

TEST(FittedWordTest, Thresholds)
{
    const double inf = std::numeric_limits<double>::infinity();
    const QSizeF word(240, 30);
    struct Case { QSizeF box; double scale; bool large; };
    // The scale is the smallest of 1, box width / 240 and box height / 30. The word counts as
    // large while the scale is at least 14 / 24, about 0.583: a width of 140 just reaches it,
    // 139.5 gives 0.58125 and does not.
    const Case cases[] = {
        {{inf, inf}, 1, true},
        {{480, 60}, 1, true},                     // never above 1
        {{120, 60}, 0.5, false},                  // below 14/24
        {{240 * 14.0 / 24, 60}, 14.0 / 24, true}, // exactly the small size
        {{240 * 14.0 / 24 - 0.5, 60}, (240 * 14.0 / 24 - 0.5) / 240, false},
        {{480, 15}, 0.5, false},                  // height bound
    };
    for (const auto &c : cases) {
        const auto choice = fitWord(word, c.box, 14, 24);
        EXPECT_DOUBLE_EQ(choice.scale, c.scale) << c.box.width();
        EXPECT_EQ(choice.large, c.large) << c.box.width();
    }
    // An empty word has no size to divide by, so it must take its own path and counts as large.
    EXPECT_TRUE(fitWord({0, 0}, {10, 10}, 14, 24).large); // nothing measured
    EXPECT_FALSE(fitWord(word, {120, 60}, 0, 0).large);    // defaults 14 / 24
}

TEST(StatCardTest, PaddingAndRed)
{
    // Padding is half of what the height leaves after 18 times the text scale, held between 0 and
    // 12: (30 - 18) / 2 = 6, a height of 200 would give 91 and is cut to 12, and 10 would give -4
    // and is raised to 0.
    EXPECT_EQ(statCardVerticalPadding(30, 1), 6);
    EXPECT_EQ(statCardVerticalPadding(std::numeric_limits<double>::infinity(), 1), 12);
    EXPECT_EQ(statCardVerticalPadding(200, 1), 12);
    EXPECT_EQ(statCardVerticalPadding(10, 1), 0);
    EXPECT_NEAR(statCardVerticalPadding(30, 1.2), (30 - 21.6) / 2, 1e-9);

    const auto &c = FernloColors::dark();
    const auto red = StatusRecipe::resolve(c, effects(AppearanceMode::dark), c.critical);
    EXPECT_TRUE(statCardIsRed(StatColorMode::background, red, false));
    // In value mode the recipe does not decide. The last argument does, as the next check shows
    // with the same recipe.
    EXPECT_FALSE(statCardIsRed(StatColorMode::value, red, false));
    EXPECT_TRUE(statCardIsRed(StatColorMode::value, red, true));
}

} // namespace
