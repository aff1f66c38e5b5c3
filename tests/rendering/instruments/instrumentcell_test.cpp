/*
 * Drives an InstrumentCell inside a presentation scope and checks which form it picks for its
 * height and when its tooltip appears. The fixture loads one QML document whose root properties
 * set the cell's height, tooltip text and density; a test changes a property, lets the scene
 * settle and then reads the cell and the form its instrument received. Tooltip delays run on a
 * virtual clock, so a test decides how much time passes by advancing it.
 */
#include "rendering/instruments/instrumentcellbase.h"

#include "clock/virtualclock.h"
#include "design_system/theme/fernlo.h"
#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using ds::InstrumentForm;

// A cell as a stat panel places one: inside the grid's scope, given the
// panel body's height, with an instrument that shows its form.
constexpr auto cellDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

Item {
    id: root
    property real cellHeight: 144
    property string tip: "Normal 0–80 °C · Alarm ≥ 80"
    property bool compact: false

    InstrumentPresentationScope {
        anchors.fill: parent
        density: root.compact ? InstrumentDensity.InstrumentDensity.compact
                              : InstrumentDensity.InstrumentDensity.comfortable
        stackedAllowed: true

        InstrumentCell {
            objectName: "cell"
            x: 10
            y: 10
            width: 200
            height: root.cellHeight
            scope: InstrumentPresentationScope.scope
            tooltip: root.tip
            builder: Component {
                Rectangle {
                    objectName: "instrument"
                    required property int form
                    color: form === InstrumentForm.InstrumentForm.comfortable ? "steelblue" : "gray"
                }
            }
        }
    }
}
)";

class InstrumentCellTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so tests use cell and its first
    // instrument without null checks.
    void SetUp() override
    {
        root = fixture.showSource(cellDocument, QSize(400, 300));
        ASSERT_NE(root, nullptr);
        cell = fixture.find<InstrumentCellBase>(root, u"cell"_s);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->instrument(), nullptr);
    }

    void setHeight(double height)
    {
        root->setProperty("cellHeight", height);
        fixture.settle();
    }
    // Reads the form as the QML instrument sees it, where the enum arrives as an int.
    [[nodiscard]] int instrumentForm() const { return cell->instrument()->property("form").toInt(); }

    // Declaration order matters: delays is built from clock, and fixture is destroyed before both
    // of them.
    testing::VirtualClock clock;
    testing::DelayTimersOn delays{clock};
    testing::QmlFixture fixture;
    // Both pointers refer to items of the fixture's scene and are not deleted here.
    QQuickItem *root = nullptr;
    InstrumentCellBase *cell = nullptr;
};

TEST_F(InstrumentCellTest, FormFollowsTheOfferedHeight)
{
    QQuickItem *const instrument = cell->instrument();
    EXPECT_EQ(instrument->objectName(), u"instrument"_s);
    EXPECT_EQ(cell->form(), InstrumentForm::comfortable);
    EXPECT_EQ(instrumentForm(), static_cast<int>(InstrumentForm::comfortable));
    EXPECT_EQ(instrument->size(), QSizeF(200, 144));

    // Counts replacements of the instrument; the steps below must change its form and height in
    // place.
    QSignalSpy rebuilt(cell, &InstrumentCellBase::instrumentChanged);
    // The last step goes back up, so the form must follow the height in both directions.
    const std::pair<double, InstrumentForm> steps[] = {
        {120, InstrumentForm::phone},
        {70, InstrumentForm::stacked},
        {60, InstrumentForm::ledger},
        {150, InstrumentForm::comfortable},
    };
    for (const auto &[height, form] : steps) {
        setHeight(height);
        EXPECT_EQ(cell->form(), form) << height;
        EXPECT_EQ(instrumentForm(), static_cast<int>(form)) << height;
        EXPECT_EQ(instrument->height(), height);
    }
    EXPECT_EQ(rebuilt.count(), 0) << "the same instrument takes each new form";
    EXPECT_EQ(cell->instrument(), instrument);

    // The width plays no part.
    cell->setWidth(20);
    EXPECT_EQ(cell->form(), InstrumentForm::comfortable);

    // At the same height of 150 the compact density gives stacked instead of comfortable.
    root->setProperty("compact", true);
    fixture.settle();
    EXPECT_EQ(cell->form(), InstrumentForm::stacked);
    setHeight(67);
    EXPECT_EQ(cell->form(), InstrumentForm::ledger);
}

