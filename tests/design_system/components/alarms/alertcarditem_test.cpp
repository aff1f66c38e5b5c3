/*
 * Steps AlertCardItem and AlertActionsSlot through their animations and reads glow, border and
 * action state between the steps. cardItemSource writes lead critical cards, by default inside an
 * AmbientMotionScope whose ledger grants the slots for breathing, and CardItemRig creates them and
 * keeps the ledger at hand. A test changes a property, settles so that the card takes it up, then
 * advances the driver by exact milliseconds. Where time is stepped, the driver is made before the
 * rig, so that animations begun at creation already run on its clock.
 */
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include "design_system/components/alarms/alertactionsslot.h"
#include "design_system/components/alarms/alertcarditem.h"
#include "design_system/motion/ambientmotionscope.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// A lead critical alarm, firing, with an acknowledge handler, in an ambient
// scope; %1 adds properties.
QString cardItemSource(const QString &extra = {}, int cards = 1, bool scoped = true)
{
    QString items;
    for (int i = 0; i < cards; ++i) {
        // The inner placeholders are filled for each card here; the finished cards then go into
        // the outer text as one piece.
        items += uR"(
        AlertCardItem {
            objectName: "card%1"
            severity: AlertSeverity.AlertSeverity.critical
            lead: true
            name: "Boiler 2"
            onAcknowledge: {}
            %2
        })"_s.arg(i)
                     .arg(extra);
    }
    // Without a scope there is no ledger to ask, which is the case of a card that breathes on its
    // own.
    if (!scoped)
        return u"import QtQuick\nimport Korvo.DesignSystem\nimport Korvo.DesignSystem.Instruments\nItem {\n%1\n}\n"_s.arg(items);
    return uR"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    AmbientMotionScope {
        objectName: "scope"
        ledger: AmbientMotionLedger {}
        %1
    }
}
)"_s.arg(items);
}

// Creates the cards and settles once, so that a test begins with cards that have taken up their
// properties. The ledger stays null when the source has no scope.
struct CardItemRig {
    explicit CardItemRig(korvo::testing::QmlFixture &f, const QString &extra = {}, int count = 1, bool scoped = true)
    {
        root = f.create(cardItemSource(extra, count, scoped));
        for (int i = 0; i < count; ++i)
            cards << root->findChild<AlertCardItem *>(u"card%1"_s.arg(i));
        if (auto *scope = root->findChild<AmbientMotionScope *>(u"scope"_s))
            ledger = scope->ledger();
        f.settle();
    }
    // value() gives a null pointer for an empty list, where indexing would be out of range.
    AlertCardItem *card() const { return cards.value(0); }
    QQuickItem *root = nullptr;
    QList<AlertCardItem *> cards;
    AmbientMotionLedger *ledger = nullptr;
};

TEST(AlertCardItem, ThreeBloomingCardsTwoBreathe)
{
    korvo::testing::QmlFixture f;
    korvo::testing::SteppedAnimationDriver driver;
    CardItemRig rig(f, {}, 3);
    ASSERT_EQ(rig.cards.size(), 3);
    ASSERT_TRUE(rig.ledger);
    driver.advance(16);
    // Each firing card holds a handle, but only two are granted: asking for a slot and getting one
    // are separate.
    EXPECT_EQ(rig.ledger->handleCount(), 3);
    EXPECT_EQ(rig.ledger->grantedCount(), 2);
    QList<AlertCardItem *> breathing;
    AlertCardItem *still = nullptr;
    for (AlertCardItem *card : rig.cards) {
        if (card->breathing())
            breathing << card;
        else
            still = card;
    }
    ASSERT_EQ(breathing.size(), 2);
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(still->glowPresent()); // a still glow at full strength
    EXPECT_DOUBLE_EQ(still->glowStrength(), 1.0);

    // Acknowledging a breathing card releases its slot; the still one breathes.
    breathing[0]->setLifecycle(AlertLifecycle::acknowledged);
    f.settle();
    driver.advance(16);
    // The acknowledged card gave its handle back, 3 - 1 = 2, so both slots now go to the two cards
    // still firing.
    EXPECT_EQ(rig.ledger->handleCount(), 2);
    EXPECT_FALSE(breathing[0]->breathing());
    EXPECT_TRUE(still->breathing());
}

