/*
 * Drives the equipment alarm card in a QML scene and checks what it animates, shows, announces and
 * emits. Most tests build one card from a QML text, change a property from C++, let the scene
 * settle and look up child items by object name. Tests that follow the glow or the erupt over time
 * create a stepped clock, so animation time moves by the amounts passed to advance(). Inside an
 * AmbientMotionScope the scope's ledger decides whether a card may breathe, and some tests read or
 * fill that ledger directly. The ornament test works on plain images without a scene.
 */
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"
#include "qml/warninglog.h"

#include "design_system/components/alarms/equipmentalarmcarditem.h"
#include "design_system/components/alarms/equipmentcardpaint.h"
#include "design_system/motion/ambientloop.h"
#include "design_system/motion/ambientmotionscope.h"
#include "design_system/theme/fernlo.h"

#include <gtest/gtest.h>

#include <QList>
#include <QKeyEvent>

#include <cmath>
#include <QQmlExpression>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace korvo::ds;
using korvo::testing::QmlFixture;
using korvo::testing::SteppedAnimationDriver;

namespace {

// One card with the plant overview's usual texts; %1 adds properties.
QString eqItemCardDoc(const QString &extra, bool scoped = false)
{
    // The sample data agree with each other: the trend's entry at index 3 is 86, the first above
    // the limit of 85, so breachIndex is 3. The extra text may hold several properties parted by
    // semicolons, but none already listed here, because QML refuses a property assigned twice in
    // one object.
    const QString card = uR"(
        EquipmentAlarmCard {
            objectName: "card"
            width: 400
            equipment: "Boiler 2"
            valueText: "92.4 °C"
            limitText: "85 °C"
            sinceText: "since 3:04 PM"
            badge: "ALARM"
            stateLabel: "UNACKNOWLEDGED"
            trend: [80, 82, 84, 86, 90, 92.4]
            limitValue: 85
            breachIndex: 3
            %1
        })"_s.arg(extra);
    // The scope is the root itself, so the card's parentItem() is the scope. Tests that need the
    // ledger rely on this when they cast the parent.
    if (scoped)
        return u"import QtQuick\nimport Korvo.DesignSystem\nimport Korvo.DesignSystem.Instruments\nAmbientMotionScope { objectName: \"scope\"; ledger: AmbientMotionLedger {}\n%1\n}"_s
            .arg(card);
    return u"import QtQuick\nimport Korvo.DesignSystem\nimport Korvo.DesignSystem.Instruments\nItem {\n%1\n}"_s.arg(card);
}

// Gives null when the document yields no root or no item named "card", so callers assert the
// result before they use it.
EquipmentAlarmCardItem *eqItemCard(QmlFixture &f, const QString &extra, bool scoped = false)
{
    QQuickItem *root = f.create(eqItemCardDoc(extra, scoped));
    return root ? root->findChild<EquipmentAlarmCardItem *>(u"card"_s) : nullptr;
}

