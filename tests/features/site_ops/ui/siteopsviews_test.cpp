// The commands views in windows under the offscreen platform, with the
// app's own modals: a person presses a command's run button, confirms and
// meets the step-up sheet; keys and hover on the card's buttons; the run
// sheet following a run through a lost network; the history's rows.
#include "siteopsuifixture.h"

#include "core/kernel/future.h"
#include "core/passkeys/passkeybridge.h"
#include "features/site_ops/ui/commandrunsheetmodel.h"
#include "features/site_ops/ui/commandscardmodel.h"
#include "features/stepup/state/stepupproviders.h"
#include "passkeys/fakepasskeybridge.h"
#include "qml/qmlfixture.h"
#include "ui/viewmodel/containerscope.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>

using namespace korvo;
using namespace korvo::test;
using korvo::testing::QmlFixture;

namespace {

const char *kChallenge = R"({"challenge_id": "su_1", "run_id": "r9",
    "rungs": {"sms": {"available": true, "masked": "•••• 42"}, "email": {"masked": "a•••@plant.example"}}})";

class SiteOpsViews : public SiteOpsUiFixture {
protected:
    void SetUp() override
    {
        realModals = true;
        server.on("GET", u"/clients/nb/commands"_s, always(200, kThreeCommands));
        server.on("GET", u"/clients/nb/commands/runs"_s, always(200, R"({"runs": []})"));
        makeContainer();
        attachContainer(&qml.engine, container.get());
        // Then a frame, so that the layouts are polished.
        qml.settler = [this] {
            settle();
            qml.drawn(1);
            settle();
        };
    }
    void TearDown() override
    {
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
    }
    std::vector<Override> overrides() override
    {
        std::vector<Override> all = SiteOpsUiFixture::overrides();
        all.push_back(overrideWithValue(tolvanStepUpClientProvider, std::make_shared<TolvanStepUpClient>(http)));
        all.push_back(overrideWithValue(passkeyBridgeProvider, std::shared_ptr<PasskeyBridge>(bridge)));
        return all;
    }

    QQuickItem *showCard()
    {
        QQuickItem *page = qml.showSource(R"(import QtQuick
import Korvo.SiteOps
Item {
    CommandsCard { objectName: "card"; x: 16; y: 16; width: 640; slug: "nb"; formFactor: 1 }
})", QSize(900, 900), {}, QUrl(u"qrc:/test/card.qml"_s));
        EXPECT_TRUE(page);
        EXPECT_TRUE(spinUntil([&] { return qml.visibleItem(u"commands-run-p2"_s) != nullptr; }));
        return page;
    }
    QQuickItem *visible(const QString &name) const { return qml.visibleItem(name); }
    bool waitVisible(const QString &name) { return spinUntil([&] { return visible(name) != nullptr; }); }

    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    std::shared_ptr<korvo::testing::FakePasskeyBridge> bridge = [] {
        auto unavailable = std::make_shared<korvo::testing::FakePasskeyBridge>();
        unavailable->available = false;
        return unavailable;
    }();
};

} // namespace