TEST(AlertCardItem, BreathRunsBetweenPointSevenAndOneOverFourSeconds)
{
    korvo::testing::QmlFixture f;
    korvo::testing::SteppedAnimationDriver driver;
    CardItemRig rig(f);
    // A step of 0 leaves the breath at its start, the low point of 0.7.
    driver.advance(0);
    ASSERT_TRUE(rig.card()->breathing());
    EXPECT_NEAR(rig.card()->glowStrength(), 0.7, 1e-6);
    // The halo is one cached picture: breathing changes its opacity only.
    const QList<FernloBoxShadow> halo = rig.card()->glowShadows();
    // A full breath must not announce a theme change, so nothing asks for the halo to be built
    // again.
    QSignalSpy haloChanges(rig.card(), &AlertCardItem::themeChanged);
    // 2000 ms is half of the cycle: up to 1.0 here, and back to 0.7 after the next 2000.
    driver.advance(2000);
    EXPECT_NEAR(rig.card()->glowStrength(), 1.0, 1e-6);
    // The halo is painted stronger than full strength, so the opacity is the strength divided by
    // the headroom. That leaves room for the arrival's 1.5, which an opacity above 1 could not
    // show.
    EXPECT_NEAR(rig.card()->glowOpacity(), 1.0 / kAlertGlowHeadroom, 1e-6);
    driver.advance(2000);
    EXPECT_NEAR(rig.card()->glowStrength(), 0.7, 1e-6);
    EXPECT_EQ(haloChanges.count(), 0);
    EXPECT_EQ(rig.card()->glowShadows(), halo);
    // The halo is drawn at 1.5 times the recipe (the arrival's strongest beat).
    ASSERT_EQ(halo.size(), 2);
    // 0.45 * 1.5 = 0.675, still below 1, so the stronger halo is not clipped.
    EXPECT_NEAR(halo[0].color.alphaF(), 0.45 * 1.5, 0.01);
    EXPECT_EQ(halo[0].blurRadius, 16);
    EXPECT_EQ(halo[1].blurRadius, 32);
}

TEST(AlertCardItem, ArrivalBeatsTheGlowFor400msBeforeTheBreathStarts)
{
    korvo::testing::QmlFixture f;
    korvo::testing::SteppedAnimationDriver driver;
    CardItemRig rig(f, u"entrance: AlertEntrance.AlertEntrance.arrival"_s);
    driver.advance(0);
    EXPECT_TRUE(rig.card()->entranceRunning());
    EXPECT_FALSE(rig.card()->breathing());
    // The glow starts at its peak of 1.5, falls to 1.0 and beats again more weakly at 1.25.
    EXPECT_NEAR(rig.card()->glowStrength(), 1.5, 1e-6);
    driver.advance(100); // t = 0.25: the first trough
    EXPECT_NEAR(rig.card()->glowStrength(), 1.0, 1e-6);
    driver.advance(100); // t = 0.5: the second beat
    EXPECT_NEAR(rig.card()->glowStrength(), 1.25, 1e-6);
    // 100 + 100 + 200 = 400 ms end the entrance. Settling lets the card take up the end, and the
    // breath runs from the next step.
    driver.advance(200);
    f.settle();
    EXPECT_FALSE(rig.card()->entranceRunning());
    driver.advance(16);
    EXPECT_TRUE(rig.card()->breathing());
}

