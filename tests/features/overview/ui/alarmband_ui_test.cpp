// The alarm band on the command center as a person meets it: hover, press
// and keys on its rows and card, the acknowledgement (one request, the
// control off while it runs, a failure as a notice), and scenarios across
// parts (a failed acknowledgement, a site switch while one runs). Pictures
// of the ledger at 800 and 1400 px.
#include "commandcenterfixture.h"

#include "domain/session/actingas.h"
#include "features/overview/ui/alarmbandmodel.h"
#include "qml/steppeduntil.h"
#include "ui/motion/flipresort.h"
#include "session/viewingas.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace korvo;
using namespace korvo::cctest;
using namespace Qt::StringLiterals;

namespace {

const QString bandPictures = u"overview-alarm-band"_s;

// The panel decides how the band keys the entry: "p:" and the panel id when there is one, "a:" and
// the fingerprint when there is none. The dashboard is set only together with the panel, so an
// alert without a panel has nowhere to open.
Alert alertOf(const QString &fingerprint, AlertSeverity severity, std::optional<int> panel, QDateTime start,
              bool onCall = true)
{
    Alert a;
    a.fingerprint = fingerprint;
    a.alertname = u"Rule "_s + fingerprint;
    a.severity = severity;
    a.startsAt = start;
    a.summary = u"Reading outside its limit"_s;
    if (panel) {
        a.dashboardUid = u"plant-overview"_s;
        a.panelId = panel;
    }
    // The on-call id is the fingerprint read as a number, and toLongLong() gives 0 for other text.
    // A fingerprint such as "grafana-7f" must therefore pass onCall as false.
    if (onCall)
        a.onCallId = fingerprint.toLongLong();
    return a;
}

class AlarmBandScreen : public CommandCenterFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so that nothing it does can replace the values and alerts
        // set below.
        CommandCenterFixture::SetUp();
        // Turbidity and the P1 speed in alarm, the intake level at warning.
        valueOverrides = {{u"filtered.turbidity"_s, 0.8}, {u"intake.p1.speed"_s, 99}, {u"intake.level"_s, 90}};
        // The start times are counted back from the fixture's clock, which fixes the ages, and
        // with them the order of the entries, whatever the real time is.
        const QDateTime now = clock->nowUtc();
        alerts = {alertOf(u"101"_s, AlertSeverity::critical, 5, now.addSecs(-2 * 3600)),
                  alertOf(u"102"_s, AlertSeverity::critical, 4, now.addSecs(-3600)),
                  alertOf(u"103"_s, AlertSeverity::warning, 2, now.addSecs(-30 * 60)),
                  alertOf(u"grafana-7f"_s, AlertSeverity::critical, std::nullopt, now.addSecs(-15 * 60), false),
                  alertOf(u"104"_s, AlertSeverity::info, std::nullopt, now.addSecs(-10 * 60))};
    }
    QQuickItem *band() const { return qml.item(u"overview-alarm-band-place"_s); }
    // Looks the model up again at each call and gives null while the band is not there. A test
    // that switches the page must call it again instead of keeping the pointer.
    AlarmBandModel *bandModel() const { return band() ? band()->findChild<AlarmBandModel *>() : nullptr; }
    // The displayed cell of a band key.
    QQuickItem *cell(const QString &key) const { return qml.visibleItem(u"band-"_s + key); }
    // Returns only when the page is up and all five alerts of SetUp are in the band, so a test
    // that wants other alerts has to change them after this call. The caller must stop on false,
    // since the band or its model may then be missing.
    bool showBand(int width)
    {
        showScreen(width);
        if (!waitForPage())
            return false;
        qml.settle();
        const bool shown = waitUntil([&] { return bandModel() && bandModel()->view().count == 5; });
        EXPECT_TRUE(shown) << "entries: " << (bandModel() ? bandModel()->view().count : -1);
        return shown;
    }
    // Finds the control in a row or in the card, so a test need not know which of the two shows
    // the entry. Null means that the entry is not displayed or offers no acknowledgement.
    QQuickItem *ackControl(const QString &key) const
    {
        QQuickItem *c = cell(key);
        if (!c)
            return nullptr;
        QQuickItem *row = qml.itemIn(c, u"korvo-alarm-row-ack"_s, true);
        return row ? row : qml.itemIn(c, u"equipment-card-acknowledge"_s, true);
    }
    // The key is sent to the window, which hands it to the item with active focus, so the focus is
    // forced first. The item must not be null.
    void pressKey(QQuickItem *item, Qt::Key key)
    {
        item->forceActiveFocus();
        QTest::keyClick(qml.window.get(), key);
        qml.settle();
    }
};

