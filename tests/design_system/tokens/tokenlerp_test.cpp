/*
 * Pins down the blend between two token sets, which runs from the set lerp is called on towards
 * its argument. Motion and effects hand back one of the two operands, while colours, spacing,
 * elevation, data-viz and typography give a set with values in between. The expected numbers
 * follow from the values of the standard sets, so changing a token there can change the results
 * here.
 */
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlodataviz.h"
#include "design_system/tokens/fernloeffects.h"
#include "design_system/tokens/fernloelevation.h"
#include "design_system/tokens/fernlomotion.h"
#include "design_system/tokens/fernlospacing.h"
#include "design_system/tokens/fernlotypography.h"

#include <gtest/gtest.h>

using namespace korvo::ds;

namespace {

TEST(TokenLerpTest, MotionAndEffectsSwitchAtOneHalf)
{
    const FernloMotion &motion = FernloMotion::standard();
    FernloMotion other = motion;
    other.quick = 999;
    // Addresses are compared because the result refers to one of the operands, so it is valid only
    // as long as that operand lives; exactly 0.5 already belongs to the argument.
    EXPECT_EQ(&motion.lerp(other, 0.49), &motion);
    EXPECT_EQ(&motion.lerp(other, 0.5), &other);

    const FernloEffects &dark = FernloEffects::forAppearance(AppearanceMode::dark);
    const FernloEffects &hc = FernloEffects::forAppearance(AppearanceMode::highContrast);
    EXPECT_EQ(&dark.lerp(hc, 0.0), &dark);
    EXPECT_EQ(&dark.lerp(hc, 0.49), &dark);
    EXPECT_EQ(&dark.lerp(hc, 0.5), &hc);
    EXPECT_EQ(&dark.lerp(hc, 1.0), &hc);
}

TEST(TokenLerpTest, ColoursBlendPerChannelAndMissingOnesFade)
{
    // Halves round up: the red of brand is (0x1F + 0x0A) / 2 = 20.5, which gives 21 or 0x15.
    const FernloColors mid = FernloColors::light().lerp(FernloColors::highContrast(), 0.5);
    // accentTint exists only on the light side: it keeps its colour at half alpha.
    ASSERT_TRUE(mid.accentTint);
    // Alpha 0x1A is 26, so half of it is 13 or 0x0D; the RGB part stays 00719C instead of
    // darkening.
    EXPECT_EQ(mid.accentTint->rgba(), 0x0D00719Cu);
    EXPECT_FALSE(mid.highlight) << "none on both sides stays none";
    // 0xFF1F9352 -> 0xFF0A5C2E: each channel half way.
    EXPECT_EQ(mid.brand.rgba(), qRgba(0x15, 0x78, 0x40, 0xFF));
    // 0xFFFEF2F2 -> 0x00000000 is a real colour on both sides.
    EXPECT_EQ(mid.criticalTint.rgba(), qRgba(0x7F, 0x79, 0x79, 0x80));

    const FernloColors &dark = FernloColors::dark();
    EXPECT_EQ(dark.lerp(FernloColors::light(), 0.0), dark);
    EXPECT_EQ(dark.lerp(FernloColors::light(), 1.0).surface, FernloColors::light().surface);
    // highlight fades out towards the light side.
    EXPECT_EQ(dark.lerp(FernloColors::light(), 0.5).highlight->rgba(), 0x08FFFFFFu);
}

TEST(TokenLerpTest, NumbersBlendLinearly)
{
    const FernloSpacing s = FernloSpacing::standard().lerp(FernloSpacing::highContrast(), 0.5);
    EXPECT_EQ(s.minTarget, 46);
    EXPECT_EQ(s.unit, 4);

    const FernloElevation e = FernloElevation::forAppearance(AppearanceMode::light)
                                  .lerp(FernloElevation::forAppearance(AppearanceMode::highContrast), 0.25);
    // A quarter of the way from light to high contrast: 2 + (0 - 2) * 0.25 = 1.5.
    EXPECT_DOUBLE_EQ(e.cardElevation, 1.5);
    EXPECT_DOUBLE_EQ(e.borderWidth, 1.25);
    EXPECT_DOUBLE_EQ(e.accentBarWidth, 3.75);

    const FernloDataViz d = FernloDataViz::forAppearance(AppearanceMode::dark)
                                .lerp(FernloDataViz::forAppearance(AppearanceMode::highContrast), 0.5);
    EXPECT_DOUBLE_EQ(d.inactiveBandOpacity, 0.65);
    EXPECT_EQ(d.marker.rgba(), qRgba(0x4F, 0x55, 0x5B, 0xFF));
}

TEST(TokenLerpTest, TypeScaleBlendsSizesAndSwitchesFeatures)
{
    const FernloTypography a = FernloTypography::scaled(1.0);
    FernloTypography b = FernloTypography::scaled(1.2);
    b.body.fontFeatures = {QStringLiteral("tnum")};
    b.body.fontWeight = 700;

    const FernloTypography before = a.lerp(b, 0.49);
    EXPECT_TRUE(before.body.fontFeatures.isEmpty());
    const FernloTypography half = a.lerp(b, 0.5);
    EXPECT_DOUBLE_EQ(half.scale, 1.1);
    EXPECT_DOUBLE_EQ(half.body.fontSize, 16.5);
    EXPECT_EQ(half.body.fontFeatures, b.body.fontFeatures);
    // 400 to 700 at one half is 550, which lands on 600.
    EXPECT_EQ(half.body.fontWeight, 600) << "weights move on the 100-grid";
    // The spacing is 0.8 at scale 1.0 as well, so it does not grow with the font size.
    EXPECT_DOUBLE_EQ(half.overline.letterSpacing, 0.8);
}

} // namespace
