// The variable bar on screen: one chip per pickable variable, a tap opens
// the chip's menu, and choices reach the dashboard's variable state.
#include "core/kernel/future.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/variables/variableoptions.h"
#include "data/sitedata/variables/variablestate.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "features/dashboard_viewer/ui/variablepickermodel.h"
#include "ui/viewmodel/containerscope.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::waitUntil;

namespace {

// Drives a DashboardVariableBar in a QML window and checks its chips, its menus and the selections
// they store. The fixture's showBar builds a provider container with the dashboard and the options
// of "line" overridden, attaches it to the QML engine and loads the document. Tests then act on
// items and compare two views of the result: item properties, and the variable state read back
// from the container. The options of "line" wait on a promise, so the loading stage holds until a
// test sets it. The picker model test skips the clicks and attaches a model to the same container.
const SiteDashboardKey varBarKey{u"north"_s, u"pumps"_s};

// Selections and option lists travel as comma-joined text: a current of "L1,L2" means two values
// are selected at the start.
TemplateVariable varBarVariable(const QString &name, const QString &type, const QString &query,
                                const QString &current, bool multi = false, bool includeAll = false)
{
    TemplateVariable v;
    v.name = name;
    v.type = type;
    v.query = query;
    v.current = current;
    v.multi = multi;
    v.includeAll = includeAll;
    return v;
}

// Takes the dashboard by value, so the coroutine frame owns its copy however late it runs.
QCoro::Task<CachedData<Dashboard>> varBarServe(Dashboard dashboard)
{
    co_return CachedData<Dashboard>{std::move(dashboard), QDateTime::currentDateTimeUtc(), false};
}

// Options held until the test lets them through.
QCoro::Task<QStringList> varBarHeldOptions(Future<void> gate, QStringList options)
{
    // The options parameter is a copy in the coroutine frame, so it outlives the temporary list
    // made in the override's lambda during this wait.
    co_await gate;
    co_return options;
}

// The slug and dashboardUid literals must equal varBarKey, or the bar would ask for a dashboard
// that the overrides don't cover. The bar keeps 16 free on either side, so a root 300 wide leaves
// it 268.
constexpr auto varBarDocument = R"qml(
import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardViewer

Rectangle {
    color: Fernlo.scaffoldBackground
    DashboardVariableBar {
        objectName: "bar"
        x: 16; y: 16
        width: parent.width - 32
        slug: "north"
        dashboardUid: "pumps"
    }
}
)qml";

class VariableBarTest : public ::testing::Test {
protected:
    VariableBarTest() { qml.settler = [] { korvo::testing::settleUntilQuiet(); }; }
    ~VariableBarTest() override
    {
        // Order matters here: the items go first, then the engine lets go of the container, and
        // only then is the container destroyed, so no living item is left pointing at it.
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        container.reset();
        // Lets an options coroutine that is still waiting run to its end, which the settling below
        // gives it time for.
        gate.setValue();
        korvo::testing::settleUntilQuiet();
    }

