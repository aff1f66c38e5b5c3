// FlipResort in a window: a re-order slides the moved cells over 400 ms on the
// stepped animation clock and jumps with animations off; cells keep their
// items (and what the user typed) through re-orders, additions and removals;
// only a pure re-order of keyed entries slides.
#include "ui/motion/flipresort.h"

#include "design_system/tokens/fernlomotion.h"
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include <gtest/gtest.h>

#include <QQuickItem>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The delegate needs entry and key from FlipResort. The typed alias reaches the TextInput's text
// from C++, so a test can tell a kept cell from a rebuilt one, whose text would be empty.
constexpr auto flipTestDocument = R"qml(
import QtQuick
import Korvo.Motion

FlipResort {
    delegate: Rectangle {
        required property var entry
        required property string key
        property alias typed: input.text
        implicitHeight: entry.h === undefined ? 40 : entry.h
        color: entry.color === undefined ? "#2a7f62" : entry.color
        border.color: "#10222b"
        border.width: 2
        TextInput { id: input; x: 8; y: 8; width: 120; height: 20; color: "white" }
        Text { anchors.centerIn: parent; color: "white"; font.pixelSize: 18; text: key }
    }
}
)qml";

const QStringList flipTestColors{u"#2a7f62"_s, u"#2f5fa8"_s, u"#a8552f"_s, u"#7a3fa0"_s, u"#a0902f"_s};

// Entries keyed by each text ("-" for an entry without a key), 40 high.
QVariantList flipEntries(const QStringList &keys)
{
    QVariantList entries;
    for (const QString &key : keys) {
        QVariantMap entry{{u"h"_s, 40}};
        // A "-" entry gets neither key nor color, so the delegate falls back to its default color.
        if (key != u"-"_s) {
            entry.insert(u"key"_s, key);
            // The color follows the key's first letter and not the position, so a cell keeps it
            // through a re-order: A takes index 0, E index 4, and F would start again at 0. Keys
            // have to begin with a capital letter.
            entry.insert(u"color"_s, flipTestColors.at((key.at(0).unicode() - 'A') % flipTestColors.size()));
        }
        entries.append(entry);
    }
    return entries;
}

struct FlipWindow {
    // Declared before qml, so the stepped clock is in place before the window is built and is
    // destroyed after it.
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture qml;
    // Null when the document does not load as a FlipResort. show() and at() use it unchecked.
    FlipResort *flip = nullptr;

    explicit FlipWindow(bool reduceMotion = false, int columns = 1)
        : qml({.reduceMotion = reduceMotion})
    {
        flip = qobject_cast<FlipResort *>(qml.showSource(flipTestDocument, QSize(300, 240)));
        if (flip)
            flip->setColumns(columns);
    }

    // ensurePolished() does the layout now instead of at the next frame, so positions can be read
    // on return. advance(0) runs the animations without adding time, which leaves a new slide at
    // its start.
    void show(const QStringList &keys)
    {
        flip->setEntries(flipEntries(keys));
        flip->ensurePolished();
        clock.advance(0);
    }

    // Where the cell is drawn now, which during a slide differs from layoutPositionOf(). An
    // unknown key gives (-1, -1), a place no test expects, so the comparison fails instead of
    // crashing.
    [[nodiscard]] QPointF at(const QString &key) const
    {
        const QQuickItem *cell = flip->cellFor(key);
        return cell ? cell->position() : QPointF(-1, -1);
    }
};

// A view model's entry, as the overview's cards come.
struct FlipTestCard {
    // Lets keyOf() read key from a plain value that is not a QObject. The moc file included at the
    // end is needed because this type is declared in a .cpp.
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
public:
    QString key;
};

// The theme's own standard curve, so the expected places follow the design tokens and not numbers
// copied here.
double eased(double t) { return ds::FernloMotion::standard().curve.valueForProgress(t); }

} // namespace