// Three unacknowledged cards compete for two breathing slots. The test doesn't assume which two
// win: it sorts the cards by breathing() and works with the outcome.
TEST(EquipmentAlarmCard, ThreeBloomingCardsOnlyTwoBreathe)
{
    QmlFixture f;
    SteppedAnimationDriver clock;
    const QString card = uR"(
        EquipmentAlarmCard { objectName: "%1"; width: 360; equipment: "%1"; valueText: "9"; badge: "ALARM"
                             stateLabel: "UNACKNOWLEDGED"; acknowledges: true })"_s;
    // The three-argument arg() fills %1, %2 and %3 in one pass. The Column sits between the scope
    // and the cards, so here the scope is taken from the root and not from a card's parent.
    QQuickItem *root = f.create(u"import QtQuick\nimport Korvo.DesignSystem\nimport Korvo.DesignSystem.Instruments\nAmbientMotionScope { objectName: \"scope\"\n"
                                u"ledger: AmbientMotionLedger {}\nColumn {\n%1\n%2\n%3\n}\n}"_s.arg(
                                    card.arg(u"a"_s), card.arg(u"b"_s), card.arg(u"c"_s)));
    ASSERT_TRUE(root);
    f.settle();
    auto *a = root->findChild<EquipmentAlarmCardItem *>(u"a"_s);
    auto *b = root->findChild<EquipmentAlarmCardItem *>(u"b"_s);
    auto *c = root->findChild<EquipmentAlarmCardItem *>(u"c"_s);
    auto *scope = qobject_cast<AmbientMotionScope *>(root);
    ASSERT_TRUE(a && b && c && scope && scope->ledger());
    AmbientMotionLedger *ledger = scope->ledger();
    // Each card holds a handle, whether or not it was granted: three requests, two grants.
    EXPECT_EQ(ledger->handleCount(), 3);
    EXPECT_EQ(ledger->grantedCount(), 2);
    QList<EquipmentAlarmCardItem *> breathing;
    EquipmentAlarmCardItem *still = nullptr;
    for (EquipmentAlarmCardItem *card : {a, b, c}) {
        if (card->breathing())
            breathing << card;
        else
            still = card;
        // Only the card without a slot shows its state chip.
        EXPECT_EQ(QmlFixture::itemIn(card, u"equipment-card-state-chip"_s, true) != nullptr, !card->breathing());
    }
    ASSERT_EQ(breathing.size(), 2);
    ASSERT_TRUE(still);
    // A card without a slot keeps its glow at full strength; it just doesn't move.
    EXPECT_DOUBLE_EQ(still->glowOpacity(), 1.0);

    // The breath moves only the glow's opacity, between 0.7 and 1.
    clock.advance(500);
    // Both bounds are strict, so a glow resting at either end of the breath after 500 ms would
    // fail.
    EXPECT_GT(breathing[0]->glowOpacity(), 0.7);
    EXPECT_LT(breathing[0]->glowOpacity(), 1.0);
    auto *glow = QmlFixture::itemIn(breathing[0], u"equipment-card-glow"_s);
    ASSERT_TRUE(glow);
    // The value reported by the card has to reach the item that draws the glow.
    EXPECT_DOUBLE_EQ(glow->opacity(), breathing[0]->glowOpacity());

    // Acknowledging one hands its slot to the third.
    EquipmentAlarmCardItem *acked = breathing[0];
    acked->setLifecycle(AlarmLifecycle::acked);
    f.settle();
    // The acknowledged card gives its handle back instead of keeping it ungranted, so the count
    // falls from 3 to 2 and both remaining cards are served.
    EXPECT_EQ(ledger->handleCount(), 2);
    EXPECT_FALSE(acked->breathing());
    EXPECT_TRUE(still->breathing());
    EXPECT_TRUE(breathing[1]->breathing());
    // The clock hasn't advanced since the acknowledgement, so the fade-out is still running.
    EXPECT_EQ(acked->choreography(), EquipmentCardChoreography::deGlow);
}

// Walks through one erupt and pins its phases: the border ramp fills from 0 to 100 ms, the bloom
// goes from 0 at 100 ms to 1 at 400 ms, and the reveal is still 0 at 350 ms and complete at 600
// ms. By 700 ms the choreography is over.
TEST(EquipmentAlarmCard, EruptTimelineOnTheSteppedClock)
{
    QmlFixture f;
    SteppedAnimationDriver clock;
    EquipmentAlarmCardItem *card = eqItemCard(f, u"erupt: true"_s);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->erupted());
    EXPECT_EQ(card->choreography(), EquipmentCardChoreography::erupt);
    EXPECT_FALSE(card->breathing()); // nothing breathes during the erupt
    EXPECT_DOUBLE_EQ(card->borderRamp(), 0);
    EXPECT_DOUBLE_EQ(card->reveal(), 0);

    // Steps are relative to the previous one, so changing a step shifts every later check; the
    // trailing comments give the running total.
    clock.advance(50);
    EXPECT_NEAR(card->borderRamp(), 0.5, 1e-6);
    clock.advance(50); // 100 ms
    EXPECT_NEAR(card->borderRamp(), 1.0, 1e-6);
    EXPECT_NEAR(card->bloom(), 0.0, 1e-6);
    EXPECT_EQ(card->borderColor().alpha(), 255);
    clock.advance(250); // 350 ms
    EXPECT_NEAR(card->reveal(), 0.0, 1e-6);
    clock.advance(50); // 400 ms
    EXPECT_NEAR(card->bloom(), 1.0, 1e-6);
    EXPECT_NEAR(card->glowOpacity(), 1.0, 1e-6);
    clock.advance(200); // 600 ms
    EXPECT_NEAR(card->reveal(), 1.0, 1e-6);
    auto *body = QmlFixture::itemIn(card, u"equipment-card-body"_s);
    ASSERT_TRUE(body);
    // The body's opacity follows reveal(), so the texts are fully readable before the erupt as a
    // whole has ended.
    EXPECT_NEAR(body->opacity(), 1.0, 1e-6);
    EXPECT_FALSE(card->breathing());
    clock.advance(100); // 700 ms: done, and free to breathe (no scope)
    f.settle();
    EXPECT_EQ(card->choreography(), EquipmentCardChoreography::none);
    EXPECT_TRUE(card->breathing());

    // A card erupts once in its life.
    QQuickItem *parent = card->parentItem();
    // Taking the card out of the scene and putting it back must not replay the entrance. Only the
    // visual parent changes here; the object tree that owns the card stays as it was.
    card->setParentItem(nullptr);
    card->setParentItem(parent);
    EXPECT_EQ(card->choreography(), EquipmentCardChoreography::none);
}