TEST_F(InstrumentCellTest, HighContrastTypeScalesTheThresholds)
{
    setHeight(110);
    EXPECT_EQ(cell->typeScale(), 1.0);
    EXPECT_EQ(cell->form(), InstrumentForm::phone);

    // With type 1.2 times as large, a height of 110 is worth about 92 at normal scale, which is no
    // longer enough for the phone form.
    ds::Fernlo::of(cell)->setAppearance(ds::AppearanceMode::highContrast);
    fixture.settle();
    EXPECT_DOUBLE_EQ(cell->typeScale(), 1.2);
    EXPECT_EQ(cell->form(), InstrumentForm::stacked);
    EXPECT_EQ(instrumentForm(), static_cast<int>(InstrumentForm::stacked));
}

TEST_F(InstrumentCellTest, HoverShowsTheTooltipAfterTheDelay)
{
    fixture.hover(cell);
    EXPECT_TRUE(cell->hovered());
    EXPECT_FALSE(cell->tooltipShown());

    // Stops one millisecond short, so that the next single step must cross the exact limit.
    clock.advance(InstrumentCellBase::tooltipDelayMs - 1);
    fixture.settle();
    EXPECT_FALSE(cell->tooltipShown());
    EXPECT_TRUE(fixture.tooltipTexts().isEmpty());

    clock.advance(1);
    fixture.settle();
    EXPECT_TRUE(cell->tooltipShown());
    EXPECT_EQ(fixture.tooltipTexts(), QStringList{u"Normal 0–80 °C · Alarm ≥ 80"_s});

    // Leaving hides it, and a new hover waits the whole delay again.
    fixture.hover(QPointF(390, 290));
    EXPECT_FALSE(cell->hovered());
    EXPECT_FALSE(cell->tooltipShown());
    fixture.hover(cell);
    clock.advance(InstrumentCellBase::tooltipDelayMs - 1);
    EXPECT_FALSE(cell->tooltipShown());
    clock.advance(1);
    EXPECT_TRUE(cell->tooltipShown());

    // Emptied text takes the tooltip away at once.
    root->setProperty("tip", QString());
    // The clock does not move here, so the tooltip must vanish without a delay.
    fixture.settle();
    EXPECT_FALSE(cell->tooltipShown());
    EXPECT_TRUE(fixture.tooltipTexts().isEmpty());
}

TEST_F(InstrumentCellTest, NoTooltipWithoutText)
{
    root->setProperty("tip", QString());
    fixture.settle();
    fixture.hover(cell);
    clock.advance(5 * InstrumentCellBase::tooltipDelayMs);
    fixture.settle();
    EXPECT_FALSE(cell->tooltipShown());
    EXPECT_TRUE(fixture.tooltipTexts().isEmpty());
}

TEST_F(InstrumentCellTest, ATapShowsNoTooltip)
{
    const QPoint centre = cell->mapToScene(QPointF(100, 50)).toPoint();
    QPointingDevice *touch = QTest::createTouchDevice();
    // The temporary sequence sends its event when it is destroyed at the end of the statement.
    QTest::touchEvent(fixture.window.get(), touch).press(0, centre);
    fixture.settle();
    // Time passes once with the finger down and again after it lifts, so both phases are covered.
    clock.advance(2000);
    QTest::touchEvent(fixture.window.get(), touch).release(0, centre);
    fixture.settle();
    clock.advance(2000);
    EXPECT_FALSE(cell->tooltipShown());
    EXPECT_TRUE(fixture.tooltipTexts().isEmpty());
}

} // namespace
} // namespace korvo