TEST(FlipResortTest, AReorderSlidesEachMovedCellFromItsOldPlaceOver400Ms)
{
    FlipWindow w;
    ASSERT_NE(w.flip, nullptr);
    w.show({u"A"_s, u"B"_s, u"C"_s});
    EXPECT_FALSE(w.flip->sliding()) << "nothing slides on the first build";
    // One column of cells 40 high: the third starts at 2 * 40 = 80, and the three together are
    // 120.
    EXPECT_EQ(w.at(u"C"_s), QPointF(0, 80));
    EXPECT_EQ(w.flip->implicitHeight(), 120);

    w.show({u"C"_s, u"A"_s, u"B"_s});
    EXPECT_TRUE(w.flip->sliding());
    // Laid out in the new order, drawn where they stood.
    EXPECT_EQ(w.flip->layoutPositionOf(u"C"_s), QPointF(0, 0));
    EXPECT_EQ(w.at(u"C"_s), QPointF(0, 80));
    EXPECT_EQ(w.at(u"A"_s), QPointF(0, 0));
    EXPECT_EQ(w.at(u"B"_s), QPointF(0, 40));
    // Tab moves through the cells in their new order.
    const QList<QQuickItem *> tabOrder{w.flip->cellFor(u"C"_s), w.flip->cellFor(u"A"_s), w.flip->cellFor(u"B"_s)};
    EXPECT_EQ(w.flip->childItems(), tabOrder);

    w.clock.advance(200);
    // The share of the way still to go at 200 of 400 ms. A cell stands at new + (old - new) *
    // left: C goes from 80 to 0, so 80 * left; A from 0 to 40, so 40 - 40 * left; B from 40 to 80,
    // so 80 - 40 * left.
    const double left = 1 - eased(0.5);
    EXPECT_NEAR(w.at(u"C"_s).y(), 80 * left, 1e-6);
    EXPECT_NEAR(w.at(u"A"_s).y(), 40 - 40 * left, 1e-6);
    EXPECT_NEAR(w.at(u"B"_s).y(), 80 - 40 * left, 1e-6);
    EXPECT_GT(w.at(u"C"_s).y(), 0);
    w.qml.picture(u"motion"_s, u"flip-resort-mid-slide"_s);

    // 399 ms in all, still on the way; the one millisecond below must end the slide exactly at
    // 400.
    w.clock.advance(199);
    EXPECT_TRUE(w.flip->sliding());
    EXPECT_GT(w.at(u"C"_s).y(), 0);
    w.clock.advance(1);
    EXPECT_FALSE(w.flip->sliding());
    EXPECT_EQ(w.at(u"C"_s), QPointF(0, 0));
    EXPECT_EQ(w.at(u"A"_s), QPointF(0, 40));
    EXPECT_EQ(w.at(u"B"_s), QPointF(0, 80));
}