TEST(AlertCardItem, EruptFadesTheBorderInThenSwellsTheTintOverTwoSeconds)
{
    korvo::testing::QmlFixture f;
    korvo::testing::SteppedAnimationDriver driver;
    CardItemRig rig(f, u"entrance: AlertEntrance.AlertEntrance.erupt"_s);
    AlertCardItem *card = rig.card();
    const QColor border = card->effects().criticalEmphasis.border->color;
    driver.advance(0);
    EXPECT_EQ(card->borderColor().alpha(), 0);
    // Comparing rgb() leaves alpha out, so this looks at the colour alone: no tint yet.
    EXPECT_EQ(card->backgroundColor().rgb(), card->colors().surface.rgb());
    // Half of the border's 500 ms gives half its opacity, while its width is already the full 2.
    driver.advance(250);
    EXPECT_NEAR(card->borderColor().alphaF(), 0.5, 0.01);
    EXPECT_EQ(card->borderWidth(), 2);
    driver.advance(250); // 500 ms: the border is in, the swell begins
    EXPECT_EQ(card->borderColor(), border);
    EXPECT_NEAR(card->glowStrength(), 0.0, 1e-6);
    // The swell takes the remaining 2000 - 500 = 1500 ms. Halfway through, the strength is above
    // 0.5, so it runs ahead of a straight line.
    driver.advance(750);
    EXPECT_GT(card->glowStrength(), 0.5);
    EXPECT_LT(card->glowStrength(), 1.0);
    EXPECT_FALSE(card->breathing());
    driver.advance(750);
    f.settle();
    EXPECT_FALSE(card->entranceRunning());
    EXPECT_NE(card->backgroundColor().rgb(), card->colors().surface.rgb());
    driver.advance(16);
    EXPECT_TRUE(card->breathing());
}

TEST(AlertCardItem, AcknowledgingTheLeadFadesTheGlowOver300msAndReleasesTheSlot)
{
    korvo::testing::QmlFixture f;
    korvo::testing::SteppedAnimationDriver driver;
    CardItemRig rig(f);
    AlertCardItem *card = rig.card();
    // Half a cycle brings the strength to 1.0, so the fade starts from a known value and stands at
    // 0.5 after 150 of its 300 ms.
    driver.advance(2000); // breathing at the top: full strength
    ASSERT_TRUE(card->breathing());
    EXPECT_TRUE(card->liveRegion());

    card->setLifecycle(AlertLifecycle::acknowledged);
    // Both setters run before the settle, so the card meets the two changes together; losing the
    // lead must not cut the fade short.
    card->setLead(false); // the screen moves the lead in the same rebuild
    f.settle();
    EXPECT_TRUE(card->deGlowRunning());
    EXPECT_FALSE(card->breathing());
    EXPECT_FALSE(card->liveRegion());
    // The slot is given back when the fade begins, not when it ends, so another card need not wait
    // for it.
    EXPECT_EQ(rig.ledger->handleCount(), 0);
    // The border is already the plain one of width 1 while the glow is still fading.
    EXPECT_EQ(card->borderWidth(), 1);
    EXPECT_EQ(card->borderColor(), card->colors().critical);
    driver.advance(150);
    EXPECT_NEAR(card->glowStrength(), 0.5, 0.02);
    driver.advance(150);
    f.settle();
    EXPECT_FALSE(card->deGlowRunning());
    EXPECT_FALSE(card->glowPresent());
}

TEST(AlertCardItem, WithAnimationsDisabledTheGlowIsSteadyAndGoesAtOnce)
{
    // Reduced motion is on before the card exists, so the entrance given in the source is never
    // started.
    korvo::testing::QmlFixture f({.reduceMotion = true});
    korvo::testing::SteppedAnimationDriver driver;
    CardItemRig rig(f, u"entrance: AlertEntrance.AlertEntrance.erupt"_s);
    AlertCardItem *card = rig.card();
    driver.advance(16);
    EXPECT_FALSE(card->entranceRunning());
    EXPECT_FALSE(card->breathing());
    // A steady glow needs no slot, so the card does not take one from cards that could breathe.
    EXPECT_EQ(rig.ledger->handleCount(), 0);
    EXPECT_TRUE(card->glowPresent());
    EXPECT_DOUBLE_EQ(card->glowStrength(), 1.0);

    // Turning animations on does not replay the entrance.
    f.motion->setReduceMotion(false);
    f.settle();
    driver.advance(16);
    EXPECT_FALSE(card->entranceRunning());
    EXPECT_TRUE(card->breathing());
    // Reduced motion comes back before the card is acknowledged, so its glow has to go without the
    // 300 ms fade.
    f.motion->setReduceMotion(true);
    f.settle();

    card->setLifecycle(AlertLifecycle::acknowledged);
    f.settle();
    EXPECT_FALSE(card->deGlowRunning());
    EXPECT_FALSE(card->glowPresent());
}