TEST_F(AlarmBandScreen, LedgerShowsTheCardBesideTheTieredRows)
{
    for (const int width : {800, 1400}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(showBand(width));
        // Read after showBand(), because each width shows the screen anew and a model from the
        // round before may be gone.
        const AlarmBandModel *m = bandModel();
        EXPECT_EQ(m->subtitle(), u"5 unacknowledged · 1 notice"_s);
        EXPECT_EQ(m->twoColumns(), width >= 1400) << "two columns on large windows only";
        QStringList keys;
        for (const AlarmBandDisplayEntry &d : m->view().display)
            keys << d.displayKey();
        // Severity sorts before age: the critical alert of 15 minutes ago stands above the warning
        // of 30 minutes ago. Among the critical ones the oldest leads, 2 hours, then 1 hour, then
        // 15 minutes, and the info alert closes the list.
        EXPECT_EQ(keys, (QStringList{u"band-p:5"_s, u"band-p:4"_s, u"band-a:grafana-7f"_s, u"band-p:2"_s,
                                     u"band-a:104"_s}));
        ASSERT_TRUE(cell(u"p:5"_s));
        EXPECT_TRUE(qml.itemIn(cell(u"p:5"_s), u"alarm-band-card"_s, true)) << "the oldest critical is the card";
        EXPECT_TRUE(qml.visibleItem(u"alarm-band-header"_s));
        EXPECT_FALSE(ackControl(u"a:grafana-7f"_s)) << "an alerting-service alert offers no acknowledgement";
        qml.picture(bandPictures, u"ledger-%1"_s.arg(width));
    }
}

TEST_F(AlarmBandScreen, HoverPressAndKeysOpenTheirPanels)
{
    ASSERT_TRUE(showBand(1400));
    // Each step starts again from "/", so a location left over from an earlier step cannot pass
    // for the result of this one.
    router.go(u"/"_s);
    qml.settle();

    // Panel 4 holds the second-oldest critical alert, so it is shown as a row; the card is panel
    // 5's and is tried by keyboard below.
    QQuickItem *row = qml.itemIn(cell(u"p:4"_s), u"alarm-band-row"_s, true);
    ASSERT_TRUE(row);
    qml.hover(row);
    EXPECT_TRUE(qml.itemIn(row, u"korvo-alarm-row-ink"_s, true)) << "a hovered row shows its ink";
    qml.click(row);
    EXPECT_EQ(router.location(), u"/dashboards/d/plant-overview?focusPanel=4"_s);

    router.go(u"/"_s);
    qml.settle();
    // The card opens by keys from its focus ring.
    QQuickItem *card = qml.itemIn(cell(u"p:5"_s), u"equipment-card-focus"_s, true);
    ASSERT_TRUE(card);
    pressKey(card, Qt::Key_Return);
    EXPECT_EQ(router.location(), u"/dashboards/d/plant-overview?focusPanel=5"_s);

    // An alert without a dashboard opens nothing.
    router.go(u"/"_s);
    qml.settle();
    qml.click(qml.itemIn(cell(u"a:grafana-7f"_s), u"alarm-band-row"_s, true));
    EXPECT_EQ(router.location(), u"/"_s);

    // "All alerts".
    qml.click(qml.itemIn(qml.visibleItem(u"alarm-band-header"_s), u"section-header-action"_s, true));
    EXPECT_EQ(router.location(), u"/alerts"_s);
}

