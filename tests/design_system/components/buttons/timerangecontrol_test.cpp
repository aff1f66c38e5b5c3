/*
 * Tests the time range control at two levels. Plain calls check which pieces a variant shows and
 * which texts the model derives from its presets and current key. The fixture then loads the
 * control in QML, finds its items by object name and drives them by invoked signals, methods or
 * real input events. Choices travel from the control's selected signal into the root's chosen
 * list, which the tests read back. Steps that open or close the menu wait for its state before
 * anything else is checked.
 */
#include "qml/qmlfixture.h"

#include "design_system/components/buttons/timerangecontrol.h"
#include "design_system/fonts/korvofonts.h"
#include "settle/settle.h"
#include "settle/windowshown.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// The order matters: activeIndex reports positions in this list, so 7d is index 2. The QML tests
// also expect one menu entry for each of the three presets.
QList<TimeRangePreset> shellPresets()
{
    return {{u"1h"_s, u"Last 1 hour"_s, u"1h"_s, 3600000},
            {u"6h"_s, u"Last 6 hours"_s, u"6h"_s, 21600000},
            {u"7d"_s, u"Last 7 days"_s, u"7d"_s, 604800000}};
}

// Both the model's setPresets and the QML presets property take a variant list, so each preset is
// wrapped in its own QVariant, in the same order.
QVariantList asVariants(const QList<TimeRangePreset> &presets)
{
    QVariantList list;
    for (const auto &p : presets)
        list.append(QVariant::fromValue(p));
    return list;
}

// Items in the visual tree below `root` (Repeater delegates and popup
// content are not QObject children).
void collectItems(QQuickItem *root, QList<QQuickItem *> &out)
{
    // Goes depth first, with each parent listed before its children; root itself is not added.
    for (QQuickItem *child : root->childItems()) {
        out.append(child);
        collectItems(child, out);
    }
}

// Returns the first match in the order of collectItems, or null when no item below root has the
// name. Root's own name is not looked at.
QQuickItem *rangeItemNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> all;
    collectItems(root, all);
    for (QQuickItem *item : all) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

struct PiecesCase
{
    TimeRangeControlVariant variant;
    bool refresh;
    TimeRangePieces expected;
};

TEST(TimeRangeControl, EachVariantShowsItsPieces)
{
    const PiecesCase cases[] = {
        {TimeRangeControlVariant::segments, true, {false, false, true, false}},
        {TimeRangeControlVariant::compact, true, {true, true, false, false}},
        {TimeRangeControlVariant::compact, false, {true, true, false, false}},
        {TimeRangeControlVariant::medium, true, {true, false, false, true}},
        {TimeRangeControlVariant::medium, false, {true, false, false, false}},
        {TimeRangeControlVariant::expanded, true, {true, false, true, true}},
        {TimeRangeControlVariant::expanded, false, {true, false, true, false}},
    };
    for (const PiecesCase &c : cases) {
        // The last digit of the trace is the refresh flag and the digits before it are the
        // variant, so a number ending in 1 is a case with refresh on.
        SCOPED_TRACE(static_cast<int>(c.variant) * 10 + c.refresh);
        const TimeRangePieces p = timeRangePieces(c.variant, c.refresh);
        EXPECT_EQ(p.menu, c.expected.menu);
        EXPECT_EQ(p.compactMenu, c.expected.compactMenu);
        EXPECT_EQ(p.segments, c.expected.segments);
        EXPECT_EQ(p.refresh, c.expected.refresh);
    }
}