TEST(AlertCardItem, LightAndHighContrastCardsNeverGlowNorAskForASlot)
{
    korvo::testing::QmlFixture f;
    korvo::testing::SteppedAnimationDriver driver;
    CardItemRig rig(f, u"entrance: AlertEntrance.AlertEntrance.erupt"_s);
    AlertCardItem *card = rig.card();
    // Acknowledged first, so that the card holds no slot while its effects are exchanged; firing
    // again then shows whether it asks for one under the new effects.
    card->setLifecycle(AlertLifecycle::acknowledged);
    f.settle();
    // Effects and elevation are set on the card itself, so the fixture's appearance plays no part.
    card->setEffects(FernloEffects::forAppearance(AppearanceMode::highContrast));
    card->setElevation(FernloElevation::forAppearance(AppearanceMode::highContrast));
    card->setLifecycle(AlertLifecycle::firing);
    f.settle();
    driver.advance(16);
    EXPECT_EQ(rig.ledger->handleCount(), 0);
    EXPECT_FALSE(card->glowPresent());
    EXPECT_FALSE(card->breathing());
    EXPECT_TRUE(card->glowShadows().isEmpty());
}

TEST(AlertCardItem, AnEntranceGivenLaterPlaysOnceAndASwitchDoesNotReplayIt)
{
    korvo::testing::QmlFixture f;
    korvo::testing::SteppedAnimationDriver driver;
    CardItemRig rig(f);
    AlertCardItem *card = rig.card();
    driver.advance(16);
    EXPECT_FALSE(card->entranceRunning());

    // The card was created without an entrance, so the first one given later still plays.
    card->setEntrance(AlertEntrance::arrival);
    f.settle();
    driver.advance(0);
    EXPECT_TRUE(card->entranceRunning());
    driver.advance(400);
    f.settle();
    EXPECT_FALSE(card->entranceRunning());

    // A second entrance does not play, even though it is of another kind than the first.
    card->setEntrance(AlertEntrance::erupt);
    f.settle();
    driver.advance(16);
    EXPECT_FALSE(card->entranceRunning());
}

TEST(AlertCardItem, WithoutAScopeABloomingCardBreathesFreely)
{
    korvo::testing::QmlFixture f;
    korvo::testing::SteppedAnimationDriver driver;
    CardItemRig rig(f, {}, 1, false);
    driver.advance(16);
    // A null handle means there is no grant to wait for, so the card breathes without one.
    EXPECT_EQ(rig.card()->ambientHandle(), nullptr);
    EXPECT_TRUE(rig.card()->breathing());
}

TEST(AlertCardItem, AResolvedLeadShowsNoGlow)
{
    korvo::testing::QmlFixture f;
    // The card is still lead and critical, so the resolved lifecycle alone has to suppress the
    // glow and the request for a slot.
    CardItemRig rig(f, u"lifecycle: AlertLifecycle.AlertLifecycle.resolved"_s);
    AlertCardItem *card = rig.card();
    EXPECT_FALSE(card->glowPresent());
    EXPECT_EQ(card->backgroundColor(), card->colors().surface);
    EXPECT_EQ(card->accentColor(), card->colors().stale);
    // Backs up the check before it: if stale and neutral were the same colour, that check could
    // not tell which one the card uses.
    EXPECT_NE(card->accentColor(), card->colors().neutral);
    EXPECT_EQ(card->bodyOpacity(), 0.72);
    EXPECT_EQ(rig.ledger->handleCount(), 0);
}

