// The measures of a settings section's icon tile, by size.
#include "routing/ui/settingsicontilemeasures.h"

#include <gtest/gtest.h>

using namespace korvo;

TEST(SettingsIconTile, SideGlyphAndCornerBySize)
{
    const auto tile = [](SettingsIconTileSize size) {
        const SettingsIconTileMetrics m = settingsIconTileMetrics(size);
        return std::tuple(m.side, m.glyph, m.pillRadius);
    };
    EXPECT_EQ(tile(SettingsIconTileSize::row), std::tuple(28.0, 16.0, true));
    EXPECT_EQ(tile(SettingsIconTileSize::header), std::tuple(44.0, 22.0, false));
    EXPECT_EQ(tile(SettingsIconTileSize::headerCompact), std::tuple(40.0, 20.0, false));

    // The QML face follows SettingsIconTile's Size enum; an unknown size is a row.
    SettingsIconTileMeasures measures;
    EXPECT_EQ(measures.side(), 28);
    measures.setSize(1);
    EXPECT_EQ(measures.side(), 44);
    measures.setSize(2);
    EXPECT_EQ(measures.glyph(), 20);
    EXPECT_FALSE(measures.pillRadius());
    measures.setSize(7);
    EXPECT_EQ(measures.side(), 28);
}
