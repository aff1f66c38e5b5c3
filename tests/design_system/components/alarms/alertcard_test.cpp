/*
 * Loads an AlertCard from QML source in a window and checks what a user sees, presses or hears:
 * the parts shown at a given width, the buttons offered for the connected handlers, fading,
 * contrast and accessible text. alertCardDocument writes the source, AlertCardView shows it and
 * finds the card, and the tests look up the inner items by name. Handlers count into properties of
 * the root, which are read back after each interaction.
 */
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include "design_system/components/alarms/alertcarditem.h"
#include "design_system/theme/fernlo.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// One AlertCard of `width` with `props`, in a window; the root counts the
// callbacks it receives.
QByteArray alertCardDocument(double width, const QString &props)
{
    // Each arg call fills the lowest number still open, so the width has to come before props. As
    // props goes in last, a percent sign in it is not taken for a placeholder.
    return uR"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    property int acknowledged: 0
    property int shelved: 0
    property int unshelved: 0
    property int opened: 0
    property int evidenceOpened: 0
    AlertCard {
        objectName: "card"
        width: %1
        name: "Boiler 2 outlet temperature high"
        %2
    }
}
)"_s.arg(width)
        .arg(props)
        .toUtf8();
}

// Shows one card and finds it. The card pointer stays null when the source gives no root or no
// such child, so tests assert it first. A test may make several views on one fixture; its lookups
// then concern the newest.
struct AlertCardView {
    AlertCardView(korvo::testing::QmlFixture &f, double width, const QString &props)
    {
        // The window is 40 wider than the card's whole pixels: 514.9 becomes 514 and gives 554,
        // which still holds the full card.
        root = f.showSource(alertCardDocument(width, props), QSize(int(width) + 40, 900));
        card = root ? root->findChild<AlertCardItem *>(u"card"_s) : nullptr;
    }
    QQuickItem *root = nullptr;
    AlertCardItem *card = nullptr;
};

// Index 3 is the value 86, the first above the limit of 85.
const QString kAlertCardEvidence = u"trend: [70, 74, 79, 86, 92]; limitValue: 85; breachIndex: 3"_s;

TEST(AlertCard, RowBodyTurnsToOneRowAt480)
{
    korvo::testing::QmlFixture f;
    // Row inset 16 on both sides plus the 3 px accent bar.
    for (const auto &[width, wide] : {std::pair{515.0, true}, std::pair{514.9, false}}) {
        // 515 - 2 * 16 - 3 = 480 of inner width gives the single row; 514.9 leaves 479.9 and gives
        // the narrow form.
        AlertCardView v(f, width, u"severity: AlertSeverity.AlertSeverity.warning"_s);
        ASSERT_TRUE(v.card);
        // Both forms are looked up, so a card that shows both or neither fails as well.
        EXPECT_EQ(f.visibleItem(u"alert-row-wide"_s) != nullptr, wide) << width;
        EXPECT_EQ(f.visibleItem(u"alert-row-narrow"_s) != nullptr, !wide) << width;
    }
}

TEST(AlertCard, FocusEvidenceIs84HighFrom560And72Below)
{
    korvo::testing::QmlFixture f;
    // Focus inset 20 from 560 of card width, plus the accent bar.
    struct Case {
        double cardWidth;
        double sparkHeight;
    };
    // 603 - 2 * 20 - 3 = 560, just enough for the high sparkline; 602.9 leaves 559.9 and gives 72.
    // The pair at 987 and 986.9 shows that the height does not change there.
    const Case cases[] = {{987, 84}, {986.9, 84}, {603, 84}, {602.9, 72}};
    for (const Case &c : cases) {
        AlertCardView v(f, c.cardWidth,
                        u"variant: AlertCardVariant.AlertCardVariant.focus; valueText: \"92 °C\"; limitText: \"85 °C\"; "_s
                            + kAlertCardEvidence);
        ASSERT_TRUE(v.card);
        QQuickItem *spark = f.visibleItem(u"alert-focus-sparkline"_s);
        ASSERT_TRUE(spark) << c.cardWidth;
        EXPECT_EQ(spark->height(), c.sparkHeight) << c.cardWidth;
    }
    // No limit value: no evidence in any class.
    AlertCardView bare(f, 987, u"variant: AlertCardVariant.AlertCardVariant.focus; trend: [1, 2, 3]"_s);
    EXPECT_EQ(f.visibleItem(u"alert-focus-sparkline"_s), nullptr);
}