TEST(AlertCardItem, HandlersDecideWhatIsOffered)
{
    korvo::testing::QmlFixture f;
    // Written out here because cardItemSource connects onAcknowledge on each card, and this test
    // needs a card without it.
    QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    property int shelves: 0
    AlertCardItem {
        objectName: "card"
        severity: AlertSeverity.AlertSeverity.warning
        onShelve: parent.shelves++
        onMute: {}
    }
}
)"_s);
    auto *card = root->findChild<AlertCardItem *>(u"card"_s);
    ASSERT_NE(card, nullptr);
    QStringList labels;
    for (const AlertCardAction &a : card->rowActions())
        labels << a.label;
    EXPECT_EQ(labels, (QStringList{u"Shelve"_s, u"Mute"_s}));
    EXPECT_FALSE(card->acknowledgeOffered());
    EXPECT_FALSE(card->openOffered());
    // Invoking by kind reaches the QML handler without a button being involved.
    card->invoke(AlertCardActionKind::shelve);
    EXPECT_EQ(root->property("shelves").toInt(), 1);

    // A handler connected later is offered too.
    QSignalSpy offers(card, &AlertCardItem::offersChanged);
    // A handler connected from C++ counts like one written in QML. The card takes it up while
    // settling and announces it through offersChanged.
    QObject::connect(card, &AlertCardItem::open, card, [] {});
    f.settle();
    EXPECT_TRUE(card->openOffered());
    EXPECT_GE(offers.count(), 1);
}

TEST(AlertActionsSlot, TheLastActionFadesOutOver200ms)
{
    korvo::testing::QmlFixture f;
    korvo::testing::SteppedAnimationDriver driver;
    QQuickItem *root = f.create(u"import QtQuick\nimport Korvo.DesignSystem\nimport Korvo.DesignSystem.Instruments\nItem { AlertActionsSlot { objectName: \"slot\" } }"_s);
    auto *slot = root->findChild<AlertActionsSlot *>(u"slot"_s);
    ASSERT_NE(slot, nullptr);
    f.settle();
    const QList<AlertCardAction> ack{{AlertCardActionKind::acknowledge, u"Acknowledge"_s, 0xE06C}};
    slot->setActions(ack);
    EXPECT_TRUE(slot->occupied());
    EXPECT_TRUE(slot->shownAcknowledge());

    // An empty list starts the fade, but the slot goes on showing the old actions until it ends;
    // otherwise there would be nothing left to fade.
    slot->setActions({});
    EXPECT_TRUE(slot->leaving());
    EXPECT_EQ(slot->shownActions(), ack);
    driver.advance(100);
    EXPECT_NEAR(slot->contentOpacity(), 0.5, 1e-6);
    driver.advance(100);
    f.settle();
    EXPECT_FALSE(slot->leaving());
    EXPECT_FALSE(slot->occupied());

    // New actions while leaving replace the leaving ones at once.
    slot->setActions(ack);
    slot->setActions({});
    // 50 ms into the fade the opacity is below 1 when the new actions arrive, so the check for 1.0
    // shows that they reset it.
    driver.advance(50);
    const QList<AlertCardAction> unshelve{{AlertCardActionKind::unshelve, u"Un-shelve"_s, -1}};
    slot->setActions(unshelve);
    EXPECT_FALSE(slot->leaving());
    // Un-shelve is found among the quiet actions, apart from acknowledge.
    EXPECT_EQ(slot->shownQuiet(), unshelve);
    EXPECT_EQ(slot->contentOpacity(), 1.0);

    // The row's switch also fades changed actions in.
    slot->setFadeIn(true);
    slot->setActions(ack);
    // 50 of 200 ms gives 0.25. Before the switch was set, new actions stood at full opacity at
    // once.
    driver.advance(50);
    EXPECT_NEAR(slot->contentOpacity(), 0.25, 1e-6);
    driver.advance(150);
    f.settle();
    EXPECT_EQ(slot->contentOpacity(), 1.0);

    // With animations disabled the place empties at once.
    f.motion->setReduceMotion(true);
    // No step and no settle follow: with reduced motion the slot is free as soon as the setter
    // returns.
    slot->setActions({});
    EXPECT_FALSE(slot->occupied());
}

} // namespace