TEST_F(AlarmBandScreen, AcknowledgeIsOneRequestWithTheControlOffWhileItRuns)
{
    ASSERT_TRUE(showBand(1400));
    // Set before the key press, so the request stays open until letGo() and the state in between
    // can be checked.
    alertSource->hold = true;
    const int loads = alertLoads;

    // Held weakly, because the band may rebuild its items while the request runs; the second
    // ASSERT_TRUE(ack) below stops the test if this one was deleted.
    QPointer<QQuickItem> ack = ackControl(u"p:4"_s);
    ASSERT_TRUE(ack);
    pressKey(ack, Qt::Key_Return);
    // The source receives the on-call id of the alert, 102, and not the band's key p:4.
    EXPECT_EQ(alertSource->acknowledged, QStringList{u"102"_s});
    ASSERT_TRUE(ack);
    ASSERT_TRUE(waitUntil([&] { return !ack->isEnabled(); }, 2000)) << "the control is off while it runs";
    qml.click(ack);
    pressKey(ack, Qt::Key_Return);
    EXPECT_EQ(alertSource->acknowledged.size(), 1) << "no second request while one runs";

    alertSource->letGo();
    // Both conditions are needed: the request has to be over and the alerts loaded at least once
    // more than before the press.
    ASSERT_TRUE(waitUntil([&] { return alertLoads > loads && bandModel()->acknowledging().isEmpty(); }))
        << "the lists load again";
    // The number of loads does not tell whether the model has taken in the new list, so the
    // subtitle is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return bandModel()->subtitle() == u"4 unacknowledged · 1 notice"_s; }))
        << bandModel()->subtitle().toStdString() << " loads " << alertLoads;
    QQuickItem *row = qml.itemIn(cell(u"p:4"_s), u"alarm-band-row"_s, true);
    ASSERT_TRUE(row);
    EXPECT_FALSE(qml.itemIn(row, u"korvo-alarm-row-ack"_s, true)) << "acknowledged: attribution, no control";

    // The card's own control acknowledges its alert the same way.
    alertSource->hold = false;
    QQuickItem *cardAck = ackControl(u"p:5"_s);
    ASSERT_TRUE(cardAck);
    qml.click(cardAck);
    ASSERT_TRUE(waitUntil([&] { return bandModel()->subtitle() == u"3 unacknowledged · 1 notice"_s; }));
    EXPECT_EQ(alertSource->acknowledged, (QStringList{u"102"_s, u"101"_s}));
}

TEST_F(AlarmBandScreen, AFailedAcknowledgementIsANoticeAndTheEntryStays)
{
    ASSERT_TRUE(showBand(1400));
    // Listens before the first click, so no notice can slip by uncounted.
    QSignalSpy notices(bandModel(), &AlarmBandModel::notice);
    alertSource->fail = true;
    const int loads = alertLoads;

    qml.click(ackControl(u"p:4"_s));
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 1; }, 3000));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.at(0).at(0).toString(), u"Couldn't acknowledge this alarm. Try again."_s);
    EXPECT_EQ(alertSource->acknowledged.size(), 1);
    // Lets pending work run first; a reload that was merely late would otherwise be missed by the
    // count below.
    qml.settle();
    EXPECT_EQ(alertLoads, loads) << "nothing is loaded again";
    EXPECT_EQ(bandModel()->subtitle(), u"5 unacknowledged · 1 notice"_s);
    QQuickItem *ack = ackControl(u"p:4"_s);
    ASSERT_TRUE(ack);
    EXPECT_TRUE(ack->isEnabled()) << "the control is back for another try";

    // Viewing as someone with actions off: the refusal's own sentence, nothing sent.
    container->read(actingAsProvider.notifier())
        .adopt(korvo::testing::viewingAs(u"bo"_s, u"Bo Lind"_s));
    // The source is still set to fail and would record an attempt, as it did for the first click.
    // The count staying at 1 therefore shows that the refusal came before any request.
    qml.click(ackControl(u"p:4"_s));
    ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }, 3000));
    EXPECT_TRUE(notices.at(1).at(0).toString().startsWith(u"You're viewing as Bo Lind"_s));
    EXPECT_EQ(alertSource->acknowledged.size(), 1);
}

TEST_F(AlarmBandScreen, TheCardsAlertResolvesTheNextPanelBecomesTheCardAndTheOldOnePlaysOut)
{
    ASSERT_TRUE(showBand(1400));
    // With reduced motion on, the leaving card would have no play-out to observe, so it is turned
    // off here and the model is checked to agree.
    qml.motion->setReduceMotion(false);
    qml.settle();
    ASSERT_FALSE(bandModel()->animationsDisabled());

    router.go(u"/"_s);
    qml.settle();
    // The play-out runs on Qt's animation clock, which the test moves: the
    // leaving card stays while it is pressed, however slow the machine.
    korvo::testing::SteppedAnimationDriver animations;

    // Alert 101 on the card's panel resolves; the turbidity stays in alarm
    // (the breach band's now), and the P1 speed's panel becomes the card.
    alerts.removeFirst();
    // The first alert in SetUp is 101, the one on panel 5. Changing the list is not enough: the
    // provider has to be invalidated to read it again.
    container->invalidate(activeAlertsProvider);
    ASSERT_TRUE(waitUntil([&] { return qml.item(u"band-leaving-p:5"_s) != nullptr; }, 3000));
    // The entry is gone once it has played out, so it is held weakly.
    QPointer<QQuickItem> leaving = qml.item(u"band-leaving-p:5"_s);
    // A press on the leaving card opens nothing.
    qml.click(leaving);
    EXPECT_EQ(router.location(), u"/"_s);
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(qml.itemIn(leaving, u"alarm-band-card"_s)) << "it plays out as it was shown";
    ASSERT_TRUE(cell(u"p:4"_s));
    EXPECT_TRUE(qml.itemIn(cell(u"p:4"_s), u"alarm-band-card"_s, true)) << "the next one is the card";
    // The count already leaves out the departing card although it is still on the screen: 5
    // entries less the resolved one.
    EXPECT_EQ(bandModel()->view().count, 4);

    // The play-out ends only because the test moves the animation clock on; an ordinary wait would
    // not advance it.
    ASSERT_TRUE(korvo::testing::stepUntil(
        animations, [&] { return qml.item(u"band-leaving-p:5"_s) == nullptr; }, u"the leaving card played out"_s));
    EXPECT_EQ(bandModel()->view().display.size(), 4);
}