TEST(AlertCard, OffersOnlyTheControlsWhoseHandlersAreGiven)
{
    korvo::testing::QmlFixture f;
    // No onMute here: an action is offered only when its signal has a handler.
    AlertCardView v(f, 640, u"onAcknowledge: parent.acknowledged++; onShelve: parent.shelved++"_s);
    ASSERT_TRUE(v.card);
    EXPECT_TRUE(f.visibleItem(u"alert-action-Shelve"_s));
    EXPECT_TRUE(f.visibleItem(u"alert-action-Acknowledge"_s));
    EXPECT_EQ(f.visibleItem(u"alert-action-Mute"_s), nullptr);
    // The first actions of a new card show at once, without a fade.
    EXPECT_EQ(f.visibleItem(u"alert-action-Shelve"_s)->parentItem()->opacity(), 1.0);
    // The handlers only count and leave the card's lifecycle alone, so Shelve is still there for
    // the second click.
    f.click(u"alert-action-Acknowledge"_s);
    f.click(u"alert-action-Shelve"_s);
    EXPECT_EQ(v.root->property("acknowledged").toInt(), 1);
    EXPECT_EQ(v.root->property("shelved").toInt(), 1);

    // Acknowledged and shelved: only lifting the shelving stays.
    AlertCardView shelved(f, 640,
                          u"lifecycle: AlertLifecycle.AlertLifecycle.acknowledged; shelvedText: \"Shelved until 2 PM\"; "
                          "onAcknowledge: {} onShelve: {} onMute: {} onUnshelve: parent.unshelved++"_s);
    // All four handlers are connected, so Acknowledge and Shelve are absent because of the card's
    // state alone.
    EXPECT_TRUE(f.visibleItem(u"alert-action-Un-shelve"_s));
    EXPECT_EQ(f.visibleItem(u"alert-action-Acknowledge"_s), nullptr);
    EXPECT_EQ(f.visibleItem(u"alert-action-Shelve"_s), nullptr);
    f.click(u"alert-action-Un-shelve"_s);
    EXPECT_EQ(shelved.root->property("unshelved").toInt(), 1);
}

TEST(AlertCard, FocusKeepsUnshelveWithoutAcknowledgeOnceAcknowledged)
{
    korvo::testing::QmlFixture f;
    AlertCardView v(f, 700,
                    u"variant: AlertCardVariant.AlertCardVariant.focus; lifecycle: AlertLifecycle.AlertLifecycle.acknowledged; "
                    "shelvedText: \"Shelved\"; onAcknowledge: {} onUnshelve: {}"_s);
    ASSERT_TRUE(v.card);
    EXPECT_TRUE(f.visibleItem(u"alert-quiet-Un-shelve"_s));
    EXPECT_EQ(f.visibleItem(u"alert-focus-ack"_s), nullptr);
}

