/*
 * Checks what a navigation badge says and how it is coloured. A table of counts runs through
 * visibility, the short text and the spoken label, and a second test goes through three
 * appearances with both severities to compare fill and ink with the theme's colours.
 */
#include "design_system/color/legibility.h"
#include "design_system/components/navigation/korvonavigation.h"
#include "design_system/components/navigation/navbadge.h"
#include "design_system/tokens/fernlocolors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

TEST(NavBadge, TextAndSpokenLabelCarryTheRealCount)
{
    struct Row
    {
        int count;
        bool critical;
        bool shown;
        QString text;
        QString label;
    };
    // The drawn text stops at "99+" from 100 on, while the spoken label keeps the exact number.
    // Just 1 takes the singular. Zero and negative counts hide the badge even when critical,
    // though both texts are still produced.
    const Row rows[] = {
        {1, false, true, u"1"_s, u"1 unacknowledged alert"_s},
        {1, true, true, u"1"_s, u"1 unacknowledged alert, critical"_s},
        {2, true, true, u"2"_s, u"2 unacknowledged alerts, critical"_s},
        {99, false, true, u"99"_s, u"99 unacknowledged alerts"_s},
        {100, false, true, u"99+"_s, u"100 unacknowledged alerts"_s},
        {150, true, true, u"99+"_s, u"150 unacknowledged alerts, critical"_s},
        {0, true, false, u"0"_s, u"0 unacknowledged alerts, critical"_s},
        {-4, false, false, u"-4"_s, u"-4 unacknowledged alerts"_s},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.count);
        const NavBadge badge{row.critical, row.count};
        EXPECT_EQ(navBadgeShown(badge), row.shown);
        EXPECT_EQ(navBadgeText(row.count), row.text);
        EXPECT_EQ(navBadgeSpokenLabel(badge), row.label);
    }
    EXPECT_FALSE(navBadgeShown(std::nullopt));
}

TEST(NavBadge, FillFollowsSeverityAndInkStaysReadable)
{
    for (auto mode : {AppearanceMode::dark, AppearanceMode::light, AppearanceMode::highContrast}) {
        const FernloColors &colors = FernloColors::forAppearance(mode);
        for (bool critical : {false, true}) {
            const NavBadge badge{critical, 5};
            const QColor fill = KorvoNavigation::badgeFill(colors, badge);
            EXPECT_EQ(fill, critical ? colors.critical : colors.warning);
            const QColor ink = KorvoNavigation::badgeInk(colors, badge);
            // The primary text colour is kept while its contrast with the fill is at least 3.0;
            // below that the ink changes to the deep background colour.
            const QColor expected = contrastRatio(colors.textPrimary, fill) >= 3.0 ? colors.textPrimary
                                                                                  : colors.backgroundDeep;
            EXPECT_EQ(ink, expected);
        }
    }
    // The dark theme's warning yellow is too light for its near-white text.
    const FernloColors &dark = FernloColors::forAppearance(AppearanceMode::dark);
    EXPECT_EQ(KorvoNavigation::badgeInk(dark, NavBadge{false, 3}), dark.backgroundDeep);
}

} // namespace
