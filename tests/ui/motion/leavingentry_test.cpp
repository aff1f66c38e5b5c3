// LeavingEntry: plays out over 400 ms and says done once, never when gone
// earlier; and a list that lets a removed row play out in FlipResort before
// it drops it, its other rows keeping their cells.
#include "ui/motion/flipresort.h"

#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include <gtest/gtest.h>

#include <QQuickItem>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The counter sits on the root, not on the entry, so it can still be read after the entry is
// deleted.
constexpr auto leavingTestDocument = R"qml(
import QtQuick
import Korvo.Motion

Item {
    property int dones: 0
    LeavingEntry {
        objectName: "leaving"
        width: 200
        onDone: dones += 1
        Rectangle { width: 200; height: 40; color: "#c0392b" }
    }
}
)qml";

// The owner of a list keeps a removed row as "leaving-<key>" at its place
// until its LeavingEntry has played, as the overview's bands do.
constexpr auto leavingListDocument = R"qml(
import QtQuick
import Korvo.Motion

Item {
    id: owner
    property var rows: [{key: "A"}, {key: "B"}, {key: "C"}]
    property int dropped: 0
    function leave(key) {
        rows = rows.map(r => r.key === key ? {key: "leaving-" + key, leaving: true} : r)
    }
    function drop(key) {
        rows = rows.filter(r => r.key !== key)
        dropped += 1
    }
    FlipResort {
        objectName: "list"
        width: 300
        entries: owner.rows
        delegate: Item {
            id: cell
            required property var entry
            implicitHeight: loader.item ? loader.item.implicitHeight : 0
            Loader {
                id: loader
                width: cell.width
                sourceComponent: cell.entry.leaving ? leavingRow : plainRow
            }
            Component {
                id: plainRow
                Rectangle { implicitHeight: 40; color: "#2a7f62" }
            }
            Component {
                id: leavingRow
                LeavingEntry {
                    enabled: false
                    onDone: owner.drop(cell.entry.key)
                    Rectangle { width: 300; height: 40; color: "#c0392b" }
                }
            }
        }
    }
}
)qml";

} // namespace

// Height and opacity fall evenly with time: after 100 of 400 ms a quarter is gone, leaving 30 of
// 40 and an opacity of 0.75.
TEST(LeavingEntryTest, PlaysOutOver400MsThenSaysDoneOnce)
{
    // Declared before the fixture, the clock exists before any QML is loaded and is destroyed
    // after it.
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture qml;
    QQuickItem *root = qml.showSource(leavingTestDocument, QSize(300, 100));
    ASSERT_NE(root, nullptr);
    QQuickItem *leaving = qml.item(u"leaving"_s);
    ASSERT_NE(leaving, nullptr);
    clock.advance(0);
    EXPECT_EQ(leaving->implicitHeight(), 40);

    clock.advance(100);
    EXPECT_NEAR(leaving->implicitHeight(), 30, 1e-6);
    // The fade is read from the entry's first child item, while the folding height is the entry's
    // own.
    EXPECT_NEAR(leaving->childItems().at(0)->opacity(), 0.75, 1e-6);
    EXPECT_TRUE(leaving->clip()) << "the height folds toward the top edge";
    // 100 + 299 stops at 399 ms, one short of the end, so the next single millisecond has to bring
    // the signal.
    clock.advance(299);
    EXPECT_EQ(root->property("dones").toInt(), 0);
    clock.advance(1);
    EXPECT_EQ(root->property("dones").toInt(), 1);
    EXPECT_EQ(leaving->implicitHeight(), 0);
    // Runs well past the end to catch a second signal.
    clock.advance(1000);
    EXPECT_EQ(root->property("dones").toInt(), 1);
}

TEST(LeavingEntryTest, GoneBeforeTheEndItNeverSaysDone)
{
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture qml;
    QQuickItem *root = qml.showSource(leavingTestDocument, QSize(300, 100));
    ASSERT_NE(root, nullptr);
    clock.advance(0);
    clock.advance(200);
    // Deleted half way, at 200 ms. The 400 ms that follow would carry it past its end if anything
    // were still playing.
    delete qml.item(u"leaving"_s);
    clock.advance(400);
    EXPECT_EQ(root->property("dones").toInt(), 0);
}

// A removed row plays out in place while the rows below close up with it,
// then goes; the rows that stay are the same cells throughout.
TEST(LeavingEntryTest, ARemovedRowPlaysOutInTheListThenGoes)
{
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture qml;
    QQuickItem *root = qml.showSource(leavingListDocument, QSize(300, 200));
    ASSERT_NE(root, nullptr);
    auto *list = qobject_cast<FlipResort *>(qml.item(u"list"_s));
    ASSERT_NE(list, nullptr);
    // ensurePolished() runs a pending polish at once, so the positions read next come from a
    // finished layout and not from the one before the change.
    const auto settled = [&] {
        qml.settle();
        list->ensurePolished();
    };
    settled();
    // These pointers are kept to the end of the test, where comparing them shows that the cells
    // were not rebuilt.
    QQuickItem *a = list->cellFor(u"A"_s);
    QQuickItem *c = list->cellFor(u"C"_s);
    ASSERT_TRUE(a && c);
    // A and B, 40 high each, lie above C.
    EXPECT_EQ(c->y(), 80);

    // The row is not removed here: its entry is swapped for one with the key "leaving-B" at the
    // same index. QML functions with untyped parameters take QVariant, hence the wrapped argument.
    QMetaObject::invokeMethod(root, "leave", Q_ARG(QVariant, u"B"_s));
    settled();
    clock.advance(0);
    EXPECT_FALSE(list->sliding()) << "the key set changed";
    ASSERT_NE(list->cellFor(u"leaving-B"_s), nullptr);
    EXPECT_EQ(list->cellFor(u"B"_s), nullptr);

    // Half way B is 20 high, so C lies at 40 + 20 = 60.
    clock.advance(200);
    settled();
    EXPECT_NEAR(c->y(), 60, 1e-6) << "C closes up as B folds";
    EXPECT_EQ(root->property("dropped").toInt(), 0);
    qml.picture(u"motion"_s, u"leaving-row-half-way"_s);

    // Now 400 ms are up: the entry's done signal calls the owner's drop(), which filters the row
    // out of the list. C moves up to 40, right below A.
    clock.advance(200);
    settled();
    EXPECT_EQ(root->property("dropped").toInt(), 1);
    EXPECT_EQ(list->cellFor(u"leaving-B"_s), nullptr);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->cellFor(u"A"_s), a);
    EXPECT_EQ(list->cellFor(u"C"_s), c);
    EXPECT_EQ(c->y(), 40);
}