// An acknowledgement must not wait for the entrance to finish, nor leave the card half revealed.
TEST(EquipmentAlarmCard, AcknowledgingDuringTheEruptCutsItToTheDeGlow)
{
    QmlFixture f;
    SteppedAnimationDriver clock;
    EquipmentAlarmCardItem *card = eqItemCard(f, u"erupt: true"_s);
    ASSERT_TRUE(card);
    // At 200 ms the border is complete and the bloom under way, but the reveal hasn't begun, so
    // the jump to 1 below can only come from the acknowledgement.
    clock.advance(200);
    card->setLifecycle(AlarmLifecycle::acked);
    EXPECT_EQ(card->choreography(), EquipmentCardChoreography::deGlow);
    EXPECT_DOUBLE_EQ(card->reveal(), 1.0);
    // The glow stays shown although the card is already acknowledged, since the fade still needs
    // something to draw.
    EXPECT_TRUE(card->glowShown());
    // The fade takes 300 ms: 150 ms in, the opacity is half, and after another 150 ms the glow is
    // gone.
    clock.advance(150);
    EXPECT_NEAR(card->glowOpacity(), 0.5, 1e-6);
    clock.advance(150);
    f.settle();
    EXPECT_EQ(card->choreography(), EquipmentCardChoreography::none);
    EXPECT_FALSE(card->glowShown());
    EXPECT_FALSE(card->breathing());
    // Unacknowledged again: it breathes again without erupting.
    card->setLifecycle(AlarmLifecycle::unacked);
    EXPECT_EQ(card->choreography(), EquipmentCardChoreography::none);
    EXPECT_TRUE(card->breathing());
}

// With reduced motion each state change lands on its final look directly: full glow while
// unacknowledged, none once acknowledged, and no choreography in between.
TEST(EquipmentAlarmCard, DisabledAnimationsShowTheEndStatesAtOnce)
{
    QmlFixture f({.reduceMotion = true});
    SteppedAnimationDriver clock;
    EquipmentAlarmCardItem *card = eqItemCard(f, u"erupt: true"_s, true);
    ASSERT_TRUE(card);
    auto *ledger = qobject_cast<AmbientMotionScope *>(card->parentItem())->ledger();
    ASSERT_TRUE(ledger);
    EXPECT_TRUE(card->erupted()); // marked, but never played
    EXPECT_EQ(card->choreography(), EquipmentCardChoreography::none);
    EXPECT_FALSE(card->breathing());
    // A card that may not animate asks for no slot, so it doesn't take one from others.
    EXPECT_EQ(ledger->handleCount(), 0);
    EXPECT_TRUE(card->glowShown());
    EXPECT_DOUBLE_EQ(card->glowOpacity(), 1.0);
    card->setLifecycle(AlarmLifecycle::acked);
    // Without motion the deGlow step is skipped and the glow disappears with the state change.
    EXPECT_EQ(card->choreography(), EquipmentCardChoreography::none);
    EXPECT_FALSE(card->glowShown());
    // And once they are allowed again, the unacknowledged card breathes.
    card->setLifecycle(AlarmLifecycle::unacked);
    // Lifting the setting makes the card register with the ledger at once; breathing is checked
    // after settling, when the grant has arrived.
    f.motion->setReduceMotion(false);
    EXPECT_EQ(ledger->handleCount(), 1);
    f.settle();
    EXPECT_TRUE(card->breathing());
}