TEST(FlipResortTest, WithAnimationsOffOrKeysChangedCellsJump)
{
    {
        FlipWindow w(true);
        w.show({u"A"_s, u"B"_s, u"C"_s});
        w.show({u"C"_s, u"A"_s, u"B"_s});
        EXPECT_FALSE(w.flip->sliding()) << "reduce motion";
        EXPECT_EQ(w.at(u"C"_s), QPointF(0, 0));
        EXPECT_EQ(w.at(u"B"_s), QPointF(0, 80));
    }
    {
        FlipWindow w;
        w.show({u"A"_s, u"B"_s, u"C"_s});
        w.show({u"D"_s, u"C"_s, u"A"_s, u"B"_s});
        EXPECT_FALSE(w.flip->sliding()) << "D added while re-ordering";
        // Already in its new place, second of four, with no time passed. B is the fourth, at 3 *
        // 40 = 120.
        EXPECT_EQ(w.at(u"C"_s), QPointF(0, 40));
        EXPECT_EQ(w.at(u"B"_s), QPointF(0, 120));
    }
    {
        FlipWindow w;
        w.show({u"A"_s, u"-"_s, u"C"_s});
        // A and C swap, which would slide if the entry between them had a key to be matched by.
        w.show({u"C"_s, u"-"_s, u"A"_s});
        EXPECT_FALSE(w.flip->sliding()) << "an entry without a key";
        EXPECT_EQ(w.at(u"C"_s), QPointF(0, 0));
        EXPECT_EQ(w.flip->count(), 3);
    }
    {
        // A key given twice: the second entry has a cell of its own and
        // nothing slides.
        FlipWindow w;
        w.show({u"A"_s, u"B"_s, u"C"_s});
        w.show({u"C"_s, u"A"_s, u"A"_s});
        EXPECT_FALSE(w.flip->sliding());
        EXPECT_EQ(w.flip->count(), 3);
        EXPECT_EQ(w.flip->childItems().size(), 3);
        // cellFor() gives the first of the two, in the second place at 40; the other A has the
        // third.
        EXPECT_EQ(w.at(u"A"_s), QPointF(0, 40));
    }
    {
        // Nothing slides in a window that cannot be seen.
        FlipWindow w;
        w.show({u"A"_s, u"B"_s, u"C"_s});
        w.qml.window->hide();
        // Lets the hiding take effect before the re-order, which must find the window already
        // hidden.
        w.qml.settle();
        w.show({u"C"_s, u"A"_s, u"B"_s});
        EXPECT_FALSE(w.flip->sliding()) << "hidden window";
        EXPECT_EQ(w.at(u"C"_s), QPointF(0, 0));
    }
    {
        // Animations turned off during a slide end it where the cells belong.
        FlipWindow w;
        w.show({u"A"_s, u"B"_s, u"C"_s});
        w.show({u"C"_s, u"A"_s, u"B"_s});
        w.clock.advance(100);
        // The clock is not stepped after this, so the slide has to end within the call and not at
        // the next animation step.
        w.qml.motion->setReduceMotion(true);
        EXPECT_FALSE(w.flip->sliding());
        EXPECT_EQ(w.at(u"C"_s), QPointF(0, 0));
    }
}

TEST(FlipResortTest, TheSameOrderAgainLetsTheSlideGoOn)
{
    FlipWindow w;
    w.show({u"A"_s, u"B"_s, u"C"_s});
    w.show({u"C"_s, u"A"_s, u"B"_s});
    w.clock.advance(100);
    // A quarter of the way in time. Showing the same order again must neither move the cell nor
    // start the 400 ms over, which is why 300 more finish the slide.
    const QPointF mid = w.at(u"C"_s);
    w.show({u"C"_s, u"A"_s, u"B"_s});
    EXPECT_TRUE(w.flip->sliding());
    EXPECT_EQ(w.at(u"C"_s), mid);
    w.clock.advance(300);
    EXPECT_FALSE(w.flip->sliding());
    EXPECT_EQ(w.at(u"C"_s), QPointF(0, 0));
}

// The cells are the same items, under the same parent, holding what the user
// typed, whatever happens to the order and to the other entries.
TEST(FlipResortTest, CellsKeepTheirItemsAndStateThroughReordersAndChanges)
{
    FlipWindow w;
    w.show({u"A"_s, u"B"_s, u"C"_s});
    QQuickItem *a = w.flip->cellFor(u"A"_s);
    QQuickItem *c = w.flip->cellFor(u"C"_s);
    ASSERT_TRUE(a && c);
    // Written into the cells' text inputs and set only once: the checks in the loop find it again
    // only if the very same items live on.
    a->setProperty("typed", u"pump 2 checked"_s);
    c->setProperty("typed", u"valve open"_s);

    // In turn a pure re-order, an added D, B and D removed together with a swap, and an entry
    // without a key put in front.
    const QList<QStringList> steps{
        {u"C"_s, u"A"_s, u"B"_s},
        {u"C"_s, u"D"_s, u"A"_s, u"B"_s},
        {u"A"_s, u"C"_s},
        {u"-"_s, u"C"_s, u"A"_s},
    };
    for (const QStringList &step : steps) {
        w.show(step);
        // Long enough to end a slide if the step started one, so each cell must then stand at its
        // layout place.
        w.clock.advance(400);
        EXPECT_EQ(w.flip->cellFor(u"A"_s), a) << step.join(u',').toStdString();
        EXPECT_EQ(w.flip->cellFor(u"C"_s), c) << step.join(u',').toStdString();
        EXPECT_EQ(a->parentItem(), w.flip);
        EXPECT_EQ(a->property("typed").toString(), u"pump 2 checked"_s);
        EXPECT_EQ(c->property("typed").toString(), u"valve open"_s);
        EXPECT_EQ(w.at(u"A"_s), w.flip->layoutPositionOf(u"A"_s));
    }
    w.qml.settle();
    // B was dropped in the third step. The 3 cells left are the one without a key, C and A.
    EXPECT_EQ(w.flip->cellFor(u"B"_s), nullptr);
    EXPECT_EQ(w.flip->childItems().size(), 3);
}