TEST_F(SiteOpsViews, PressRunConfirmAndTheStepUpSheetAppears)
{
    server.on("POST", u"/clients/nb/commands/p2/challenge"_s, always(201, kChallenge));
    showCard();
    EXPECT_TRUE(visible(u"commands-history-bw"_s));
    EXPECT_FALSE(visible(u"commands-run-bw"_s));
    EXPECT_TRUE(visible(u"commands-role-gate-bw"_s));
    EXPECT_TRUE(visible(u"commands-not-ready-cl"_s));
    qml.picture(u"site_ops"_s, u"commands-card-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"site_ops"_s, u"commands-card-light"_s, ds::AppearanceMode::light);

    const QPointer<QQuickItem> rowItem = visible(u"commands-row-p2"_s);
    qml.click(u"commands-run-p2"_s);
    ASSERT_TRUE(waitVisible(u"korvo-confirm-confirm"_s));
    EXPECT_EQ(visible(u"korvo-confirm-message"_s)->property("text").toString(), u"Start P2 now"_s);
    EXPECT_EQ(requestsTo("POST", u"/clients/nb/commands/p2/challenge"_s), 0);
    qml.click(u"korvo-confirm-confirm"_s);
    ASSERT_TRUE(waitVisible(u"stepup-headline"_s));
    EXPECT_EQ(requestsTo("POST", u"/clients/nb/commands/p2/challenge"_s), 1);
    // While it is open the card's buttons wait, on the rows they were (the
    // rows are updated, not made again).
    EXPECT_FALSE(qml.item(u"commands-history-p2"_s)->isEnabled());
    EXPECT_TRUE(rowItem);
    EXPECT_EQ(qml.item(u"commands-row-p2"_s), rowItem.data());

    // Closed without verifying: the buttons come back and nothing is said.
    qml.click(u"stepup-close"_s);
    auto *card = qml.item(u"card"_s)->property("model").value<CommandsCardModel *>();
    ASSERT_TRUE(card);
    ASSERT_TRUE(spinUntil([&] { return card->buttonsEnabled(); }));
    EXPECT_TRUE(card->errorLines().isEmpty());
}

TEST_F(SiteOpsViews, KeysAndHoverOnTheCardsButtons)
{
    showCard();
    QQuickItem *history = visible(u"commands-history-p2"_s);
    qml.hover(history);
    EXPECT_TRUE(history->property("hovered").toBool());

    // Space on the focused run button asks for the confirmation; Escape dismisses it.
    QQuickItem *run = visible(u"commands-run-p2"_s);
    run->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(run->hasActiveFocus());
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    ASSERT_TRUE(waitVisible(u"korvo-confirm-confirm"_s));
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !visible(u"korvo-confirm-confirm"_s); }));
    EXPECT_EQ(requestsTo("POST", u"/clients/nb/commands/p2/challenge"_s), 0);

    // Enter on the history button opens the history sheet.
    server.on("GET", u"/clients/nb/commands/p2/history"_s, always(200, R"({"runs": [
        {"id": "h1", "status": "failed", "requested_by": {"name": "Ann"},
         "step_results": [{"position": 1, "status": "ok"}, {"position": 2, "status": "failed", "error": "jammed"}]},
        {"id": "h0", "status": "succeeded", "source": "vektal"}]})"));
    history->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitVisible(u"command-history-run-h1"_s));
    EXPECT_FALSE(visible(u"command-history-steps"_s));
    // A run with steps opens them with a tap; one without has no chevron.
    QQuickItem *h1 = visible(u"command-history-run-h1"_s);
    qml.click(QmlFixture::itemIn(h1, u"command-history-row"_s, true));
    ASSERT_TRUE(spinUntil([&] { return QmlFixture::itemIn(h1, u"command-history-steps"_s, true) != nullptr; }));
    EXPECT_EQ(QmlFixture::itemIn(h1, u"command-history-row"_s)->property("semanticLabel").toString(),
              u"Failed, by Ann, hide steps"_s);
    EXPECT_FALSE(QmlFixture::itemIn(visible(u"command-history-run-h0"_s), u"command-history-chevron"_s, true));
    qml.picture(u"site_ops"_s, u"history-sheet"_s, ds::AppearanceMode::dark);
}

TEST_F(SiteOpsViews, HiddenWhenAViewAsSessionBegins)
{
    FlClaims staff;
    staff.superAdmin = true;
    claims = staff;
    container->dispose();
    container.reset();
    makeContainer();
    attachContainer(&qml.engine, container.get());
    showCard();
    QQuickItem *card = qml.item(u"card"_s);
    EXPECT_GT(card->height(), 0);
    viewAs(true);
    ASSERT_TRUE(spinUntil([&] { return !card->isVisible(); }));
    EXPECT_EQ(card->height(), 0);
}

// A run followed by the sheet while the network drops and comes back: the
// last known steps stay with the sentence, and the end shows once it is back.
TEST_F(SiteOpsViews, RunSheetFollowsARunThroughALostNetwork)
{
    const QString path = u"/clients/nb/commands/runs/r9"_s;
    server.on("GET", path, always(200, R"({"run": {"id": "r9", "status": "running", "started_at": "2024-06-12T11:59:58Z",
        "requested_by": {"email": "ann@plant.example"}, "step_results": [{"position": 1, "status": "ok"}]}})"));
    QQuickItem *page = qml.showSource("import QtQuick\nItem {}\n", QSize(900, 900), {}, QUrl(u"qrc:/test/page.qml"_s));
    ASSERT_TRUE(page);
    const QList<CommandStep> steps = SiteCommandList::fromJson(jsonOf(kThreeCommands)).commands[0].steps;
    Future<> closed = Future<>::fromTask(showCommandRunSheet(page, u"r9"_s, u"nb"_s, u"Start P2"_s, steps));
    ASSERT_TRUE(waitVisible(u"command-run-banner"_s));
    ASSERT_TRUE(spinUntil([&] {
        return visible(u"command-run-banner"_s)->property("text").toString() == u"Running. Each step reports as it finishes."_s;
    }));
    EXPECT_TRUE(visible(u"command-run-started"_s)->property("text").toString().endsWith(u" · by ann@plant.example"_s));

    ScriptedResponse dropped;
    dropped.dropConnection = true;
    server.on("GET", path, [dropped](const RecordedRequest &) { return dropped; });
    clock->advance(1000);
    ASSERT_TRUE(waitVisible(u"command-run-error"_s));
    EXPECT_EQ(visible(u"command-run-error"_s)->property("text").toString(), u"Check your connection and try again."_s);
    EXPECT_EQ(visible(u"command-run-close"_s)->property("label").toString(), u"Close"_s);
    qml.picture(u"site_ops"_s, u"run-sheet-offline"_s, ds::AppearanceMode::dark);
    clock->advance(1000);
    settle();

    server.on("GET", path, always(200, R"({"run": {"id": "r9", "status": "succeeded",
        "step_results": [{"position": 1, "status": "ok"}, {"position": 2, "status": "ok"}]}})"));
    clock->advance(1000);
    ASSERT_TRUE(spinUntil([&] {
        return visible(u"command-run-banner"_s)->property("text").toString() == u"Done. Every step succeeded."_s;
    }));
    EXPECT_FALSE(visible(u"command-run-error"_s));
    EXPECT_EQ(visible(u"command-run-close"_s)->property("label").toString(), u"Done"_s);
    const int asked = requestsTo("GET", path);
    clock->advance(3000);
    settle();
    EXPECT_EQ(requestsTo("GET", path), asked);

    qml.click(u"command-run-close"_s);
    ASSERT_TRUE(spinUntil([&] { return closed.isSettled(); }));
}