// Slots go by age of request. With two slots, the card and the first extra handle are served while
// the second waits; hiding the card lets the second in, and the card then has to queue again.
TEST(EquipmentAlarmCard, AWithdrawnGrantStillsTheGlowAndBringsBackTheStateChip)
{
    QmlFixture f;
    SteppedAnimationDriver clock;
    EquipmentAlarmCardItem *card = eqItemCard(f, QString(), true);
    ASSERT_TRUE(card);
    auto *ledger = qobject_cast<AmbientMotionScope *>(card->parentItem())->ledger();
    f.settle();
    ASSERT_TRUE(card->breathing());
    // Moves the breath off its starting point, so the opacity of 1.0 expected later shows a glow
    // brought back to rest.
    clock.advance(300);
    auto first = ledger->acquire(AmbientPriority::AlarmBreath); // older requests keep theirs
    auto second = ledger->acquire(AmbientPriority::AlarmBreath);
    f.settle();
    EXPECT_TRUE(card->breathing());
    // A hidden card gives its slot up.
    card->setVisible(false);
    f.settle();
    EXPECT_FALSE(card->breathing());
    EXPECT_TRUE(second->granted());
    // Showing the card again makes a new request, now the youngest of three for two slots.
    card->setVisible(true);
    f.settle();
    EXPECT_FALSE(card->breathing()); // the slot went to younger requests
    EXPECT_DOUBLE_EQ(card->glowOpacity(), 1.0);
    EXPECT_TRUE(QmlFixture::itemIn(card, u"equipment-card-state-chip"_s, true));
    // Freeing one slot is enough for the waiting card to breathe again, and its state chip goes
    // away in turn.
    first->release();
    f.settle();
    EXPECT_TRUE(card->breathing());
    EXPECT_FALSE(QmlFixture::itemIn(card, u"equipment-card-state-chip"_s, true));
}

// The lifecycle and the entrance are independent: a card created as acknowledged has no glow but
// still plays its erupt, with the acknowledgement line in place of the state chip.
TEST(EquipmentAlarmCard, ACardMadeAcknowledgedShowsTheLineAndStillErupts)
{
    QmlFixture f;
    SteppedAnimationDriver clock;
    EquipmentAlarmCardItem *card =
        eqItemCard(f, u"lifecycle: AlarmLifecycle.AlarmLifecycle.acked; ackLine: \"Ana · 3:10 PM\"; erupt: true"_s);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->glowShown());
    EXPECT_EQ(card->choreography(), EquipmentCardChoreography::erupt);
    EXPECT_TRUE(QmlFixture::itemIn(card, u"equipment-card-ack-line"_s, true));
    EXPECT_FALSE(QmlFixture::itemIn(card, u"equipment-card-state-chip"_s, true));
    // The spoken label joins its parts with commas and puts the acknowledgement line last. The
    // word "Alarm" stays even though the card is acknowledged.
    EXPECT_EQ(card->semanticLabel(), u"Boiler 2, Alarm, 92.4 °C above 85 °C, since 3:04 PM, Ana · 3:10 PM"_s);
}

TEST(EquipmentAlarmCard, StackedArtMovesBesideTheTextFrom480)
{
    QmlFixture f;
    EquipmentAlarmCardItem *card = eqItemCard(f, QString());
    ASSERT_TRUE(card);
    // The body is the card's width less 2 × 16 (no accent bar in dark).
    for (const auto &[width, wide] : {std::pair{479.0 + 32, false}, std::pair{480.0 + 32, true}, std::pair{944.0, true}}) {
        card->setWidth(width);
        f.settle();
        EXPECT_EQ(QmlFixture::itemIn(card, u"equipment-card-art-column"_s, true) != nullptr, wide) << width;
        EXPECT_EQ(QmlFixture::itemIn(card, u"equipment-card-art-header"_s, true) != nullptr, !wide) << width;
    }
}

