/*
 * Pins the colours, opacities and text styles that RecorderStyle::of gives for the dark, light and
 * high-contrast appearances. Values that differ by appearance stand in a table with one row each,
 * while those that are the same for all three are written in the loop. A last check builds a style
 * from a blend of two colour sets, which belongs to no single appearance.
 */
#include "rendering/recorder/recorderstyle.h"

#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlodataviz.h"
#include "design_system/tokens/fernlotypography.h"

#include <gtest/gtest.h>

namespace korvo {
namespace {

TEST(RecorderStyle, ReadsTheRolesOfEachAppearance)
{
    // Rows are filled by position, so a field added or moved here shifts the values in all rows.
    // Colours are written as alpha, red, green, blue.
    const struct {
        ds::AppearanceMode mode;
        double shadeOpacity;
        double gridOpacity;
        QRgb background, neutral, staleText, shade, info, neutralFill, grid, frame, axisLabel;
        // High contrast enlarges the text: 11 * 1.2 = 13.2.
        double tickSize;
    } cases[] = {
        {ds::AppearanceMode::dark, 0.35, 0.3, 0xFF04080B, 0xFF66707A, 0xFF8A97A2, 0xFF5E6C76, 0xFFC6EFFC, 0xFF232E36,
         0xFF252C33, 0xFF383F45, 0xFF9DAAB6, 11},
        {ds::AppearanceMode::light, 0.4, 0.35, 0xFFE8EDEB, 0xFF7E8890, 0xFF5B6664, 0xFF76817D, 0xFF0E7490, 0xFFE4E9E7,
         0xFFE2E8E6, 0xFFC9D2CF, 0xFF4E5B58, 11},
        {ds::AppearanceMode::highContrast, 0.25, 1.0, 0xFFFFFFFF, 0xFF575757, 0xFF333333, 0xFF575757, 0xFF0A1E26,
         0xFFE0E0E0, 0xFF000000, 0xFF000000, 0xFF000000, 11 * 1.2},
    };
    for (const auto &c : cases) {
        const RecorderStyle s = RecorderStyle::of(c.mode);
        // Adds the mode to failure messages, as the same checks run for each row.
        SCOPED_TRACE(int(c.mode));
        EXPECT_DOUBLE_EQ(s.shadeOpacity, c.shadeOpacity);
        EXPECT_DOUBLE_EQ(s.gridOpacity, c.gridOpacity);
        EXPECT_EQ(s.background.rgba(), c.background);
        EXPECT_EQ(s.neutral.rgba(), c.neutral);
        EXPECT_EQ(s.staleText.rgba(), c.staleText);
        EXPECT_EQ(s.shade.rgba(), c.shade);
        EXPECT_EQ(s.info.rgba(), c.info);
        EXPECT_EQ(s.neutralFill.rgba(), c.neutralFill);
        EXPECT_EQ(s.grid.rgba(), c.grid);
        EXPECT_EQ(s.frame.rgba(), c.frame);
        EXPECT_EQ(s.axisLabel.rgba(), c.axisLabel);
        EXPECT_EQ(s.warningFill.rgba(), 0xFFFFC53Du);
        EXPECT_EQ(s.highContrast, c.mode == ds::AppearanceMode::highContrast);
        // The tick labels: 11 px regular with tabular figures, in the secondary text colour.
        EXPECT_DOUBLE_EQ(s.tickLabel.style.fontSize, c.tickSize);
        EXPECT_EQ(s.tickLabel.style.fontWeight, 400);
        EXPECT_TRUE(s.tickLabel.style.fontFeatures.contains(u"tnum"));
        // Compared with the design system's set, so a changed token needs no edit here, unlike the
        // literals in the table.
        EXPECT_EQ(s.tickLabel.color, ds::FernloColors::forAppearance(c.mode).textSecondary);
        EXPECT_EQ(s.caption.color, ds::FernloColors::forAppearance(c.mode).textMuted);
        EXPECT_DOUBLE_EQ(s.caption.style.letterSpacing, 0.6);
        EXPECT_EQ(s.label.style.fontWeight, 500);
    }
    // A blend between two sets (a theme transition) reads as neither light nor high contrast.
    const ds::FernloColors blend = ds::FernloColors::dark().lerp(ds::FernloColors::light(), 0.5);
    // 0.35 is the shade opacity of the dark row; light would give 0.4 and high contrast 0.25.
    const RecorderStyle mid = RecorderStyle::of(blend, ds::FernloDataViz::forAppearance(ds::AppearanceMode::dark),
                                                ds::FernloTypography::scaled(1.0));
    EXPECT_DOUBLE_EQ(mid.shadeOpacity, 0.35);
    EXPECT_FALSE(mid.highContrast);
}

} // namespace
} // namespace korvo