TEST(TimeRangeControl, TriggerTextsForKnownAndCustomWindows)
{
    struct Case
    {
        TimeRangeControlVariantQml::Value variant;
        QString key;
        QString text;
        QString spoken;
        int active;
    };
    // A key that matches no preset, the empty one included, gives index -1 and the custom range
    // texts. Compact shows the short label, or an ellipsis for a custom range, while the spoken
    // name is the full label in each variant.
    const Case cases[] = {
        {TimeRangeControlVariantQml::Compact, u"7d"_s, u"7d"_s, u"Time range: Last 7 days"_s, 2},
        {TimeRangeControlVariantQml::Medium, u"7d"_s, u"Last 7 days"_s, u"Time range: Last 7 days"_s, 2},
        {TimeRangeControlVariantQml::Compact, u"custom"_s, u"\u2026"_s, u"Time range: Custom range"_s, -1},
        {TimeRangeControlVariantQml::Expanded, u"custom"_s, u"Custom range"_s, u"Time range: Custom range"_s, -1},
        {TimeRangeControlVariantQml::Medium, QString(), u"Custom range"_s, u"Time range: Custom range"_s, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TimeRangeControlModel model;
        model.setPresets(asVariants(shellPresets()));
        model.setVariant(c.variant);
        model.setCurrentKey(c.key);
        EXPECT_EQ(model.triggerText(), c.text);
        EXPECT_EQ(model.triggerAccessibleName(), c.spoken);
        EXPECT_EQ(model.activeIndex(), c.active);
    }
}

TEST(TimeRangeControl, TakesPresetsAsPlainObjectsToo)
{
    TimeRangeControlModel model;
    // A map is read by its keys, while the plain string is dropped instead of becoming an empty
    // preset. That leaves one entry, and the size is asserted first because the next line indexes
    // it.
    model.setPresets({QVariantMap{{u"key"_s, u"24h"_s}, {u"label"_s, u"Last 24 hours"_s},
                                  {u"shortLabel"_s, u"24h"_s}, {u"durationMs"_s, 86400000}},
                      u"not a preset"_s});
    ASSERT_EQ(model.presetList().size(), 1);
    EXPECT_EQ(model.presetList()[0], (TimeRangePreset{u"24h"_s, u"Last 24 hours"_s, u"24h"_s, 86400000}));
}

class TimeRangeQml : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerDesignSystemFonts(); }

    // Loads a root item holding one control of the given variant, with 7d as the current key, and
    // returns the control, or null if loading failed. It also sets m_root, which chosen() reads.
    // The handler only records the chosen key and leaves currentKey alone, so 7d stays the active
    // preset after a choice.
    QQuickItem *control(const QString &variant)
    {
        m_root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
Item {
    property var presets
    property var chosen: []
    property int refreshes: 0
    TimeRangeControl {
        objectName: "control"
        x: 20; y: 20
        variant: TimeRangeControlVariant.%1
        currentKey: "7d"
        presets: parent.presets
        refreshable: true
        onSelected: preset => parent.chosen = parent.chosen.concat([preset.key])
        onRefreshRequested: parent.refreshes++
    }
}
)"_s.arg(variant), {{u"presets"_s, asVariants(shellPresets())}});
        return m_root ? m_root->findChild<QQuickItem *>(u"control"_s) : nullptr;
    }
    // Reads through m_root, so control() must have succeeded before. Keys come in the order they
    // were chosen, repeats included.
    [[nodiscard]] QStringList chosen() const { return m_root->property("chosen").toStringList(); }

    korvo::testing::QmlFixture f;
    QQuickItem *m_root = nullptr;
};

TEST_F(TimeRangeQml, SegmentsMarkTheActiveOneAndStillSelectIt)
{
    QQuickItem *c = control(u"Segments"_s);
    ASSERT_NE(c, nullptr);
    auto *active = rangeItemNamed(c, u"segment-7d"_s);
    auto *other = rangeItemNamed(c, u"segment-1h"_s);
    ASSERT_TRUE(active && other);
    EXPECT_TRUE(active->property("active").toBool());
    EXPECT_FALSE(other->property("active").toBool());
    EXPECT_GE(active->width(), 44);

    // Emitting the signal directly needs no shown window or pointer. Choosing the segment that is
    // already active must still be reported, so both keys are expected, in click order.
    QMetaObject::invokeMethod(active, "clicked");
    QMetaObject::invokeMethod(other, "clicked");
    EXPECT_EQ(chosen(), (QStringList{u"7d"_s, u"1h"_s}));
}

TEST_F(TimeRangeQml, MenuMarksTheActivePresetAndChoosingReturnsFocus)
{
    f.motion->setReduceMotion(true);
    f.window->resize(600, 500);
    QQuickItem *c = control(u"Medium"_s);
    ASSERT_NE(c, nullptr);
    f.window->show();
    ASSERT_TRUE(korvo::testing::exposed(f.window.get()));
    // The trigger is reached as the grandparent of its text item. An item added or removed between
    // the two in the QML would make this point at the wrong one.
    auto *trigger = c->findChild<QQuickItem *>(u"timeRangeTriggerText"_s)->parentItem()->parentItem();
    ASSERT_NE(trigger, nullptr);
    auto *menu = trigger->property("menu").value<QObject *>();
    ASSERT_NE(menu, nullptr);

    QMetaObject::invokeMethod(trigger, "showMenu");
    QMetaObject::invokeMethod(trigger, "showMenu"); // a second tap opens nothing more
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return menu->property("opened").toBool(); }, u"menu->property('opened').toBool()"_s));
    EXPECT_TRUE(trigger->property("expanded").toBool());
    // The panel opens right below the trigger.
    EXPECT_EQ(menu->property("y").toDouble(), trigger->mapToScene({0, trigger->height()}).y());

    QList<QQuickItem *> all;
    QList<QQuickItem *> entries;
    collectItems(menu->property("contentItem").value<QQuickItem *>(), all);
    for (auto *item : all) {
        // Menu entries are recognised by shape: a label property together with a tapped signal.
        // indexOfSignal wants the full signature with its parentheses and returns -1 when there is
        // none, so other items that merely carry a label are passed over.
        if (item->property("label").isValid() && item->metaObject()->indexOfSignal("tapped()") >= 0)
            entries.append(item);
    }
    ASSERT_EQ(entries.size(), 3);
    QQuickItem *sixHours = nullptr;
    for (auto *entry : entries) {
        // Compares both ways, so the current preset must be marked and the other two must not.
        EXPECT_EQ(entry->property("selected").toBool(), entry->property("label").toString() == u"Last 7 days"_s);
        if (entry->property("label").toString() == u"Last 6 hours"_s)
            sixHours = entry;
    }
    ASSERT_NE(sixHours, nullptr);
    QMetaObject::invokeMethod(sixHours, "tapped");
    // Waits until the menu is no longer visible, so the checks on the choice, the expanded flag
    // and the focus describe the state after closing.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !menu->property("visible").toBool(); }, u"!menu->property('visible').toBool()"_s));
    EXPECT_EQ(chosen(), QStringList{u"6h"_s});
    EXPECT_FALSE(trigger->property("expanded").toBool());
    EXPECT_TRUE(trigger->hasActiveFocus());
}