// The split layout goes side by side only if the body is at least 480 wide and the measured texts
// leave room. A negative evidence width means the parts are stacked.
TEST(EquipmentAlarmCard, SplitBodyChoosesItsArrangementByMeasuring)
{
    QmlFixture f;
    EquipmentAlarmCardItem *card = eqItemCard(
        f, u"layout: AlarmCardLayout.AlarmCardLayout.split; metric: \"Outlet temperature\"; onsetText: \"Onset 3:04 PM\"; "
           u"opensPanel: true"_s);
    ASSERT_TRUE(card);
    // Measures with the card's own fonts and texts, so the expectations don't depend on fixed text
    // widths of the machine running the test.
    const double need = measureSplitBreach(textEnvironmentOf(card), card->typography(), card->texts()).need();
    EXPECT_LT(card->wideEvidenceWidth(479.9), 0);
    EXPECT_NEAR(card->wideEvidenceWidth(944), 944 * 0.42, 1e-9);
    // The free function reports "doesn't fit" as an empty optional and the card as -1;
    // value_or(-1) brings both to one form.
    for (double width : {480.0, 560.0, 700.0})
        EXPECT_EQ(card->wideEvidenceWidth(width), splitWideEvidenceWidth(width, need, 6).value_or(-1)) << width;
    card->setWidth(944 + 32);
    f.settle();
    auto *evidence = QmlFixture::itemIn(card, u"equipment-card-evidence"_s, true);
    auto *breach = QmlFixture::itemIn(card, u"equipment-card-breach"_s, true);
    ASSERT_TRUE(evidence && breach);
    // At a body of 944 the evidence takes 42 %, which is 396.48, to the right of the breach part.
    EXPECT_NEAR(evidence->width(), 944 * 0.42, 1e-6);
    EXPECT_GT(evidence->x(), breach->x() + breach->width());
    card->setWidth(479 + 32);
    f.settle();
    // One unit below the limit the evidence fills the whole body width and moves down.
    EXPECT_DOUBLE_EQ(evidence->width(), 479);
    EXPECT_GT(evidence->y(), 0);
    EXPECT_EQ(card->semanticLabelWithMetric(),
              u"Boiler 2, Outlet temperature, Alarm, 92.4 °C above 85 °C, since 3:04 PM"_s);
    // A longer value is measured again at the same width.
    card->setWidth(600 + 32);
    f.settle();
    // value() throws on an empty optional, so this also requires that the short value fits side by
    // side at 600.
    EXPECT_DOUBLE_EQ(evidence->width(), splitWideEvidenceWidth(600, need, 6).value());
    card->setValueText(u"1,234,567.8 °C"_s);
    f.settle();
    // The width didn't change, so the switch to the stacked form at the full 600 must come from
    // the new text. The earlier need no longer applies here.
    EXPECT_DOUBLE_EQ(evidence->width(), 600);
}

// Each action has its own switch and signal. A click on the acknowledge button must not also count
// as opening the card.
TEST(EquipmentAlarmCard, ActionsAreOfferedOnlyWithTheirCallbacks)
{
    QmlFixture f;
    EquipmentAlarmCardItem *card = eqItemCard(f, u"acknowledges: true; opens: true"_s);
    ASSERT_TRUE(card);
    QSignalSpy acknowledged(card, &EquipmentAlarmCardItem::acknowledged);
    QSignalSpy opened(card, &EquipmentAlarmCardItem::opened);
    auto *ack = QmlFixture::itemIn(card, u"equipment-card-acknowledge"_s, true);
    ASSERT_TRUE(ack);
    EXPECT_GE(ack->width(), 96);
    EXPECT_GE(ack->height(), 48);
    f.click(ack);
    EXPECT_EQ(acknowledged.count(), 1);
    EXPECT_EQ(opened.count(), 0);
    // The title has no action of its own; a click on it stands for a click on the card's surface.
    f.click(QmlFixture::itemIn(card, u"equipment-card-title"_s, true));
    EXPECT_EQ(opened.count(), 1);

    card->setAcknowledges(false);
    card->setOpens(false);
    f.settle();
    EXPECT_FALSE(QmlFixture::itemIn(card, u"equipment-card-acknowledge"_s, true));
    // The title is still there to be clicked, but with opens off the count stays at 1.
    f.click(QmlFixture::itemIn(card, u"equipment-card-title"_s, true));
    EXPECT_EQ(opened.count(), 1);

    card->setCardLayout(AlarmCardLayout::split);
    card->setLifecycle(AlarmLifecycle::acked);
    card->setOpensPanel(true);
    f.settle();
    // Created after the card has settled in its new layout, so it counts only what the click below
    // causes.
    QSignalSpy panel(card, &EquipmentAlarmCardItem::panelOpened);
    EXPECT_TRUE(QmlFixture::itemIn(card, u"equipment-card-ack-line"_s, true));
    EXPECT_FALSE(QmlFixture::itemIn(card, u"equipment-card-state-chip"_s, true));
    f.click(QmlFixture::itemIn(card, u"equipment-card-open-panel"_s, true));
    EXPECT_EQ(panel.count(), 1);
}

