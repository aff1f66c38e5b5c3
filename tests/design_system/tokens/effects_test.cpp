/*
 * Pins the effect tokens of the dark, light and high-contrast sets, then checks the operations on
 * them. forAppearance returns a reference to a shared set, copyWith makes a changed copy of one,
 * and a GlowSpec taken from a set is turned into box shadows. Parts such as glow, fill, border and
 * accent bar may be absent, and their absence is checked as part of a set's look.
 */
#include "design_system/tokens/fernloeffects.h"

#include <gtest/gtest.h>

using namespace korvo::ds;

namespace {

// Packs a colour as 0xAARRGGBB, so a comparison covers its opacity too: 0x1AB71C1C has alpha 0x1A,
// 26 of 255 or about 10%.
QRgb effectArgb(const QColor &c)
{
    return c.rgba();
}

TEST(FernloEffectsTest, DarkSet)
{
    const FernloEffects &e = FernloEffects::forAppearance(AppearanceMode::dark);
    // Fatal, because the next line dereferences the glow, which is undefined when there is none.
    ASSERT_TRUE(e.criticalEmphasis.glow);
    EXPECT_EQ(*e.criticalEmphasis.glow,
              (GlowSpec{QColor::fromRgba(0xFFD63528), 16, GlowTechnique::analyticRRect, 1.0}));
    EXPECT_EQ(effectArgb(*e.criticalEmphasis.fill), 0x1AB71C1Cu);
    EXPECT_EQ(*e.criticalEmphasis.border, (FernloBorderSide{2, QColor::fromRgba(0xFFD63528)}));
    EXPECT_FALSE(e.criticalEmphasis.accentBar);

    EXPECT_EQ(*e.lumoEmphasis.glow, (GlowSpec{QColor::fromRgba(0xFF00CFF4), 12, GlowTechnique::bakedSprite, 0.8}));
    EXPECT_FALSE(e.lumoEmphasis.fill);
    EXPECT_EQ(e.primaryButtonEmphasis.glow->intensity, 0.55);
    EXPECT_EQ(e.selectionEmphasis.glow->blurRadius, 6);
    EXPECT_EQ(effectArgb(*e.selectionEmphasis.fill), 0x1F14A5D8u);
    EXPECT_EQ(e.criticalTextGlow->technique, GlowTechnique::textShadow);
    EXPECT_EQ(*e.successGlow, (GlowSpec{QColor::fromRgba(0xFF22C55E), 8, GlowTechnique::bakedSprite, 0.6}));
    EXPECT_EQ(e.focusBorder, (FernloBorderSide{2, QColor::fromRgba(0xFF14A5D8)}));
    EXPECT_EQ(effectArgb(*e.topHighlight), 0x0FFFFFFFu);
    EXPECT_EQ(e.haloSpread, 2.5);
    EXPECT_EQ(e.ribbonInactiveOpacity, 0.55);
    EXPECT_EQ(e.intensity, 1.0);
    EXPECT_EQ(effectArgb(e.traceCore), 0xFFC6EFFCu);
    ASSERT_TRUE(e.ambientGradient);
    EXPECT_EQ(e.ambientGradient->radiusFactor, 1.1);
    // rgb() leaves the alpha out, so this compares only the hue; the opacity is checked on its own
    // below.
    EXPECT_EQ(e.ambientGradient->centreColor.rgb(), QColor::fromRgba(0xFF00CFF4).rgb());
    // QColor stores alpha in 16 bits, so 0.07 comes back as about 0.06999. The tolerance allows
    // for that, but not for 8-bit rounding, where 18 of 255 is 0.0706.
    EXPECT_NEAR(e.ambientGradient->centreColor.alphaF(), 0.07, 1e-4);
    EXPECT_EQ(e.ambientGradient->rimColor.alpha(), 0);
    EXPECT_FALSE(e.plainEmphasis());
}

TEST(FernloEffectsTest, LightAndHighContrastSets)
{
    const FernloEffects &light = FernloEffects::forAppearance(AppearanceMode::light);
    EXPECT_FALSE(light.criticalEmphasis.glow);
    EXPECT_EQ(effectArgb(*light.criticalEmphasis.fill), 0xFFFEF2F2u);
    EXPECT_EQ(*light.criticalEmphasis.border, (FernloBorderSide{3, QColor::fromRgba(0xFFDC2626)}));
    EXPECT_EQ(*light.criticalEmphasis.accentBar, (FernloBorderSide{8, QColor::fromRgba(0xFFB91C1C)}));
    EXPECT_TRUE(light.lumoEmphasis.isEmpty());
    EXPECT_TRUE(light.primaryButtonEmphasis.isEmpty());
    EXPECT_EQ(*light.selectionEmphasis.border, (FernloBorderSide{2, QColor::fromRgba(0xFF00719C)}));
    EXPECT_FALSE(light.criticalTextGlow || light.successGlow || light.topHighlight || light.ambientGradient);
    EXPECT_EQ(light.focusBorder, (FernloBorderSide{2, QColor::fromRgba(0xFF00719C)}));
    EXPECT_EQ(std::tuple(light.haloSpread, light.ribbonInactiveOpacity), std::tuple(0.0, 1.0));
    EXPECT_EQ(effectArgb(light.traceCore), 0xFF0E7490u);
    EXPECT_FALSE(light.plainEmphasis());

    const FernloEffects &hc = FernloEffects::forAppearance(AppearanceMode::highContrast);
    EXPECT_TRUE(hc.plainEmphasis()) << "only the high-contrast set is plain";
    EXPECT_EQ(*hc.criticalEmphasis.border, (FernloBorderSide{2, QColor::fromRgba(0xFF000000)}));
    EXPECT_EQ(*hc.criticalEmphasis.accentBar, (FernloBorderSide{6, QColor::fromRgba(0xFFC62828)}));
    EXPECT_TRUE(hc.lumoEmphasis.isEmpty());
    EXPECT_EQ(*hc.primaryButtonEmphasis.border, (FernloBorderSide{2, QColor::fromRgba(0xFF000000)}));
    EXPECT_FALSE(hc.primaryButtonEmphasis.glow);
    EXPECT_EQ(*hc.selectionEmphasis.accentBar, (FernloBorderSide{6, QColor::fromRgba(0xFF005A7C)}));
    EXPECT_EQ(hc.focusBorder, (FernloBorderSide{3, QColor::fromRgba(0xFF000000)}));
    EXPECT_EQ(effectArgb(hc.traceCore), 0xFF0A1E26u);
}

TEST(FernloEffectsTest, SetsAreSharedAndSystemTakesDark)
{
    // Addresses are compared, so an equal but separate set would fail.
    EXPECT_EQ(&FernloEffects::forAppearance(AppearanceMode::system),
              &FernloEffects::forAppearance(AppearanceMode::dark));
    EXPECT_EQ(&FernloEffects::forAppearance(AppearanceMode::light),
              &FernloEffects::forAppearance(AppearanceMode::light));
    EXPECT_NE(&FernloEffects::forAppearance(AppearanceMode::light),
              &FernloEffects::forAppearance(AppearanceMode::highContrast));
}

TEST(FernloEffectsTest, CopyWithChangesOnlyTheIntensity)
{
    const FernloEffects &dark = FernloEffects::forAppearance(AppearanceMode::dark);
    const FernloEffects soft = dark.copyWith(0.6);
    EXPECT_EQ(soft.intensity, 0.6);
    // Equality covers the whole set. The dark intensity is 1.0, so putting it back must give the
    // dark set again unless copyWith touched something else.
    EXPECT_EQ(soft.copyWith(1.0), dark);
}

TEST(GlowSpecTest, BoxShadowsReplaceTheAlpha)
{
    // A copy, so the test can derive other glows without touching the shared set.
    const GlowSpec glow = *FernloEffects::forAppearance(AppearanceMode::dark).criticalEmphasis.glow;
    const auto shadows = glow.toBoxShadows();
    ASSERT_EQ(shadows.size(), 2);
    EXPECT_EQ(shadows[0].color.rgb(), QColor::fromRgba(0xFFD63528).rgb());
    // The glow's intensity is 1.0, so the shadows show their base alphas, 0.45 and 0.25. The
    // second one spreads twice as far: 16 × 2 = 32.
    EXPECT_NEAR(shadows[0].color.alphaF(), 0.45, 1e-4);
    EXPECT_EQ(shadows[0].blurRadius, 16);
    EXPECT_NEAR(shadows[1].color.alphaF(), 0.25, 1e-4);
    EXPECT_EQ(shadows[1].blurRadius, 32);

    // Scaling lowers the intensity alone, which then multiplies each shadow's alpha: 0.45 × 0.6 =
    // 0.27 and 0.25 × 0.6 = 0.15.
    const GlowSpec scaled = glow.scaled(0.6);
    EXPECT_EQ(scaled.blurRadius, glow.blurRadius);
    EXPECT_EQ(scaled.technique, glow.technique);
    const auto soft = scaled.toBoxShadows();
    EXPECT_NEAR(soft[0].color.alphaF(), 0.27, 1e-4);
    EXPECT_NEAR(soft[1].color.alphaF(), 0.15, 1e-4);

    // A translucent glow colour does not lower the shadows further: alpha is set.
    GlowSpec translucent = glow;
    // 0x10 is 16 of 255, about 0.06. Multiplied in, it would leave the first shadow at about 0.03
    // instead of 0.45.
    translucent.color.setAlpha(0x10);
    EXPECT_NEAR(translucent.toBoxShadows()[0].color.alphaF(), 0.45, 1e-4);
}

} // namespace
