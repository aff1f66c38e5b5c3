/*
 * Checks the parts of an avatar that are computed from its identity text, namely initials, hash
 * and palette colour, and the geometry of its ring. The hash is compared with fixed numbers, so a
 * change to it that would recolour existing identities fails here.
 */
#include "design_system/components/rows/korvoavatar.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

TEST(AvatarTest, MonogramOf)
{
    // Two or more words give the first letters of the first two, a single word gives its own first
    // two letters, and text without letters gives a question mark.
    struct Case { QString text, initials; };
    const Case cases[] = {
        {u"ada lovelace"_s, u"AL"_s},
        {u"  grace   hopper  "_s, u"GH"_s},
        {u"margaret_hamilton"_s, u"MH"_s},
        {u"jean-luc-picard"_s, u"JL"_s},  // only the first two words
        {u"ada.lovelace@example.com"_s, u"AL"_s},
        {u"linus"_s, u"LI"_s},
        {u"x"_s, u"X"_s},
        {u" -._@ "_s, u"?"_s},
        {u""_s, u"?"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(avatar::monogramOf(c.text), c.initials) << c.text.toStdString();
}

TEST(AvatarTest, IdentityHashIsFixed)
{
    // Values of the one-at-a-time hash over UTF-16 code units, low 30 bits.
    struct Case { QString text; std::uint32_t hash; };
    const Case cases[] = {
        {u""_s, 1}, // 0 becomes 1
        {u"a"_s, 170824770},
        {u"Ada Lovelace"_s, 547808046},
        {u"ada.lovelace@example.com"_s, 782882794},
        {u"😀"_s, 472421242}, // two code units
    };
    for (const auto &c : cases)
        EXPECT_EQ(avatar::identityHash(c.text), c.hash) << c.text.toStdString();
}

TEST(AvatarTest, PaletteColourByIdentityOnly)
{
    for (auto mode : {AppearanceMode::dark, AppearanceMode::light}) {
        const auto &colors = FernloColors::forAppearance(mode);
        const auto palette = avatar::identityPalette(colors);
        EXPECT_EQ(palette[0], colors.accent);
        EXPECT_EQ(palette[1], colors.brand);
        EXPECT_EQ(palette[2], QColor(0x5B, 0x9B, 0xFF));
        // The three picks agree with the hashes above modulo 5: 170824770 gives 0, 547808046 gives
        // 1 and 782882794 gives 4.
        EXPECT_EQ(avatar::identityColor(u"a"_s, colors), palette[0]);
        EXPECT_EQ(avatar::identityColor(u"Ada Lovelace"_s, colors), palette[1]);
        EXPECT_EQ(avatar::identityColor(u"ada.lovelace@example.com"_s, colors), palette[4]);
    }
}

TEST(AvatarTest, RingRadius)
{
    // Half the size less half the stroke: 20 − 1.2 = 18.8. For size 2 and stroke 2 nothing is
    // left.
    EXPECT_DOUBLE_EQ(avatar::ringRadius(40, 2.4), 18.8);
    EXPECT_LE(avatar::ringRadius(2, 2), 0);
    EXPECT_NEAR(avatar::kRingStartRadians + avatar::kRingSweepRadians, 2 * M_PI + 12 * M_PI / 180, 1e-12);
}

} // namespace