TEST_F(SiteOpsViews, RunSheetShowsAPlcWritesChecks)
{
    server.on("GET", u"/clients/nb/commands/runs/r5"_s, always(200, R"({"run": {"id": "r5", "label": "Backwash",
        "status": "partial", "step_results": [
          {"position": 1, "status": "ok", "kind": "relay", "readback": {"simulated": true}},
          {"position": 2, "status": "failed", "kind": "plc_write", "error": "verify_failed",
           "readback": {"preconditions": [{"tag": "F3_OUTLET_CLOSED", "equals": true, "actual": true, "ok": true, "state": "live"}],
                        "verify": [{"tag": "F3_BACKWASH_ACTIVE", "equals": true, "actual": false, "ok": false, "state": "live"}]}}]}})"));
    QQuickItem *page = qml.showSource("import QtQuick\nItem {}\n", QSize(900, 900), {}, QUrl(u"qrc:/test/page.qml"_s));
    ASSERT_TRUE(page);
    // Opened as a notification opens it: no label, no steps.
    Future<> closed = Future<>::fromTask(showCommandRunSheet(page, u"r5"_s, u"nb"_s));
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem *banner = visible(u"command-run-banner"_s);
        return banner && banner->property("text").toString() == u"Simulated run"_s;
    }));
    EXPECT_EQ(visible(u"korvo-modal-body-title"_s)->property("text").toString(), u"Backwash"_s);
    EXPECT_TRUE(visible(u"command-step-simulated"_s));
    EXPECT_TRUE(visible(u"command-step-write-unknown"_s));
    EXPECT_EQ(visible(u"command-run-close"_s)->property("label").toString(), u"Done"_s);
    qml.picture(u"site_ops"_s, u"run-sheet-plc"_s, ds::AppearanceMode::dark);
    qml.click(u"command-run-close"_s);
    ASSERT_TRUE(spinUntil([&] { return closed.isSettled(); }));
}

TEST_F(SiteOpsViews, ActionLineStandsUnderTheRowAtEachWidth)
{
    // At every width the actions are a line of their own under the last-run
    // line, aligned to the row's end, each centred on the line.
    for (const int width : {360, 700, 1000}) {
        SCOPED_TRACE(width);
        QQuickItem *page = qml.showSource(uR"(import QtQuick
import Korvo.SiteOps
Item {
    CommandsCard { objectName: "card"; x: 16; y: 16; width: %1; slug: "nb"; formFactor: %2 }
})"_s.arg(width - 32)
                                              .arg(width < 600 ? 0 : 1)
                                              .toUtf8(),
                                          QSize(width, 700), {}, QUrl(u"qrc:/test/card-%1.qml"_s.arg(width)));
        ASSERT_TRUE(page);
        ASSERT_TRUE(spinUntil([&] { return visible(u"commands-run-p2"_s) != nullptr; }));
        qml.settle();
        qml.picture(u"site_ops"_s, u"commands-card-%1"_s.arg(width), ds::AppearanceMode::dark);
        const auto rect = [&](const QString &name) {
            QQuickItem *item = visible(name);
            EXPECT_TRUE(item) << name.toStdString();
            return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
        };
        const double inner = rect(u"commands-row-p2"_s).right() - 16;
        const QRectF run = rect(u"commands-run-p2"_s);
        const QRectF history = rect(u"commands-history-p2"_s);
        EXPECT_GE(run.top(), rect(u"commands-last-run-p2"_s).bottom()) << "under the last-run line";
        EXPECT_NEAR(run.right(), inner, 0.5) << "aligned to the end";
        EXPECT_LT(history.right(), run.left());
        EXPECT_NEAR(history.center().y(), run.center().y(), 0.5) << "History centred on the tall Run button";

        // A gate line stays inside its row, before "History".
        for (const QString &id : {u"bw"_s, u"cl"_s}) {
            const QRectF row = rect(u"commands-row-"_s + id);
            const QRectF gate = rect((id == u"bw"_s ? u"commands-role-gate-"_s : u"commands-not-ready-"_s) + id);
            const QRectF idHistory = rect(u"commands-history-"_s + id);
            EXPECT_GE(gate.left(), row.left() + 16 - 0.5) << id.toStdString();
            EXPECT_LE(gate.right(), row.right() - 16 + 0.5) << id.toStdString();
            EXPECT_NEAR(idHistory.right(), row.right() - 16, 0.5) << id.toStdString();
            if (gate.top() < idHistory.bottom() && gate.bottom() > idHistory.top()) { // on History's line
                EXPECT_LE(gate.right(), idHistory.left()) << id.toStdString();
            }
        }
        qml.clear();
        settle();
    }
}
