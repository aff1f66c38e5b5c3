/*
 * Checks the arithmetic that places a header's slots in one row, together with the small rules for
 * its height, its mark and its labels. A shared builder fills the input with fixed child sizes, so
 * a test varies the row width, the client's natural width and which optional slots are present,
 * then compares the returned rectangles with sums worked out by hand. The functions under test
 * take plain values and return plain values, so no window or QML engine is involved.
 */
#include "design_system/components/navigation/headerrowlayout.h"
#include "design_system/components/navigation/korvonavigation.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// Children and geometry are both indexed by number, so the slot enumerators are cast once here.
constexpr auto kLockup = static_cast<std::size_t>(HeaderSlot::lockup);
constexpr auto kDivider = static_cast<std::size_t>(HeaderSlot::divider);
constexpr auto kClient = static_cast<std::size_t>(HeaderSlot::client);
constexpr auto kTrailing = static_cast<std::size_t>(HeaderSlot::trailing);
constexpr auto kStatus = static_cast<std::size_t>(HeaderSlot::status);

// Brand 100 wide, rule 1, trailing 120, status 150 (60 at the narrowest);
// client start E = 100 + 8 + 1 + 8 = 117.
HeaderRowInput row(double width, std::optional<double> client, bool trailing = true, bool status = true)
{
    // A child size reads natural width, height, narrowest width. The brand and the rule have equal
    // first and last values, so they cannot shrink, while the client and the status can.
    HeaderRowInput in;
    in.width = width;
    in.height = 64;
    in.gap = 8;
    in.statusGap = 16;
    in.children[kLockup] = HeaderChildSize{100, 24, 100};
    in.children[kDivider] = HeaderChildSize{1, 16, 1};
    // An optional left empty marks the slot as absent. For the trailing and status slots the gap
    // that goes with them disappears too.
    if (client) {
        in.children[kClient] = HeaderChildSize{*client, 44, 50};
    }
    if (trailing) {
        in.children[kTrailing] = HeaderChildSize{120, 32, 120};
    }
    if (status) {
        in.children[kStatus] = HeaderChildSize{150, 20, 60};
    }
    return in;
}

TEST(HeaderRowLayout, SharesTheWidthAtTheEdges)
{
    struct Row
    {
        const char *name;
        HeaderRowInput in;
        double clientWidth;
        double statusX;
        double statusWidth;
        double trailingX;
    };
    // Widths are settled from the right. In "status between" the client ends at 117 + 650 = 767;
    // the trailing slot takes 8 + 120 and the status gap 16, which leaves 1000 - 767 - 144 = 89
    // for the status. It therefore starts at 911, and the trailing slot at 911 - 16 - 120 = 775.
    const Row rows[] = {
        // Room for everything: natural widths, status at the right edge.
        {"roomy", row(1000, 300), 300, 850, 150, 714},
        // The site name is shortened first; the cluster holds its minimum.
        {"long site name", row(1000, 800), 1000 - 117 - 144 - 60, 940, 60, 804},
        // The client takes what it needs; the status gets the rest, above its minimum.
        {"status between", row(1000, 650), 650, 911, 89, 775},
        // No trailing slot: nothing reserved for it; the client runs up to the status gap.
        {"no trailing", row(1000, 900, false), 1000 - 117 - 16 - 60, 940, 60, 0},
        // No status: the trailing controls sit flush right, no status gap.
        {"no status", row(1000, 900, true, false), 1000 - 117 - 128, 0, 0, 880},
        // Trailing wider than the room right of the client start: it overlaps the brand.
        {"trailing too wide", row(200, 300), 0, 200, 0, 200 - 16 - 120},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const HeaderRowGeometry g = layoutHeaderRow(r.in);
        // Children are centred vertically in the 64 high row: (64 - 24) / 2 = 20 for the brand, 24
        // for the rule and 10 for the client.
        EXPECT_EQ(g[kLockup], QRectF(0, 20, 100, 24));
        EXPECT_EQ(g[kDivider], QRectF(108, 24, 1, 16));
        EXPECT_DOUBLE_EQ(g[kClient].x(), 117);
        EXPECT_DOUBLE_EQ(g[kClient].width(), r.clientWidth);
        EXPECT_DOUBLE_EQ(g[kClient].y(), 10);
        EXPECT_DOUBLE_EQ(g[kStatus].x(), r.in.children[kStatus] ? r.statusX : 0);
        EXPECT_DOUBLE_EQ(g[kStatus].width(), r.statusWidth);
        if (r.in.children[kTrailing]) {
            EXPECT_DOUBLE_EQ(g[kTrailing].width(), 120); // always its natural width
            EXPECT_DOUBLE_EQ(g[kTrailing].x(), r.trailingX);
        } else {
            EXPECT_TRUE(g[kTrailing].isNull());
        }
    }
}

