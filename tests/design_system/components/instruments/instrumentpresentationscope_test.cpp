/*
 * Checks how an instrument's form is chosen and how a presentation scope reaches the items below
 * it. A table feeds density, the stacked permission, height and scale to instrumentFormOf and
 * compares the results. The fixture loads two scopes and an item outside both, then counts the
 * signals of one panel's attached object while scope values change and items move. Both scopes
 * start with equal values, so a mere move between them can be told apart from a change of values.
 */
#include "design_system/components/instruments/instrumentpresentationscope.h"

#include "qml/qmlfixture.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QSignalSpy>

#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using ds::InstrumentDensity;
using ds::InstrumentForm;

struct FormCase {
    InstrumentDensity density;
    // Matters in the compact rows, where stacked appears only with it set; the comfortable rows
    // reach stacked without it.
    bool stackedAllowed;
    double height;
    double scale;
    InstrumentForm expected;
};

TEST(InstrumentFormOfTest, Table)
{
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    // NaN compares false with every number, so a plain chain of "height >= limit" tests would end
    // at the smallest form. The table requires the comfortable form instead, as for an infinite
    // height.
    constexpr double undefined = std::numeric_limits<double>::quiet_NaN();
    constexpr auto comfortable = InstrumentDensity::comfortable;
    constexpr auto compact = InstrumentDensity::compact;
    // At scale 1 the rows pin two limits: 144 is comfortable but 143.9 is phone, and in compact 68
    // is stacked but 67 is ledger. A larger scale raises the lower limits, as 70 at scale 1 is
    // stacked while 79 at 1.2 is only ledger. The limit of 144 does not grow: at 1.2 that height
    // is still comfortable.
    const FormCase cases[] = {
        {comfortable, false, 144, 1.0, InstrumentForm::comfortable},
        {comfortable, false, 143.9, 1.0, InstrumentForm::phone},
        {comfortable, false, 120, 1.0, InstrumentForm::phone},
        {comfortable, false, 100, 1.0, InstrumentForm::phone},
        {comfortable, false, 70, 1.0, InstrumentForm::stacked},
        {comfortable, false, 68, 1.0, InstrumentForm::stacked},
        {comfortable, false, 60, 1.0, InstrumentForm::ledger},
        {comfortable, false, 110, 1.2, InstrumentForm::stacked},
        {comfortable, false, 120, 1.2, InstrumentForm::phone},
        {comfortable, false, 79, 1.2, InstrumentForm::ledger},
        {comfortable, true, 144, 1.2, InstrumentForm::comfortable},
        {compact, true, 68, 1.0, InstrumentForm::stacked},
        {compact, true, 67, 1.0, InstrumentForm::ledger},
        {compact, true, 400, 1.0, InstrumentForm::stacked},
        {compact, true, 79, 1.2, InstrumentForm::ledger},
        {compact, false, 68, 1.0, InstrumentForm::ledger},
        {compact, false, 400, 1.0, InstrumentForm::ledger},
        {comfortable, false, unbounded, 1.0, InstrumentForm::comfortable},
        {comfortable, false, undefined, 1.0, InstrumentForm::comfortable},
        {compact, true, unbounded, 1.0, InstrumentForm::stacked},
        {compact, false, unbounded, 1.0, InstrumentForm::ledger},
    };
    for (const FormCase &c : cases) {
        // The rows share this one assertion, so the message prints all four inputs to identify the
        // row that failed.
        EXPECT_EQ(instrumentFormOf({c.density, c.stackedAllowed}, c.height, c.scale), c.expected)
            << ds::toString(c.density).toStdString() << " stacked=" << c.stackedAllowed << " height=" << c.height
            << " scale=" << c.scale;
    }
}

// Two scopes side by side, a panel in the first and one outside both; each
// panel reads the attached scope as a renderer does.
constexpr auto scopeDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

Item {
    InstrumentPresentationScope {
        objectName: "first"
        density: InstrumentDensity.InstrumentDensity.compact
        stackedAllowed: true
        Item {
            objectName: "panel"
            property bool inGrid: InstrumentPresentationScope.present
            property bool stacked: InstrumentPresentationScope.scope.stackedAllowed
            property int density: InstrumentPresentationScope.scope.density
        }
    }
    InstrumentPresentationScope {
        objectName: "second"
        density: InstrumentDensity.InstrumentDensity.compact
        stackedAllowed: true
    }
    Item {
        objectName: "outside"
        property bool inGrid: InstrumentPresentationScope.present
    }
}
)";

class InstrumentPresentationScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fixture.create(QString::fromUtf8(scopeDocument));
        ASSERT_NE(root, nullptr);
        first = fixture.find<InstrumentPresentationScopeItem>(root, u"first"_s);
        second = fixture.find<InstrumentPresentationScopeItem>(root, u"second"_s);
        panel = fixture.find<QQuickItem>(root, u"panel"_s);
        outside = fixture.find<QQuickItem>(root, u"outside"_s);
        ASSERT_TRUE(first && second && panel && outside);
        // Passing false looks the attached object up without creating it. It has to exist already,
        // because the panel's own bindings name the attached type.
        attached = qobject_cast<InstrumentPresentationScopeAttached *>(
            qmlAttachedPropertiesObject<InstrumentPresentationScopeItem>(panel, false));
        ASSERT_NE(attached, nullptr);
    }

    // The pointers below refer to items of the document loaded through this fixture; the test
    // class does not own them.
    testing::QmlFixture fixture;
    QQuickItem *root = nullptr;
    InstrumentPresentationScopeItem *first = nullptr;
    InstrumentPresentationScopeItem *second = nullptr;
    QQuickItem *panel = nullptr;
    QQuickItem *outside = nullptr;
    InstrumentPresentationScopeAttached *attached = nullptr;
};

TEST_F(InstrumentPresentationScopeTest, PanelsFindTheEnclosingScope)
{
    EXPECT_TRUE(panel->property("inGrid").toBool());
    EXPECT_TRUE(panel->property("stacked").toBool());
    EXPECT_EQ(panel->property("density").toInt(), static_cast<int>(InstrumentDensity::compact));
    // The C++ lookup has to agree with what the QML bindings read through the attached object.
    EXPECT_EQ(InstrumentPresentationScopeItem::maybeOf(panel),
              (InstrumentPresentationScope{InstrumentDensity::compact, true}));

    EXPECT_FALSE(outside->property("inGrid").toBool());
    // An item outside every scope and a null item both give an empty optional, so callers can pass
    // a null parent but cannot tell the two cases apart.
    EXPECT_EQ(InstrumentPresentationScopeItem::maybeOf(outside), std::nullopt);
    EXPECT_EQ(InstrumentPresentationScopeItem::maybeOf(nullptr), std::nullopt);
}

TEST_F(InstrumentPresentationScopeTest, ChangesReachDependantsOnlyWhenValuesDiffer)
{
    // The spies watch the panel's attached object, not the scope, so they count what actually
    // arrives at a dependant.
    QSignalSpy scopeChanges(attached, &InstrumentPresentationScopeAttached::scopeChanged);
    QSignalSpy presenceChanges(attached, &InstrumentPresentationScopeAttached::presentChanged);

    // The document already gave the first scope these very values, so neither setter may notify.
    first->setStackedAllowed(true);
    first->setDensity(InstrumentDensity::compact);
    EXPECT_EQ(scopeChanges.count(), 0);

    first->setStackedAllowed(false);
    // One real change sends one signal, and the panel's binding is up to date by the time the
    // setter returns.
    EXPECT_EQ(scopeChanges.count(), 1);
    EXPECT_FALSE(panel->property("stacked").toBool());

    first->setDensity(InstrumentDensity::comfortable);
    EXPECT_EQ(scopeChanges.count(), 2);
    EXPECT_EQ(panel->property("density").toInt(), static_cast<int>(InstrumentDensity::comfortable));
    // Values changed twice, but the panel was under a scope throughout, so its presence never
    // changed.
    EXPECT_EQ(presenceChanges.count(), 0);
}

TEST_F(InstrumentPresentationScopeTest, MovingFollowsTheNewScope)
{
    QSignalSpy scopeChanges(attached, &InstrumentPresentationScopeAttached::scopeChanged);
    QSignalSpy presenceChanges(attached, &InstrumentPresentationScopeAttached::presentChanged);

    // A scope with the same values notifies nobody.
    panel->setParentItem(second);
    EXPECT_EQ(scopeChanges.count(), 0);
    // Shows that the silent move did take effect: a panel still tied to the first scope would not
    // hear this change.
    second->setStackedAllowed(false);
    EXPECT_EQ(scopeChanges.count(), 1);
    first->setStackedAllowed(false);
    // The first scope now differs from its start, which also prepares the last check, where the
    // panel has to read comfortable on its return.
    first->setDensity(InstrumentDensity::comfortable);
    EXPECT_EQ(scopeChanges.count(), 1) << "the old scope no longer reaches the panel";

    // Out of every scope, and back under one through a moved ancestor.
    panel->setParentItem(outside);
    EXPECT_EQ(presenceChanges.count(), 1);
    EXPECT_FALSE(panel->property("inGrid").toBool());
    // The panel itself is not touched here, only its parent moves, so the attached object has to
    // follow its whole chain of ancestors.
    outside->setParentItem(first);
    EXPECT_EQ(presenceChanges.count(), 2);
    EXPECT_TRUE(panel->property("inGrid").toBool());
    EXPECT_EQ(panel->property("density").toInt(), static_cast<int>(InstrumentDensity::comfortable));
}

} // namespace
} // namespace korvo