TEST(AlertCard, AcknowledgingTheLastActionFadesTheColumnAndCollapsesTheWideSlot)
{
    korvo::testing::QmlFixture f;
    // Made before the card, so that the fade runs on the stepped clock.
    korvo::testing::SteppedAnimationDriver driver;
    AlertCardView v(f, 1100, u"variant: AlertCardVariant.AlertCardVariant.focus; onAcknowledge: {}"_s);
    ASSERT_TRUE(v.card);
    QQuickItem *actions = f.visibleItem(u"alert-focus-actions"_s);
    ASSERT_TRUE(actions);
    QQuickItem *name = f.item(u"alert-focus-name"_s);
    ASSERT_TRUE(name);
    const double narrowMain = name->width();

    v.card->setLifecycle(AlertLifecycle::acknowledged);
    f.settle();
    // 100 of the fade's 200 ms: the opacity is 0.5 and the item is still visible, although the
    // card has no action left.
    driver.advance(100);
    EXPECT_TRUE(actions->isVisible());
    EXPECT_NEAR(actions->opacity(), 0.5, 1e-6);
    EXPECT_EQ(name->width(), narrowMain); // the main column keeps its place while they leave
    driver.advance(100);
    // Settling after the last step lets the collapsed slot reach the layout before the width is
    // read.
    f.settle();
    EXPECT_FALSE(actions->isVisible());
    EXPECT_GT(name->width(), narrowMain + 300); // the slot collapsed
}

TEST(AlertCard, HighContrastAcknowledgeHasNoTintAndATwoPixelOutline)
{
    korvo::testing::QmlFixture f;
    AlertCardView v(f, 700, u"variant: AlertCardVariant.AlertCardVariant.focus; onAcknowledge: {}"_s);
    ASSERT_TRUE(v.card);
    auto *surface = f.visibleItem(u"alert-focus-ack-surface"_s);
    ASSERT_TRUE(surface);
    EXPECT_GT(surface->property("color").value<QColor>().alpha(), 0); // tinted in the dark look
    // The border is a grouped property, so its width is read from the object it returns.
    EXPECT_EQ(surface->property("border").value<QObject *>()->property("width").toDouble(), 1.5);

    // Switched while the card is shown, which covers a live change of appearance and not just
    // creation in high contrast.
    Fernlo::of(v.root)->setAppearance(AppearanceMode::highContrast);
    f.settle();
    EXPECT_EQ(surface->property("color").value<QColor>().alpha(), 0);
    EXPECT_EQ(surface->property("border").value<QObject *>()->property("width").toDouble(), 2.0);
}

TEST(AlertCard, SpeaksOneSentenceAndOpensOnTap)
{
    korvo::testing::QmlFixture f;
    AlertCardView v(f, 640,
                    u"variant: AlertCardVariant.AlertCardVariant.focus; valueText: \"92 °C\"; "
                    "breachDirection: BreachDirection.BreachDirection.above; mutedText: \"Muted for you\"; "
                    "evidenceLabel: \"Boiler 2 outlet\"; onOpenEvidence: parent.evidenceOpened++; onOpen: parent.opened++"_s);
    ASSERT_TRUE(v.card);
    // The name is read through the accessibility interface, the way a screen reader gets it.
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(v.card);
    ASSERT_NE(node, nullptr);
    // The limit text was never given: it reads as nothing.
    EXPECT_EQ(node->text(QAccessible::Name),
              u"Critical alert, unacknowledged: Boiler 2 outlet temperature high, Muted for you, 92 °C limit"_s);

    QQuickItem *link = f.visibleItem(u"alert-focus-evidence-link"_s);
    ASSERT_TRUE(link);
    QAccessibleInterface *linkNode = QAccessible::queryAccessibleInterface(link);
    ASSERT_NE(linkNode, nullptr);
    EXPECT_EQ(linkNode->text(QAccessible::Name), u"Open Boiler 2 outlet"_s);
    EXPECT_EQ(linkNode->role(), QAccessible::Button);
    f.click(link);
    EXPECT_EQ(v.root->property("evidenceOpened").toInt(), 1);

    f.click(f.item(u"alert-focus-name"_s));
    // Exactly 1 also shows that the tap on the evidence link did not open the card.
    EXPECT_EQ(v.root->property("opened").toInt(), 1);

    // Keyboard: the card's focus ring activates onOpen.
    QQuickItem *ring = f.item(u"alert-card-open"_s);
    ASSERT_TRUE(ring);
    // Focus is given with the Tab reason, as for a user who arrives by keyboard.
    ring->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(f.window.get(), Qt::Key_Return);
    f.settle();
    EXPECT_EQ(v.root->property("opened").toInt(), 2);
}

} // namespace
