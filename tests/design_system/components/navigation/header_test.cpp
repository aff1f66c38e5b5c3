/*
 * Checks the header from its row layout outwards: where the slots go and which gives way when
 * space is short, when the full brand is replaced by the mark, and how a changed site name is
 * shown. Scenes are built from inline QML, and geometry is read from the live items after
 * layoutNow() has brought the row up to date. The header tests go through one helper that loads
 * the document and finds the row in it.
 */
#include "navtestsupport.h"
#include "qml/qmlfixture.h"

#include "design_system/components/navigation/korvoheaderrow.h"
#include "design_system/components/status/freshnessclusteritem.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace korvo::ds;
using korvo::ds::test::itemNamed;

namespace {

TEST(KorvoHeaderRow, PlacesSlotItemsAndStacksLaterSlotsOnTop)
{
    korvo::testing::QmlFixture f;
    QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
KorvoHeaderRow {
    width: 200; height: 64
    lockup: Rectangle { objectName: "lockup"; implicitWidth: 100; implicitHeight: 24 }
    divider: Rectangle { objectName: "divider"; implicitWidth: 1; implicitHeight: 16 }
    client: Rectangle { objectName: "client"; implicitWidth: 300; implicitHeight: 44
                        property real minimumWidth: 50 }
    trailing: Rectangle { objectName: "trailing"; implicitWidth: 120; implicitHeight: 32 }
}
)"_s);
    auto *row = qobject_cast<KorvoHeaderRow *>(root);
    ASSERT_NE(row, nullptr);
    row->layoutNow();
    QQuickItem *trailing = itemNamed(root, u"trailing"_s);
    QQuickItem *lockup = itemNamed(root, u"lockup"_s);
    // The trailing slot keeps its 120 and ends at the right edge: 200 − 120 = 80 across, (64 − 32)
    // / 2 = 16 down.
    EXPECT_EQ(trailing->position(), QPointF(80, 16));
    EXPECT_EQ(trailing->width(), 120);
    EXPECT_EQ(itemNamed(root, u"client"_s)->width(), 0); // trailing alone fills the row
    // The trailing controls lie over the brand and take the hits there.
    EXPECT_EQ(root->childAt(90, 32), trailing);
    EXPECT_EQ(root->childAt(50, 32), lockup);
    // The client counts with its minimumWidth of 50, not its implicit 300. The sum is 295, more
    // than the 200 the row has, which is why the items overlap.
    EXPECT_DOUBLE_EQ(row->minimumWidth(), 100 + 1 + 50 + 120 + 3 * 8);

    // Setting the same gap again changes nothing; a new one lays out anew.
    QSignalSpy gaps(row, &KorvoHeaderRow::gapChanged);
    QSignalSpy statusGaps(row, &KorvoHeaderRow::statusGapChanged);
    // 8 and 16 are the gaps the row already has, so neither setter may send its signal.
    row->setGap(8);
    row->setStatusGap(16);
    EXPECT_EQ(gaps.count() + statusGaps.count(), 0);
    row->setGap(4);
    EXPECT_EQ(gaps.count(), 1);
    row->layoutNow();
    // Lockup width plus the new gap, 100 + 4; with the old gap it would be 108.
    EXPECT_EQ(itemNamed(root, u"divider"_s)->x(), 104);
}

// Loads a KorvoHeader with the given properties and keeps raw pointers into the scene made by the
// fixture, so the fixture has to stay alive as long as these are used.
struct Header
{
    explicit Header(korvo::testing::QmlFixture &f, const QString &props, double width)
    {
        // Comes before the scene is created so that its text is measured with these fonts from the
        // start.
        test::useDesignFonts();
        // The props are inserted last, so a percent sign followed by a digit inside them is left
        // alone.
        root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
Item {
    property alias header: bar
    KorvoHeader {
        id: bar
        objectName: "header"
        width: %1
        %2
    }
}
)"_s.arg(width)
                            .arg(props));
        header = itemNamed(root, u"header"_s);
        row = root->findChild<KorvoHeaderRow *>();
        row->layoutNow();
    }
    QQuickItem *root = nullptr;
    QQuickItem *header = nullptr;
    KorvoHeaderRow *row = nullptr;
};