TEST_F(AlarmBandScreen, TheBoardsStackOpensEveryPanelThroughTheOverview)
{
    // The band is loaded on its own from QML source without the command center page, so the
    // container is made here and showBand() is not used.
    makeContainer();
    QQuickItem *root = qml.showSource(R"(
        import QtQuick
        import Korvo.DesignSystem
        import Korvo.Overview
        Rectangle {
            color: "#0f1419"
            property int drills: 0
            AlarmBand {
                objectName: "board-band"
                x: 24; y: 24
                width: parent.width - 48
                layout: AlarmBandLayout.AlarmBandLayout.stack
                formFactor: KorvoFormFactor.KorvoFormFactor.compact
                dashboardUid: "plant-overview"
                onDrill: parent.drills += 1
            }
        })", QSize(720, 900));
    ASSERT_TRUE(root);
    auto *stack = qml.item(u"board-band"_s);
    ASSERT_TRUE(stack);
    auto *m = stack->findChild<AlarmBandModel *>();
    // Waits for the panels as well as the alerts. The count is 4 because the info alert 104 is
    // left out: three critical entries (panels 5 and 4 and grafana-7f) and one warning on panel 2,
    // as the two words below say.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<OverviewSnapshot> snap = container->read(overviewSnapshotProvider);
        return snap && snap->settled == snap->total && m->view().count == 4;
    })) << "no info tier on the board";
    qml.settle();
    EXPECT_EQ(m->stackTitle(), u"ACTIVE ALARMS (4)"_s);
    EXPECT_TRUE(m->split());
    EXPECT_EQ(m->criticalWord(), u"3 CRITICAL"_s);
    EXPECT_EQ(m->warningWord(), u"1 WARNING"_s);
    EXPECT_TRUE(qml.visibleItem(u"alarm-band-stack-title"_s));
    EXPECT_FALSE(qml.visibleItem(u"alarm-band-header"_s)) << "no section header on the board";
    qml.click(qml.itemIn(cell(u"p:4"_s), u"alarm-band-row"_s, true));
    // The handler in the QML above counts each drill signal, so 1 means that the click raised it
    // exactly once.
    EXPECT_EQ(root->property("drills").toInt(), 1) << "no panel drill on the board: the overview opens";
    qml.picture(bandPictures, u"stack-720"_s);
}

TEST_F(AlarmBandScreen, ASiteSwitchWhileAnAcknowledgementRuns)
{
    ASSERT_TRUE(showBand(1400));
    QSignalSpy notices(bandModel(), &AlarmBandModel::notice);
    alertSource->hold = true;
    qml.click(ackControl(u"p:4"_s));
    ASSERT_EQ(alertSource->acknowledged, QStringList{u"102"_s});

    // The alerts and the site are replaced before either provider is invalidated, so what loads
    // next already belongs to the new site.
    alerts.clear();
    site = Site{u"South works"_s, u"south"_s};
    container->invalidate(activeSiteProvider);
    container->invalidate(activeAlertsProvider);
    ASSERT_TRUE(waitUntil([&] { return model()->state().uid == u"south-overview"_s && waitForPage(); }));
    // The model is looked up again at each try, because the band may be missing for a while as the
    // page changes.
    ASSERT_TRUE(waitUntil([&] { return bandModel() && bandModel()->view().count == 0; }));

    // Only now does the old site's request finish, with the new site's band already on the screen.
    // Its end must clear the running entry without a notice or a second request.
    alertSource->letGo();
    ASSERT_TRUE(waitUntil([&] { return bandModel()->acknowledging().isEmpty(); }));
    qml.settle();
    EXPECT_EQ(notices.size(), 0);
    EXPECT_EQ(alertSource->acknowledged.size(), 1);
    EXPECT_FALSE(qml.visibleItem(u"band-p:4"_s)) << "nothing of the old site stays";
}

} // namespace