// Changes the appearance on a live card, so the chrome has to follow the theme without the card
// being built again.
TEST(EquipmentAlarmCard, LightAndHighContrastHaveNoGlowAndTheirOwnChrome)
{
    QmlFixture f;
    EquipmentAlarmCardItem *card = eqItemCard(f, QString());
    ASSERT_TRUE(card);
    Fernlo::of(card)->setAppearance(AppearanceMode::light);
    f.settle();
    EXPECT_FALSE(card->glowShown());
    EXPECT_FALSE(card->breathing());
    EXPECT_FALSE(card->flood());
    // rgb() leaves the alpha out, so this compares just the red, green and blue parts.
    EXPECT_EQ(card->background().rgb(), QColor::fromRgba(0xFFFEF2F2).rgb());
    EXPECT_TRUE(QmlFixture::itemIn(card, u"equipment-card-accent"_s, true));
    EXPECT_FALSE(QmlFixture::itemIn(card, u"equipment-card-value-glow"_s, true));
    Fernlo::of(card)->setAppearance(AppearanceMode::highContrast);
    f.settle();
    EXPECT_TRUE(card->flood());
    EXPECT_EQ(card->background(), FernloColors::highContrast().surface);
}

} // namespace

namespace {

// Runs one card through three appearances, two layouts and four widths. Bindings that fail in just
// one combination show up as QML warnings, which the log collects.
TEST(EquipmentAlarmCard, EveryLayoutAndAppearanceBindsWithoutWarnings)
{
    // Declared before the fixture, so it already listens while the scene loads and is destroyed
    // after it.
    korvo::testing::WarningLog log;
    QmlFixture f;
    EquipmentAlarmCardItem *card = eqItemCard(
        f, u"metric: \"Outlet temperature\"; onsetText: \"Onset 3:04 PM\"; opensPanel: true; acknowledges: true; "
           u"supporting: [{label: \"PRESSURE\", valueText: \"11.8 bar\", color: \"red\", inAlarm: true}]"_s);
    ASSERT_TRUE(card);
    for (AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light, AppearanceMode::highContrast}) {
        Fernlo::of(card)->setAppearance(mode);
        for (AlarmCardLayout layout : {AlarmCardLayout::stacked, AlarmCardLayout::split}) {
            card->setCardLayout(layout);
            // In dark, 511 and 512 give bodies of 479 and 480, the two sides of the layout limit,
            // and 976 gives 944.
            for (double width : {300.0, 511.0, 512.0, 976.0}) {
                card->setWidth(width);
                f.settle();
                EXPECT_GT(card->implicitHeight(), 0);
            }
            card->setLifecycle(AlarmLifecycle::acked);
            card->setCardScale(AlarmCardScale::board);
            f.settle();
            // Puts the state and scale back, so the next layout starts from the same card.
            card->setLifecycle(AlarmLifecycle::unacked);
            card->setCardScale(AlarmCardScale::standard);
            f.settle();
        }
    }
    EXPECT_TRUE(log.fromQml().isEmpty()) << log.fromQml().join(u'\n').toStdString();
}

// The focus ring item takes the key, not the card itself, so the test gives the focus to the ring.
TEST(EquipmentAlarmCard, KeyboardActivatesTheCardThroughItsFocusRing)
{
    QmlFixture f;
    EquipmentAlarmCardItem *card = eqItemCard(f, u"opens: true"_s);
    ASSERT_TRUE(card);
    f.window->show();
    auto *ring = QmlFixture::itemIn(card, u"equipment-card-focus"_s);
    ASSERT_TRUE(ring);
    QSignalSpy opened(card, &EquipmentAlarmCardItem::opened);
    ring->forceActiveFocus(Qt::TabFocusReason);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent straight to the window, which passes the key on to its focused item before sendEvent()
    // returns, so the count can be read at once.
    QCoreApplication::sendEvent(f.window.get(), &press);
    EXPECT_EQ(opened.count(), 1);
    // Without the callback the card is no longer activated.
    card->setOpens(false);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(f.window.get(), &again);
    EXPECT_EQ(opened.count(), 1);
}

} // namespace