    // Can be called several times in one test. Each call makes a new container, so selections from
    // an earlier bar don't carry over, and item pointers taken before the call must be fetched
    // again. Returns null if the document gave no root item, which callers assert on.
    QQuickItem *showBar(const Dashboard &dashboard, QSize size = {900, 420})
    {
        // The assignment to container below destroys the former one, so its items and the engine's
        // link to it have to go first, as in the destructor.
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWith(dashboardProvider(varBarKey), [dashboard](Ref) { return varBarServe(dashboard); }),
            overrideWith(variableOptionsProvider(VariableOptionsKey{varBarKey.slug, varBarKey.uid, u"line"_s}),
                         [this](Ref) {
                             return varBarHeldOptions(gate.future(), {u"L1"_s, u"L2"_s, u"L3"_s});
                         }),
        });
        // Attached before the document loads, so the bar has its container from the moment it is
        // created.
        attachContainer(&qml.engine, container.get());
        QQuickItem *root = qml.showSource(varBarDocument, size);
        if (root)
            waitUntil([&] { return container->read(dashboardProvider(varBarKey)).hasValue(); }, u"the dashboard"_s);
        // The dashboard comes from a coroutine and may arrive after the document has loaded;
        // settling lets the chips and their layout catch up before a test measures them.
        qml.settle();
        return root;
    }

    // The stored form, such as "L1,L2" or "$__all", as opposed to the text on the chip. Needs an
    // earlier showBar, since container is null until then.
    [[nodiscard]] QString selection(const QString &name) const
    {
        return container->read(variableStateProvider(varBarKey)).value(name);
    }
    [[nodiscard]] QString chipLabel(const QString &name) const
    {
        QQuickItem *chip = qml.visibleItem(u"variable-chip-"_s + name);
        QQuickItem *label = chip ? korvo::testing::QmlFixture::itemIn(chip, u"variable-chip-label"_s) : nullptr;
        return label ? label->property("text").toString() : u"<none>"_s;
    }
    // Asks the chip for its menu object rather than searching for entries on screen. A missing
    // chip or menu counts as closed.
    [[nodiscard]] bool menuOpen(const QString &name) const
    {
        QQuickItem *chip = qml.item(u"variable-chip-"_s + name);
        QObject *menu = chip ? chip->property("menu").value<QObject *>() : nullptr;
        return menu && menu->property("visible").toBool();
    }

    // Four variables of which three get chips, as "site" is a constant. "agg" takes a single
    // value, "line" is both multi and include-all, and "shift" holds a value too long for its
    // label. Only "line" has its options overridden, so only its menu waits on the gate.
    static Dashboard threeVariables()
    {
        Dashboard d;
        d.uid = varBarKey.uid;
        d.templating = {
            varBarVariable(u"site"_s, u"constant"_s, u"north"_s, u"north"_s),
            varBarVariable(u"agg"_s, u"custom"_s, u"avg,max,min"_s, u"avg"_s),
            varBarVariable(u"line"_s, u"custom"_s, u"L1,L2,L3"_s, u"L1,L2"_s, true, true),
            varBarVariable(u"shift"_s, u"custom"_s, u"early,late,a very long shift name that runs past the chip"_s,
                           u"a very long shift name that runs past the chip"_s),
        };
        return d;
    }

    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    Promise<void> gate;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace

TEST_F(VariableBarTest, OneChipPerPickableVariableInOrder)
{
    ASSERT_NE(showBar(threeVariables()), nullptr);
    QQuickItem *bar = qml.item(u"bar"_s);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(qml.visibleItem(u"variable-chip-site"_s), nullptr) << "constants get no chip";
    QQuickItem *agg = qml.visibleItem(u"variable-chip-agg"_s);
    QQuickItem *line = qml.visibleItem(u"variable-chip-line"_s);
    QQuickItem *shift = qml.visibleItem(u"variable-chip-shift"_s);
    ASSERT_TRUE(agg && line && shift);
    // In the wide window the chips share one row, so x alone shows their order.
    EXPECT_LT(agg->x(), line->x());
    EXPECT_LT(line->x(), shift->x());
    EXPECT_GE(agg->height(), 44);
    // One row: the bar adds no height of its own around the chips.
    EXPECT_EQ(bar->height(), agg->height());

    EXPECT_EQ(chipLabel(u"agg"_s), u"avg"_s);
    EXPECT_EQ(chipLabel(u"line"_s), u"L1, L2"_s);
    QQuickItem *longLabel = korvo::testing::QmlFixture::itemIn(shift, u"variable-chip-label"_s);
    ASSERT_NE(longLabel, nullptr);
    // The label's width stops at 180, however long the value is.
    EXPECT_EQ(longLabel->width(), 180) << "cut with an ellipsis";
    EXPECT_TRUE(longLabel->property("truncated").toBool());
    QObject *picker = agg->property("picker").value<QObject *>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->property("accessibleName").toString(), u"agg: avg"_s);
    qml.picture(u"png-varbar"_s, u"bar-3-chips-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"png-varbar"_s, u"bar-3-chips-light"_s, ds::AppearanceMode::light);

    // A narrow window wraps the chips onto further lines.
    ASSERT_NE(showBar(threeVariables(), {300, 300}), nullptr);
    // The second showBar destroyed the first bar's items, so the old pointers are dead.
    agg = qml.visibleItem(u"variable-chip-agg"_s);
    shift = qml.visibleItem(u"variable-chip-shift"_s);
    ASSERT_TRUE(agg && shift);
    EXPECT_GT(shift->y(), agg->y());
    // More than two chip heights means several rows with a gap between them: with chips 44 high,
    // two rows touching would give just 88.
    EXPECT_GT(qml.item(u"bar"_s)->height(), agg->height() * 2);

    Dashboard one;
    one.uid = varBarKey.uid;
    one.templating = {varBarVariable(u"point"_s, u"custom"_s, u"treated,reservoir"_s, u"treated"_s)};
    ASSERT_NE(showBar(one), nullptr);
    EXPECT_NE(qml.visibleItem(u"variable-chip-point"_s), nullptr);
    qml.picture(u"png-varbar"_s, u"bar-1-chip-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"png-varbar"_s, u"bar-1-chip-light"_s, ds::AppearanceMode::light);

    // A dashboard whose only variable is a constant shows no bar.
    Dashboard constantOnly;
    constantOnly.uid = varBarKey.uid;
    constantOnly.templating = {varBarVariable(u"site"_s, u"constant"_s, u"north"_s, u"north"_s)};
    ASSERT_NE(showBar(constantOnly), nullptr);
    // Looked up with item rather than visibleItem, because the bar is expected to exist but be
    // hidden.
    bar = qml.item(u"bar"_s);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->height(), 0);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(VariableBarTest, SingleChoiceSetsTheVariableAndClosesTheMenu)
{
    ASSERT_NE(showBar(threeVariables()), nullptr);
    qml.click(u"variable-chip-agg"_s);
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"variable-menu-item-max"_s) != nullptr; }, u"the menu entry"_s));
    EXPECT_TRUE(menuOpen(u"agg"_s));
    EXPECT_EQ(qml.visibleItem(u"variable-menu-item-All"_s), nullptr) << "not include-all";
    EXPECT_TRUE(qml.visibleItem(u"variable-menu-item-avg"_s)->property("selected").toBool());
    EXPECT_FALSE(qml.visibleItem(u"variable-menu-item-max"_s)->property("selected").toBool());
    // Entries made under the pointer take it as hovering until it moves.
    for (const QString &entry : {u"avg"_s, u"max"_s, u"min"_s})
        qml.hover(qml.visibleItem(u"variable-menu-item-"_s + entry));
    // Parks the pointer on empty ground inside the 900 by 420 window, so no entry is drawn as
    // hovered in the pictures.
    qml.hover(QPointF(800, 300));
    qml.picture(u"png-varbar"_s, u"bar-single-menu-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"png-varbar"_s, u"bar-single-menu-light"_s, ds::AppearanceMode::light);

    qml.click(u"variable-menu-item-max"_s);
    qml.settle();
    EXPECT_EQ(selection(u"agg"_s), u"max"_s);
    EXPECT_FALSE(menuOpen(u"agg"_s));
    EXPECT_EQ(chipLabel(u"agg"_s), u"max"_s);

    // From the keyboard: the focused chip opens its menu on Enter.
    QQuickItem *chip = qml.visibleItem(u"variable-chip-agg"_s);
    ASSERT_NE(chip, nullptr);
    chip->forceActiveFocus(Qt::TabFocusReason);
    // The key goes to the window, which passes it to the item with active focus, hence the
    // forceActiveFocus call before it.
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    qml.settle();
    EXPECT_TRUE(menuOpen(u"agg"_s));
}