TEST_F(TimeRangeQml, DismissingTheMenuSelectsNothing)
{
    f.motion->setReduceMotion(true);
    QQuickItem *c = control(u"Compact"_s);
    ASSERT_NE(c, nullptr);
    f.window->show();
    ASSERT_TRUE(korvo::testing::exposed(f.window.get()));
    auto *text = c->findChild<QQuickItem *>(u"timeRangeTriggerText"_s);
    EXPECT_EQ(text->property("text").toString(), u"7d"_s);
    auto *trigger = text->parentItem()->parentItem();
    auto *menu = trigger->property("menu").value<QObject *>();
    QMetaObject::invokeMethod(trigger, "showMenu");
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return menu->property("opened").toBool(); }, u"menu->property('opened').toBool()"_s));
    // The key goes to the window and not to the menu object, so this also covers that an open menu
    // receives Escape.
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !menu->property("visible").toBool(); }, u"!menu->property('visible').toBool()"_s));
    EXPECT_TRUE(chosen().isEmpty());
    EXPECT_FALSE(trigger->property("expanded").toBool());
}

TEST_F(TimeRangeQml, TriggerShowsPressesAndSaysWhetherItsMenuIsOpen)
{
    f.motion->setReduceMotion(true);
    f.window->resize(800, 500);
    QQuickItem *c = control(u"Expanded"_s);
    ASSERT_NE(c, nullptr);
    f.window->show();
    ASSERT_TRUE(korvo::testing::exposed(f.window.get()));
    auto *trigger = c->findChild<QQuickItem *>(u"timeRangeTriggerText"_s)->parentItem()->parentItem();
    auto *menu = trigger->property("menu").value<QObject *>();
    auto *ink = rangeItemNamed(trigger, u"timeRangeTriggerInk"_s);
    ASSERT_NE(ink, nullptr);
    // Accessible is an attached property, so its name can only be resolved through the imports of
    // the trigger's QML context. The lambda reads it anew on each call, which lets one helper
    // serve before, during and after the menu is open.
    const auto state = [&] {
        return QQmlProperty(trigger, u"Accessible.description"_s, qmlContext(trigger)).read().toString();
    };
    EXPECT_EQ(state(), u"Collapsed"_s);
    EXPECT_EQ(ink->opacity(), 0);

    // Mouse events take window coordinates, so the trigger's centre is mapped to the scene and
    // rounded to whole pixels.
    const QPoint centre = trigger->mapToScene({trigger->width() / 2, trigger->height() / 2}).toPoint();
    QTest::mouseMove(f.window.get(), centre);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return ink->opacity() > 0; }, u"ink->opacity() > 0"_s));
    const double hoverInk = ink->opacity();
    QTest::mousePress(f.window.get(), Qt::LeftButton, {}, centre);
    // The pointer still hovers during the press, so the ink is compared with the hover level and
    // not with zero. There is no wait here: the ink must deepen as part of handling the press.
    EXPECT_GT(ink->opacity(), hoverInk);
    f.picture(u"time-range"_s, u"trigger-pressed"_s);
    // Here the menu is opened by a real click, where the other menu tests call showMenu.
    QTest::mouseRelease(f.window.get(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return menu->property("opened").toBool(); }, u"menu->property('opened').toBool()"_s));
    EXPECT_EQ(state(), u"Expanded"_s);

    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !menu->property("visible").toBool(); }, u"!menu->property('visible').toBool()"_s));
    EXPECT_EQ(state(), u"Collapsed"_s);

    // The segments highlight under the pointer.
    auto *segment = rangeItemNamed(c, u"segment-1h"_s);
    ASSERT_NE(segment, nullptr);
    QTest::mouseMove(f.window.get(), segment->mapToScene({segment->width() / 2, segment->height() / 2}).toPoint());
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return segment->property("hovered").toBool(); }, u"segment->property('hovered').toBool()"_s));
}

} // namespace