TEST(KorvoHeader, ShowsTheLockupOnlyWhenWideAndNotCompact)
{
    struct Row
    {
        double rowWidth;
        bool compact;
        bool markOnly;
        double height;
    };
    // The first two rows enclose the width at which the lockup gives way to the mark; the third
    // shows that compact forces the mark however wide the row is.
    const Row rows[] = {{1000, false, false, 64}, {900, false, true, 64}, {1400, true, true, 56}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.rowWidth);
        korvo::testing::QmlFixture f;
        const double padding = r.compact ? 16 : 24;
        // The header is wider than its row by the padding on both sides: a row of 1000 needs 1048,
        // the compact row of 1400 needs 1432.
        Header h(f, u"siteName: \"North\"; compact: %1"_s.arg(r.compact ? u"true"_s : u"false"_s), r.rowWidth + 2 * padding);
        EXPECT_EQ(h.header->property("markOnly").toBool(), r.markOnly);
        EXPECT_EQ(h.header->height(), r.height);
        EXPECT_EQ(h.row->width(), r.rowWidth);
        // The brand shown is 26 high as a mark, 24 as a lockup.
        EXPECT_EQ(h.row->lockup()->implicitHeight(), r.markOnly ? 26 : 24);
    }
}

TEST(KorvoHeader, LongSiteNameIsCutBeforeTheClusterShrinksBelowItsMinimum)
{
    korvo::testing::QmlFixture f;
    Header h(f, uR"(
        siteName: "Southern Reservoir Pumping, Filtration and Distribution Station Number Seven"
        siteSwitchable: true
        status: FreshnessCluster { objectName: "cluster"; status: ConnectionStatus.Live }
        trailing: [ Rectangle { objectName: "range"; implicitWidth: 140; implicitHeight: 32 } ]
)"_s,
             700);
    QQuickItem *client = h.row->client();
    auto *cluster = h.root->findChild<FreshnessClusterItem *>(u"cluster"_s);
    QQuickItem *range = itemNamed(h.root, u"range"_s);
    ASSERT_NE(cluster, nullptr);
    // Less than its implicit width means the name has been cut, while the cluster below still has
    // at least its minimum.
    EXPECT_LT(client->width(), client->implicitWidth());
    EXPECT_GE(cluster->width(), cluster->minimumWidth());
    // The parent is the slot's container; its position in the row is what counts, not that of the
    // rectangle inside it.
    EXPECT_EQ(range->parentItem()->width(), 140);
    // The cluster sits at the right edge, the trailing controls one status gap before it.
    EXPECT_DOUBLE_EQ(cluster->x() + cluster->width(), h.row->width());
    EXPECT_DOUBLE_EQ(range->parentItem()->x() + 140 + 16, cluster->x());
}

TEST(KorvoHeader, SiteBlockCrossFadesANewSiteUnlessAnimationsAreOff)
{
    korvo::testing::QmlFixture f;
    Header h(f, u"siteName: \"Alpha\""_s, 1200);
    QQuickItem *outgoing = itemNamed(h.root, u"korvo-header-outgoing-row"_s);
    ASSERT_NE(outgoing, nullptr);
    EXPECT_FALSE(outgoing->isVisible()); // the first name shows at once
    EXPECT_EQ(itemNamed(h.root, u"korvo-header-name-row"_s)->opacity(), 1);
    // The outgoing row takes over the old name and becomes visible in the same call, so it can be
    // checked without waiting.
    h.header->setProperty("siteName", u"Beta"_s);
    EXPECT_TRUE(outgoing->isVisible());
    EXPECT_EQ(outgoing->property("name").toString(), u"Alpha"_s);

    // Set before the next name, because it is the change to Gamma that has to go through without a
    // fade.
    f.motion->setReduceMotion(true);
    h.header->setProperty("siteName", u"Gamma"_s);
    // The end state is read after settling, so nothing left from the change to Beta can blur the
    // result.
    korvo::testing::settleUntilQuiet();
    EXPECT_FALSE(outgoing->isVisible());
    EXPECT_EQ(itemNamed(h.root, u"korvo-header-name-row"_s)->opacity(), 1);
}

} // namespace