// Rows of three: E moves from the second row's second cell to the first
// cell of the first row and glides there diagonally, keeping its text.
TEST(FlipResortTest, ACellMovingAcrossRowsAndColumnsSlidesDiagonally)
{
    FlipWindow w(false, 3);
    w.show({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s});
    QQuickItem *e = w.flip->cellFor(u"E"_s);
    ASSERT_NE(e, nullptr);
    e->setProperty("typed", u"noted"_s);
    // Three columns share 300, so each is 100 wide. E has index 4, the second cell of the second
    // row: x 100, y 40.
    EXPECT_EQ(w.at(u"E"_s), QPointF(100, 40));
    // Two cells in the row: D takes 100 and E the other 200.
    EXPECT_EQ(e->width(), 200) << "the last cell of a short row takes the rest of it";

    w.show({u"E"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s});
    EXPECT_EQ(w.flip->layoutPositionOf(u"E"_s), QPointF(0, 0));
    EXPECT_EQ(w.at(u"E"_s), QPointF(100, 40));
    w.clock.advance(200);
    const double left = 1 - eased(0.5);
    // x and y use the same share, so the cell moves on a straight line from (100, 40) to (0, 0).
    EXPECT_NEAR(w.at(u"E"_s).x(), 100 * left, 1e-6);
    EXPECT_NEAR(w.at(u"E"_s).y(), 40 * left, 1e-6);
    // The first row is full, so E's new place is one column wide. Only the position is animated.
    EXPECT_EQ(e->width(), 100) << "a pure translation: the size is the new place's from the start";
    w.qml.picture(u"motion"_s, u"flip-resort-columns-mid-slide"_s);
    w.clock.advance(200);
    EXPECT_EQ(w.at(u"E"_s), QPointF(0, 0));
    // The same item arrives, with the text it was given before the move.
    EXPECT_EQ(w.flip->cellFor(u"E"_s), e);
    EXPECT_EQ(e->property("typed").toString(), u"noted"_s);
}

TEST(FlipResortTest, KeysComeFromTextsMembersAndObjects)
{
    EXPECT_EQ(FlipResort::keyOf(u"group-3"_s), u"group-3"_s);
    // A number is turned into its text, so 7 and "7" give the same key.
    EXPECT_EQ(FlipResort::keyOf(7), u"7"_s);
    EXPECT_EQ(FlipResort::keyOf(QVariantMap{{u"key"_s, u"band-x"_s}}), u"band-x"_s);
    // No key member means an empty key, as for the null value below; such an entry keeps a
    // re-order from sliding.
    EXPECT_EQ(FlipResort::keyOf(QVariantMap{{u"title"_s, u"x"_s}}), QString());
    EXPECT_EQ(FlipResort::keyOf(QVariant()), QString());
    QObject object;
    // A dynamic property is enough; the object's class need not declare key.
    object.setProperty("key", u"obj"_s);
    EXPECT_EQ(FlipResort::keyOf(QVariant::fromValue(&object)), u"obj"_s);
    EXPECT_EQ(FlipResort::keyOf(QVariant::fromValue(FlipTestCard{u"group-0"_s})), u"group-0"_s);
}

#include "flipresort_test.moc"