namespace {

// Assigns undefined and null from QML, as a binding to absent data would, and expects plain
// defaults without a warning.
TEST(EquipmentAlarmCard, MissingTextsReadAsEmpty)
{
    korvo::testing::WarningLog log;
    QmlFixture f;
    EquipmentAlarmCardItem *card = eqItemCard(f, u"property var none: undefined; property var nothing: null"_s);
    ASSERT_TRUE(card);
    // The expression runs with the card as its scope object, so the bare names on both sides are
    // the card's properties.
    QQmlExpression(f.engine.contextForObject(card), card,
                   u"limitText = none; sinceText = nothing; ackLine = none; metric = nothing; onsetText = none; "
                   u"limitValue = none; breachIndex = none"_s)
        .evaluate();
    f.settle();
    EXPECT_EQ(card->limitText(), QString());
    EXPECT_EQ(card->sinceText(), QString());
    EXPECT_FALSE(card->limitPresent());
    // An absent limit is stored as NaN, which compares unequal to everything including itself,
    // hence isnan().
    EXPECT_TRUE(std::isnan(card->limitValue()));
    EXPECT_EQ(card->breachIndex(), -1);
    // Parts without a text drop out together with their joining words: no "above", no "since" and
    // no stray commas.
    EXPECT_EQ(card->semanticLabel(), u"Boiler 2, Alarm, 92.4 °C"_s);
    EXPECT_TRUE(log.fromQml().isEmpty()) << log.fromQml().join(u'\n').toStdString();
    EXPECT_TRUE(log.all().filter(u"Unable to assign"_s).isEmpty()) << log.all().join(u'\n').toStdString();
}

} // namespace

namespace {

TEST(EquipmentAlarmCard, BoardScaleEnlargesTitleGlyphValueAndChip)
{
    QmlFixture f;
    EquipmentAlarmCardItem *card = eqItemCard(f, u"cardScale: AlarmCardScale.AlarmCardScale.board"_s);
    ASSERT_TRUE(card);
    auto *title = QmlFixture::itemIn(card, u"equipment-card-title"_s, true);
    auto *value = QmlFixture::itemIn(card, u"equipment-card-value"_s, true);
    ASSERT_TRUE(title && value);
    EXPECT_EQ(title->property("font").value<QFont>().pixelSize(), 40);
    EXPECT_EQ(value->property("font").value<QFont>().pixelSize(), 64);
    card->setCardScale(AlarmCardScale::standard);
    f.settle();
    // The same value item is read again after the change, so its font has to be bound to the scale
    // and not set once.
    EXPECT_EQ(value->property("font").value<QFont>().pixelSize(), 28);
}

// The 40 × 20 picture is scaled by 2.5 to 100 × 50 and centred, so it covers rows 25 to 75 of the
// square. A radial fade around the centre is then applied to it.
TEST(EquipmentCardOrnament, IsContainedAndFadedAtItsRim)
{
    QImage source(40, 20, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::red);
    const QImage masked = EquipmentCardOrnament::masked(source, {100, 100});
    EXPECT_EQ(qAlpha(masked.pixel(50, 50)), 255); // centre, opaque to 55 % of the radius
    // The radius is 50, so the opaque part reaches 27.5 from the centre; 26 lies just inside it.
    EXPECT_EQ(qAlpha(masked.pixel(50 + 26, 50)), 255);
    EXPECT_EQ(qAlpha(masked.pixel(99, 50)), 0);   // the rim
    EXPECT_EQ(qAlpha(masked.pixel(50, 20)), 0);   // above the contained picture (100 × 50)
    // Row 30 is inside the picture and 20 from the centre, so it is opaque, while row 20 above is
    // empty.
    EXPECT_EQ(qAlpha(masked.pixel(50, 30)), 255);
}

} // namespace