TEST_F(VariableBarTest, MultiMenuShowsLoadingThenTogglesAndStaysOpen)
{
    ASSERT_NE(showBar(threeVariables()), nullptr);
    qml.click(u"variable-chip-line"_s);
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"variable-menu-item-Loading…"_s) != nullptr; }, u"the menu entry"_s));
    EXPECT_FALSE(qml.visibleItem(u"variable-menu-item-Loading…"_s)->isEnabled()) << "inert";
    ASSERT_NE(qml.visibleItem(u"variable-menu-item-All"_s), nullptr);

    gate.setValue();
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"variable-menu-item-L3"_s) != nullptr; }, u"the menu entry"_s));
    EXPECT_EQ(qml.visibleItem(u"variable-menu-item-Loading…"_s), nullptr);
    EXPECT_TRUE(qml.visibleItem(u"variable-menu-item-L1"_s)->property("selected").toBool());
    // Two values picked by name are not "All", so that entry stays unmarked.
    EXPECT_FALSE(qml.visibleItem(u"variable-menu-item-All"_s)->property("selected").toBool());
    qml.picture(u"png-varbar"_s, u"bar-multi-menu-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"png-varbar"_s, u"bar-multi-menu-light"_s, ds::AppearanceMode::light);

    // "L1,L2" plus L3 gives "L1,L2,L3". Picking every option by hand keeps the list and doesn't
    // turn it into "$__all", so the chip counts "3 selected".
    qml.click(u"variable-menu-item-L3"_s);
    EXPECT_EQ(selection(u"line"_s), u"L1,L2,L3"_s);
    EXPECT_TRUE(menuOpen(u"line"_s));
    EXPECT_EQ(chipLabel(u"line"_s), u"3 selected"_s);
    EXPECT_TRUE(qml.visibleItem(u"variable-menu-item-L3"_s)->property("selected").toBool()) << "updates while open";

    qml.click(u"variable-menu-item-All"_s);
    EXPECT_EQ(selection(u"line"_s), u"$__all"_s);
    EXPECT_TRUE(menuOpen(u"line"_s));
    EXPECT_EQ(chipLabel(u"line"_s), u"All"_s);

    // Deselecting the last value selects all again.
    qml.click(u"variable-menu-item-L2"_s);
    EXPECT_EQ(selection(u"line"_s), u"L2"_s);
    qml.click(u"variable-menu-item-L2"_s);
    EXPECT_EQ(selection(u"line"_s), u"$__all"_s);
    EXPECT_TRUE(menuOpen(u"line"_s));
}

// Runs the model without a menu. The picker is a local, so it is gone before the fixture destroys
// the container it is attached to.
TEST_F(VariableBarTest, PickerModelFollowsItsVariableAsAnItemModel)
{
    ASSERT_NE(showBar(threeVariables()), nullptr);
    VariablePickerModel picker;
    // Created before the model has a container, so it watches each later change of rows; in Fatal
    // mode a breach of the item model contract aborts the test.
    QAbstractItemModelTester tester(picker.entries(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    picker.setSlug(varBarKey.slug);
    picker.setDashboardUid(varBarKey.uid);
    picker.setName(u"line"_s);
    picker.attachTo(*container);
    // The label comes from the selection alone, so it is right while the options are still held.
    EXPECT_EQ(picker.label(), u"L1, L2"_s);
    const auto labels = [&] {
        QStringList out;
        for (const VariableMenuEntry &entry : picker.entries()->entries())
            out.append(entry.label);
        return out;
    };
    EXPECT_EQ(labels(), (QStringList{u"All"_s, u"Loading…"_s}));
    // Row 1 is the loading note here; choosing it must leave the selection as it was. The result
    // of choose tells whether the menu should close.
    EXPECT_FALSE(picker.choose(1)) << "inert";
    EXPECT_EQ(selection(u"line"_s), u"L1,L2"_s);

    gate.setValue();
    ASSERT_TRUE(waitUntil([&] { return picker.entries()->rowCount() == 4; }, u"the picker's entries"_s));
    EXPECT_EQ(labels(), (QStringList{u"All"_s, u"L1"_s, u"L2"_s, u"L3"_s}));
    // Row 1 is now L1, which is selected, so choosing it takes it out: "L1,L2" becomes "L2".
    EXPECT_FALSE(picker.choose(1)) << "include-all menus stay open";
    EXPECT_EQ(selection(u"line"_s), u"L2"_s);
    EXPECT_EQ(picker.label(), u"L2"_s);
    EXPECT_EQ(picker.accessibleName(), u"line: L2"_s);

    // Another variable of the same chip: a single-value one closes on a choice.
    picker.setName(u"agg"_s);
    ASSERT_TRUE(waitUntil([&] { return picker.entries()->rowCount() == 3; }, u"the picker's entries"_s));
    // There is no "All" row for "agg", so the rows are avg, max and min, and row 2 is min.
    EXPECT_TRUE(picker.choose(2));
    EXPECT_EQ(selection(u"agg"_s), u"min"_s);
    // Row 7 lies past the three entries and is refused.
    EXPECT_FALSE(picker.choose(7));
}