TEST(HeaderRowLayout, AbsentBrandStillCountsBothGapsAndChildrenAreCappedAtTheRowHeight)
{
    // Without a brand and a rule the client still starts after two gaps, 8 + 8 = 16. The status
    // keeps its natural 80 and so starts at 520, but its height of 90 is cut to the row's 64,
    // which puts it at y 0.
    HeaderRowInput in = row(600, 100);
    in.children[kLockup].reset();
    in.children[kDivider].reset();
    in.children[kStatus] = HeaderChildSize{80, 90, 40};
    const HeaderRowGeometry g = layoutHeaderRow(in);
    EXPECT_TRUE(g[kLockup].isNull());
    EXPECT_DOUBLE_EQ(g[kClient].x(), 16);
    EXPECT_EQ(g[kStatus], QRectF(520, 0, 80, 64));
    // A negative or non-number width lays everything out at zero width.
    in.width = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ(layoutHeaderRow(in)[kClient].width(), 0);
}

TEST(HeaderRowLayout, IntrinsicSizesSumChildrenAndTheGapsOfPresentSlots)
{
    const HeaderChildren all = row(0, 300).children;
    // The last three terms are gaps: 16 for the two beside the rule, 8 before the trailing slot
    // and 16 before the status. The bare row below keeps the first 16 although it has no client.
    EXPECT_DOUBLE_EQ(headerRowMinIntrinsicWidth(all, 8, 16), 100 + 1 + 50 + 120 + 60 + 16 + 8 + 16);
    EXPECT_DOUBLE_EQ(headerRowMaxIntrinsicWidth(all, 8, 16), 100 + 1 + 300 + 120 + 150 + 16 + 8 + 16);
    const HeaderChildren bare = row(0, std::nullopt, false, false).children;
    EXPECT_DOUBLE_EQ(headerRowMaxIntrinsicWidth(bare, 8, 16), 100 + 1 + 16);
    // The tallest child decides, here the client with 44; with no children the height is 0.
    EXPECT_DOUBLE_EQ(headerRowIntrinsicHeight(all), 44);
    EXPECT_DOUBLE_EQ(headerRowIntrinsicHeight(HeaderChildren{}), 0);
}

TEST(HeaderRules, MarkOnlyWhenCompactOrNarrowAndBarHeight)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(headerMarkOnly(false, 1000));
    // 960 itself still counts as wide, and an infinite width is wide too; the compact flag wins
    // over both.
    EXPECT_FALSE(headerMarkOnly(false, 960));
    EXPECT_TRUE(headerMarkOnly(false, 900));
    EXPECT_FALSE(headerMarkOnly(false, inf));
    EXPECT_TRUE(headerMarkOnly(true, 1000));
    EXPECT_TRUE(headerMarkOnly(true, inf));
    EXPECT_DOUBLE_EQ(headerHeight(true), 56);
    EXPECT_DOUBLE_EQ(headerHeight(false), 64);
    EXPECT_DOUBLE_EQ(headerHeight(false, 24), 88);
}

TEST(HeaderRules, MonogramAndSpokenSiteLabel)
{
    const std::pair<QString, QString> monograms[] = {
        {u"  north   plant\tworks  "_s, u"NP"_s},
        {u"alpha"_s, u"A"_s},
        {u"   "_s, u""_s},
        {u""_s, u""_s},
        {u"\u00e9tang Sud"_s, u"\u00c9S"_s},
    };
    // Runs of spaces and tabs separate words, the first two words give one capital each, and
    // capitals work beyond ASCII. A blank name yields an empty monogram.
    for (const auto &[name, initials] : monograms) {
        EXPECT_EQ(headerMonogramOf(name), initials) << name.toStdString();
    }
    EXPECT_EQ(headerSiteLabel(u"North Plant"_s, false), u"Site: North Plant"_s);
    EXPECT_EQ(headerSiteLabel(u"North Plant"_s, true), u"Switch site. Current site: North Plant"_s);
    EXPECT_EQ(headerSiteLabel(QString(), false), u"Site: "_s);
    EXPECT_EQ(headerSiteLabel(QString(), true), u"Switch site. Current site: "_s);
}

} // namespace
