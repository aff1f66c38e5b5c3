// The commands views in windows under the offscreen platform, with the
// app's own modals: a person presses a command's run button, confirms and
// meets the step-up sheet; keys and hover on the card's buttons; the run
// sheet following a run through a lost network; the history's rows.
#include "siteopsuifixture.h"

#include "core/config/configproviders.h"
#include "core/kernel/future.h"
#include "core/passkeys/passkeybridge.h"
#include "design_system/tokens/fernlocolors.h"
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

// The answer to a confirmed run. Its ids tie the later steps together: "su_1" is in the paths of
// the step-up requests and "r9" is the run that the run sheet polls.
const char *kChallenge = R"({"challenge_id": "su_1", "run_id": "r9",
    "rungs": {"sms": {"available": true, "masked": "•••• 42"}, "email": {"masked": "a•••@plant.example"}}})";

// Two kinds of time meet in these tests. Answers from the loopback server arrive in real time, so
// tests wait for them with spinUntil; the sheets' polls run on the virtual clock, so they come due
// only when a test advances it.
class SiteOpsViews : public SiteOpsUiFixture {
protected:
    void SetUp() override
    {
        // Set before makeContainer(), because overrides() chooses between the app's modals and the
        // scripted ones once, while the container is built.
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
        // Items first, then their pending work, then the container's detachment: an item still
        // alive after the last step would have lost the container it reads from.
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
    }
    // Adds the step-up client and the passkey bridge to the base list. SetUp() reaches this
    // through makeContainer(), when the members below are already initialised. The step-up client
    // uses the same http client as the commands, so its requests land on the same fake server.
    std::vector<Override> overrides() override
    {
        std::vector<Override> all = SiteOpsUiFixture::overrides();
        all.push_back(overrideWithValue(tolvanStepUpClientProvider, std::make_shared<TolvanStepUpClient>(http)));
        all.push_back(overrideWithValue(passkeyBridgeProvider, std::shared_ptr<PasskeyBridge>(bridge)));
        return all;
    }

    // Returns once the run button of p2 shows, which needs the command list's answer. A test that
    // wants other answers for the card's first load must script them before this call.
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
    // Null both for an item that does not exist and for one that is hidden. To check an item that
    // may be hidden, tests keep a pointer from qml.item() instead.
    QQuickItem *visible(const QString &name) const { return qml.visibleItem(name); }
    bool waitVisible(const QString &name) { return spinUntil([&] { return visible(name) != nullptr; }); }

    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Passkeys are reported as unavailable, so the step-up sheet has the texted and mailed codes
    // of kChallenge to work with. It is set up in the initialiser because SetUp() already hands
    // the bridge to the container.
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
    // The fixture's user is a manager at "nb", while "bw" asks for client_admin: its history stays
    // reachable, but a role line stands where the run button would be. "cl" has armed_ready false
    // and gets the not-ready line.
    EXPECT_TRUE(visible(u"commands-history-bw"_s));
    EXPECT_FALSE(visible(u"commands-run-bw"_s));
    EXPECT_TRUE(visible(u"commands-role-gate-bw"_s));
    EXPECT_TRUE(visible(u"commands-not-ready-cl"_s));
    qml.picture(u"site_ops"_s, u"commands-card-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"site_ops"_s, u"commands-card-light"_s, ds::AppearanceMode::light);

    // A QPointer turns null when its item is destroyed. The two checks further down therefore tell
    // a row that was kept from one that was deleted and built again under the same name.
    const QPointer<QQuickItem> rowItem = visible(u"commands-row-p2"_s);
    qml.click(u"commands-run-p2"_s);
    ASSERT_TRUE(waitVisible(u"korvo-confirm-confirm"_s));
    // The message is the command's own confirmation_text, as given in kThreeCommands.
    EXPECT_EQ(visible(u"korvo-confirm-message"_s)->property("text").toString(), u"Start P2 now"_s);
    // Asking for confirmation must not reach the backend yet; the count goes from 0 here to 1
    // after the confirm button is pressed.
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
    // The model is read through the card's "model" property, since error lines and the enabled
    // state are easier to check there than in the drawn items.
    auto *card = qml.item(u"card"_s)->property("model").value<CommandsCardModel *>();
    ASSERT_TRUE(card);
    ASSERT_TRUE(spinUntil([&] { return card->buttonsEnabled(); }));
    // Closing the step-up sheet counts as a change of mind, not as a failure, so no error line may
    // appear.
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
    // The window passes key presses to the item with active focus, so the button must hold it
    // before Space is sent; the assertion after this stops the test if it does not.
    run->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(run->hasActiveFocus());
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    ASSERT_TRUE(waitVisible(u"korvo-confirm-confirm"_s));
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !visible(u"korvo-confirm-confirm"_s); }));
    // Escape must end the flow before the challenge, so the server has seen no POST.
    EXPECT_EQ(requestsTo("POST", u"/clients/nb/commands/p2/challenge"_s), 0);

    // Enter on the history button opens the history sheet.
    server.on("GET", u"/clients/nb/commands/p2/history"_s, always(200, R"({"runs": [
        {"id": "h1", "status": "failed", "requested_by": {"name": "Ann"},
         "step_results": [{"position": 1, "status": "ok"}, {"position": 2, "status": "failed", "error": "jammed"}]},
        {"id": "h0", "status": "succeeded", "source": "vektal"}]})"));
    // The history answer above has to be in place before Return is pressed, because the sheet
    // loads as it opens and would otherwise get the 404 fallback.
    history->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitVisible(u"command-history-run-h1"_s));
    // Steps start folded, even for a failed run.
    EXPECT_FALSE(visible(u"command-history-steps"_s));
    // A run with steps opens them with a tap; one without has no chevron.
    QQuickItem *h1 = visible(u"command-history-run-h1"_s);
    // The row's name is repeated in each run, so the search starts from h1 and not from the whole
    // window.
    qml.click(QmlFixture::itemIn(h1, u"command-history-row"_s, true));
    ASSERT_TRUE(spinUntil([&] { return QmlFixture::itemIn(h1, u"command-history-steps"_s, true) != nullptr; }));
    // The spoken label holds status, requester and what a tap does next. These runs have no
    // started_at, so no age is spoken; with one, as in the scenario at the end, an age stands
    // between the status and the name.
    EXPECT_EQ(QmlFixture::itemIn(h1, u"command-history-row"_s)->property("semanticLabel").toString(),
              u"Failed, by Ann, hide steps"_s);
    // h0 came without step_results, so there is nothing to unfold.
    EXPECT_FALSE(QmlFixture::itemIn(visible(u"command-history-run-h0"_s), u"command-history-chevron"_s, true));
    qml.picture(u"site_ops"_s, u"history-sheet"_s, ds::AppearanceMode::dark);
}

TEST_F(SiteOpsViews, HiddenWhenAViewAsSessionBegins)
{
    FlClaims staff;
    staff.superAdmin = true;
    // The claims are copied into the container's overrides when it is built, and SetUp() has
    // already built one for a manager. Changing the member alone would have no effect, hence the
    // new container.
    claims = staff;
    container->dispose();
    // makeContainer() does nothing while a container exists, so the old one must be reset first.
    container.reset();
    makeContainer();
    // The engine still points to the container just destroyed; it needs the new one before the
    // card is created.
    attachContainer(&qml.engine, container.get());
    showCard();
    // Looked up while the card is shown and kept, because visible() would return null once it
    // hides and its height could not be read.
    QQuickItem *card = qml.item(u"card"_s);
    EXPECT_GT(card->height(), 0);
    // Actions are allowed in this session, and the card is still expected to go: viewing as
    // someone is enough to hide it.
    viewAs(true);
    ASSERT_TRUE(spinUntil([&] { return !card->isVisible(); }));
    // Hidden is not enough: the height must drop to 0 too, so that the card leaves no gap on the
    // page.
    EXPECT_EQ(card->height(), 0);
}

// A run followed by the sheet while the network drops and comes back: the
// last known steps stay with the sentence, and the end shows once it is back.
TEST_F(SiteOpsViews, RunSheetFollowsARunThroughALostNetwork)
{
    const QString path = u"/clients/nb/commands/runs/r9"_s;
    // The run started two seconds before the virtual clock's 12:00:00, and its requester has an
    // email but no name.
    server.on("GET", path, always(200, R"({"run": {"id": "r9", "status": "running", "started_at": "2024-06-12T11:59:58Z",
        "requested_by": {"email": "ann@plant.example"}, "step_results": [{"position": 1, "status": "ok"}]}})"));
    // An empty page is enough here: the sheet only needs an item in a window to open over.
    QQuickItem *page = qml.showSource("import QtQuick\nItem {}\n", QSize(900, 900), {}, QUrl(u"qrc:/test/page.qml"_s));
    ASSERT_TRUE(page);
    const QList<CommandStep> steps = SiteCommandList::fromJson(jsonOf(kThreeCommands)).commands[0].steps;
    // The future settles when the sheet has closed, which is how the test sees the end of a sheet
    // it does not own.
    Future<> closed = Future<>::fromTask(showCommandRunSheet(page, u"r9"_s, u"nb"_s, u"Start P2"_s, steps));
    ASSERT_TRUE(waitVisible(u"command-run-banner"_s));
    ASSERT_TRUE(spinUntil([&] {
        return visible(u"command-run-banner"_s)->property("text").toString() == u"Running. Each step reports as it finishes."_s;
    }));
    // Without a name the email is shown. Only the end of the line is compared, so the test does
    // not depend on how the start time is written.
    EXPECT_TRUE(visible(u"command-run-started"_s)->property("text").toString().endsWith(u" · by ann@plant.example"_s));

    ScriptedResponse dropped;
    dropped.dropConnection = true;
    // Replaces the handler for the same path, so each poll from here on has its connection dropped
    // instead of getting a status code.
    server.on("GET", path, [dropped](const RecordedRequest &) { return dropped; });
    // The sheet polls once a second, so one second on the virtual clock brings exactly the next
    // poll.
    clock->advance(1000);
    ASSERT_TRUE(waitVisible(u"command-run-error"_s));
    EXPECT_EQ(visible(u"command-run-error"_s)->property("text").toString(), u"Check your connection and try again."_s);
    // The run has not ended as far as the sheet knows, so the button says "Close"; it turns to
    // "Done" only after the final status below.
    EXPECT_EQ(visible(u"command-run-close"_s)->property("label").toString(), u"Close"_s);
    qml.picture(u"site_ops"_s, u"run-sheet-offline"_s, ds::AppearanceMode::dark);
    // A second poll fails as well. The recovery below then shows that repeated failures do not
    // stop the polling.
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
    // The run has ended, so the count is taken now and three more seconds must add nothing to it.
    const int asked = requestsTo("GET", path);
    clock->advance(3000);
    settle();
    EXPECT_EQ(requestsTo("GET", path), asked);

    qml.click(u"command-run-close"_s);
    ASSERT_TRUE(spinUntil([&] { return closed.isSettled(); }));
}

TEST_F(SiteOpsViews, RunSheetShowsAPlcWritesChecks)
{
    // The run mixes a simulated relay step that went well with a PLC write whose check failed: the
    // tag should equal true but read false. The two steps test different lines of the sheet at
    // once.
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
    // The banner is checked for null because the sheet may not be up on the first turns. The
    // status is "partial", yet the banner says "Simulated run": the simulated readback of step 1
    // takes precedence over the status.
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem *banner = visible(u"command-run-banner"_s);
        return banner && banner->property("text").toString() == u"Simulated run"_s;
    }));
    // No label was passed in, so the title comes from the "label" of the run's answer.
    EXPECT_EQ(visible(u"korvo-modal-body-title"_s)->property("text").toString(), u"Backwash"_s);
    EXPECT_TRUE(visible(u"command-step-simulated"_s));
    // The failed verification is shown as a write with an unknown outcome.
    EXPECT_TRUE(visible(u"command-step-write-unknown"_s));
    // A partial run has ended too, so the button says "Done" as it does after a success.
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
        // Adds the width to the message of a failed check, which would otherwise not tell the
        // three rounds apart.
        SCOPED_TRACE(width);
        // The card leaves 16 on both sides, so a 360 window gives a card of 328 with form factor
        // 0, while 700 and 1000 give 668 and 968 with form factor 1.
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
        // Lets the layout finish before its positions are read.
        qml.settle();
        qml.picture(u"site_ops"_s, u"commands-card-%1"_s.arg(width), ds::AppearanceMode::dark);
        // Gives positions in scene coordinates, so that items with different parents can be
        // compared. A missing item fails the test by name and yields an empty rectangle, so the
        // remaining checks still run.
        const auto rect = [&](const QString &name) {
            QQuickItem *item = visible(name);
            EXPECT_TRUE(item) << name.toStdString();
            return item ? item->mapRectToScene(item->boundingRect()) : QRectF();
        };
        // The row has an inner margin of 16 at its end, so the actions end there and not at the
        // row's edge.
        const double inner = rect(u"commands-row-p2"_s).right() - 16;
        const QRectF run = rect(u"commands-run-p2"_s);
        const QRectF history = rect(u"commands-history-p2"_s);
        EXPECT_GE(run.top(), rect(u"commands-last-run-p2"_s).bottom()) << "under the last-run line";
        // The half pixel of tolerance here and below allows for rounding in the layout.
        EXPECT_NEAR(run.right(), inner, 0.5) << "aligned to the end";
        EXPECT_LT(history.right(), run.left());
        EXPECT_NEAR(history.center().y(), run.center().y(), 0.5) << "History centred on the tall Run button";

        // A gate line stays inside its row, before "History".
        for (const QString &id : {u"bw"_s, u"cl"_s}) {
            const QRectF row = rect(u"commands-row-"_s + id);
            // The two commands are blocked for different reasons, so the line to measure has a
            // different name: the role line for "bw", the not-ready line for "cl".
            const QRectF gate = rect((id == u"bw"_s ? u"commands-role-gate-"_s : u"commands-not-ready-"_s) + id);
            const QRectF idHistory = rect(u"commands-history-"_s + id);
            EXPECT_GE(gate.left(), row.left() + 16 - 0.5) << id.toStdString();
            EXPECT_LE(gate.right(), row.right() - 16 + 0.5) << id.toStdString();
            EXPECT_NEAR(idHistory.right(), row.right() - 16, 0.5) << id.toStdString();
            // True when the two overlap in height. A gate from 100 to 120 and a History button
            // from 110 to 140 do (100 < 140 and 120 > 110), so the gate must end before the
            // button. A gate from 80 to 105 stands above it and may use the full width.
            if (gate.top() < idHistory.bottom() && gate.bottom() > idHistory.top()) { // on History's line
                EXPECT_LE(gate.right(), idHistory.left()) << id.toStdString();
            }
        }
        // Each round builds a card with the same item names, so the old one has to go before the
        // next is searched and measured.
        qml.clear();
        settle();
    }
}

// The sheet's poll: one status request at a time however slow the answer
// (ticks meanwhile are skipped, not queued), at most one a second, and none
// once the sheet has closed, however far the clock moves on.
TEST_F(SiteOpsViews, RunSheetPollNeverOverlapsAndEndsWithTheSheet)
{
    const QString path = u"/clients/nb/commands/runs/r9"_s;
    server.on("GET", path, always(200, R"({"run": {"id": "r9", "status": "running"}})"));
    QQuickItem *page = qml.showSource("import QtQuick\nItem {}\n", QSize(900, 900), {}, QUrl(u"qrc:/test/page.qml"_s));
    ASSERT_TRUE(page);
    Future<> closed = Future<>::fromTask(showCommandRunSheet(page, u"r9"_s, u"nb"_s, u"Start P2"_s));
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem *banner = visible(u"command-run-banner"_s);
        return banner && banner->property("text").toString() == u"Running. Each step reports as it finishes."_s;
    }));
    // The sheet asks once on opening, without waiting for the first tick.
    EXPECT_EQ(requestsTo("GET", path), 1);

    // An answer that takes three seconds: no second request meanwhile.
    server.setHoldAnswers(true);
    clock->advance(1000);
    // Waits until the request has really reached the server; otherwise the clock could move on
    // before the slow answer under test is pending.
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1; }));
    for (int second = 0; second < 3; ++second) {
        clock->advance(1000);
        settle();
    }
    // The first request and the held one. The three ticks that passed meanwhile sent nothing.
    EXPECT_EQ(requestsTo("GET", path), 2);
    // New requests are answered at once again, and only then is the held answer let go.
    server.setHoldAnswers(false);
    server.releaseHeld();
    settle();
    clock->advance(1000);
    // Three and not six: the ticks skipped while the answer was held are not made up for
    // afterwards.
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", path) == 3; }));
    // The third answer must have arrived before the next tick, or that tick would be skipped as
    // well and no fourth request would be held.
    settle();

    // Closed while a poll is under way: its answer is dropped, and nothing
    // more is asked.
    server.setHoldAnswers(true);
    clock->advance(1000);
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1; }));
    qml.click(u"command-run-close"_s);
    ASSERT_TRUE(spinUntil([&] { return closed.isSettled(); }));
    server.setHoldAnswers(false);
    server.releaseHeld();
    // Enough time for thirty polls if the timer had outlived the sheet.
    clock->advance(30'000);
    settle();
    // One on opening, the held one, the one after its release, and the one under way when the
    // sheet closed.
    EXPECT_EQ(requestsTo("GET", path), 4);
}

// A run is one site's and one user's: the run sheet and the history sheet
// close when the user moves to another site or another identity takes over
// (a view-as session starting mid-run), and the closed sheet asks nothing more.
TEST_F(SiteOpsViews, SheetsCloseWhenTheSiteOrTheIdentityChanges)
{
    // Both sites answer for the same run id, so a sheet can show a running run at either and only
    // the change of site or identity closes it.
    for (const QString &site : {u"nb"_s, u"sb"_s})
        server.on("GET", u"/clients/"_s + site + u"/commands/runs/r9"_s,
                  always(200, R"({"run": {"id": "r9", "status": "running", "step_results": [{"position": 1, "status": "ok"}]}})"));
    server.on("GET", u"/clients/nb/commands/p2/history"_s, always(200, R"({"runs": [{"id": "h1", "status": "failed"}]})"));
    QQuickItem *page = qml.showSource("import QtQuick\nItem {}\n", QSize(900, 900), {}, QUrl(u"qrc:/test/page.qml"_s));
    ASSERT_TRUE(page);
    CurrentClientId &site = container->read(currentClientIdProvider.notifier());
    // The site is chosen before the sheet opens, so that the first choice does not itself count as
    // a change.
    site.set(u"nb"_s);
    // Also serves while no sheet is open: a missing banner simply counts as not running yet.
    const auto runningShows = [&] {
        QQuickItem *banner = visible(u"command-run-banner"_s);
        return banner && banner->property("text").toString() == u"Running. Each step reports as it finishes."_s;
    };

    Future<> first = Future<>::fromTask(showCommandRunSheet(page, u"r9"_s, u"nb"_s, u"Start P2"_s));
    ASSERT_TRUE(spinUntil(runningShows));
    // The same site chosen again changes nothing.
    site.set(u"nb"_s);
    settle();
    EXPECT_FALSE(first.isSettled());
    site.set(u"sb"_s);
    ASSERT_TRUE(spinUntil([&] { return first.isSettled(); }));
    settle();
    EXPECT_FALSE(visible(u"command-run-banner"_s));
    // Taken after everything has settled, so a request sent just before the sheet closed is
    // already counted.
    const int askedAtNb = requestsTo("GET", u"/clients/nb/commands/runs/r9"_s);
    // Five seconds would bring five polls from a sheet still alive.
    clock->advance(5000);
    settle();
    EXPECT_EQ(requestsTo("GET", u"/clients/nb/commands/runs/r9"_s), askedAtNb);

    // Viewing as someone begins mid-run.
    Future<> second = Future<>::fromTask(showCommandRunSheet(page, u"r9"_s, u"sb"_s));
    ASSERT_TRUE(spinUntil(runningShows));
    // The site stays "sb" here, so the change of identity alone has to close the sheet.
    viewAs(true);
    ASSERT_TRUE(spinUntil([&] { return second.isSettled(); }));
    const int askedAtSb = requestsTo("GET", u"/clients/sb/commands/runs/r9"_s);
    clock->advance(5000);
    settle();
    EXPECT_EQ(requestsTo("GET", u"/clients/sb/commands/runs/r9"_s), askedAtSb);
    // Ends the view-as session, so that the history sheet below opens under the user's own
    // identity and closes for the change of site only.
    container->read(actingAsProvider.notifier()).expire();
    settle();

    // The history sheet of one site closes when another is chosen.
    site.set(u"nb"_s);
    const SiteCommand p2 = SiteCommandList::fromJson(jsonOf(kThreeCommands)).commands[0];
    Future<> history = Future<>::fromTask(showCommandHistorySheet(page, p2, u"nb"_s));
    ASSERT_TRUE(waitVisible(u"command-history-run-h1"_s));
    site.set(u"sb"_s);
    ASSERT_TRUE(spinUntil([&] { return history.isSettled(); }));
    settle();
    EXPECT_FALSE(visible(u"command-history-run-h1"_s));
}

// A site's answers with entries that are no steps or no runs: what could be
// read shows, and the sheets say what could not.
TEST_F(SiteOpsViews, UnreadableStepsAndRunsFailAloneInTheSheets)
{
    // The entry that is no step stands between two good ones, which shows that reading goes on
    // after it.
    server.on("GET", u"/clients/nb/commands/runs/r9"_s, always(200, R"({"run": {"id": "r9", "status": "succeeded",
        "step_results": [{"position": 1, "status": "ok"}, "jammed", {"position": 2, "status": "ok"}]}})"));
    server.on("GET", u"/clients/nb/commands/p2/history"_s, always(200, R"({"runs": [
        {"id": "h1", "status": "failed", "step_results": [{"position": 1, "status": "ok"}, 42]}, "broken"]})"));
    QQuickItem *page = qml.showSource("import QtQuick\nItem {}\n", QSize(900, 900), {}, QUrl(u"qrc:/test/page.qml"_s));
    ASSERT_TRUE(page);
    const QList<CommandStep> steps = SiteCommandList::fromJson(jsonOf(kThreeCommands)).commands[0].steps;
    Future<> sheet = Future<>::fromTask(showCommandRunSheet(page, u"r9"_s, u"nb"_s, u"Start P2"_s, steps));
    ASSERT_TRUE(waitVisible(u"command-run-unreadable"_s));
    EXPECT_EQ(visible(u"command-run-unreadable"_s)->property("text").toString(), u"1 step couldn't be read."_s);
    // The unreadable entry does not change the verdict: the banner follows the run's status.
    EXPECT_EQ(visible(u"command-run-banner"_s)->property("text").toString(), u"Done. Every step succeeded."_s);
    QQuickItem *stepsColumn = visible(u"command-run-steps"_s);
    ASSERT_TRUE(stepsColumn);
    int rows = 0;
    // A std::function because the lambda calls itself for the children, and a lambda held in an
    // auto variable cannot name itself in its own initialiser.
    const std::function<void(QQuickItem *)> count = [&](QQuickItem *item) {
        rows += item->objectName() == u"command-step-row"_s && item->isVisible() ? 1 : 0;
        for (QQuickItem *child : item->childItems())
            count(child);
    };
    count(stepsColumn);
    // Three entries came and two could be read; the third is reported in the sentence and gets no
    // row of its own.
    EXPECT_EQ(rows, 2);
    qml.click(u"command-run-close"_s);
    ASSERT_TRUE(spinUntil([&] { return sheet.isSettled(); }));

    const SiteCommand p2 = SiteCommandList::fromJson(jsonOf(kThreeCommands)).commands[0];
    Future<> history = Future<>::fromTask(showCommandHistorySheet(page, p2, u"nb"_s));
    ASSERT_TRUE(waitVisible(u"command-history-run-h1"_s));
    // The unreadable run is counted for the whole list, while the unreadable step of h1 is
    // reported inside that run.
    EXPECT_EQ(visible(u"command-history-unreadable"_s)->property("text").toString(), u"1 run couldn't be read."_s);
    QQuickItem *h1 = visible(u"command-history-run-h1"_s);
    qml.click(QmlFixture::itemIn(h1, u"command-history-row"_s, true));
    // The sentence about steps belongs to the unfolded part, so it appears only after the tap on
    // the row.
    ASSERT_TRUE(spinUntil([&] { return QmlFixture::itemIn(h1, u"command-history-unreadable-steps"_s, true) != nullptr; }));
    EXPECT_EQ(QmlFixture::itemIn(h1, u"command-history-unreadable-steps"_s)->property("text").toString(),
              u"1 step couldn't be read."_s);
    qml.picture(u"site_ops"_s, u"history-unreadable"_s, ds::AppearanceMode::dark);
    // Status dots take the status colours, not their text colours: a failed
    // run's dot is critical, its step that went well success.
    const ds::FernloColors &dark = ds::FernloColors::dark();
    // If the two colours were equal, the checks below could not tell which of them the dot uses.
    ASSERT_NE(dark.critical, dark.criticalText);
    EXPECT_EQ(QmlFixture::itemIn(h1, u"command-history-dot"_s)->property("color").value<QColor>(), dark.critical);
    // h1 has a single readable step, so the dot found is that of the step with status "ok", inside
    // a run whose own dot is critical.
    EXPECT_EQ(QmlFixture::itemIn(h1, u"command-step-dot"_s)->property("color").value<QColor>(), dark.success);
    qml.click(u"command-history-close"_s);
    ASSERT_TRUE(spinUntil([&] { return history.isSettled(); }));
}

// Scenario: a command run from the card, through the backend's step-up
// challenge (a texted code), followed in the run sheet to its end, then
// found in the command's history.
TEST_F(SiteOpsViews, ACommandFromTheCardThroughStepUpToItsEndAndIntoHistory)
{
    server.on("POST", u"/clients/nb/commands/p2/challenge"_s, always(201, kChallenge));
    server.on("POST", u"/stepup/su_1/code/send"_s, always(200, R"({"sent": true, "masked": "•••• 42", "resend_after_s": 30})"));
    // The run_id in this answer is what the run sheet opens with, so it must match the run
    // scripted below.
    server.on("POST", u"/stepup/su_1/code/verify"_s, always(200, R"({"status": "verified", "run_id": "r9"})"));
    int polls = 0;
    server.on("GET", u"/clients/nb/commands/runs/r9"_s, [&polls](const RecordedRequest &) {
        static const char *const answers[] = {
            R"({"run": {"id": "r9", "status": "verified"}})",
            R"({"run": {"id": "r9", "status": "running", "started_at": "2024-06-12T12:00:00Z",
                "requested_by": {"name": "Kim Ode"}, "step_results": [{"position": 1, "status": "ok"}]}})",
            R"({"run": {"id": "r9", "status": "succeeded", "started_at": "2024-06-12T12:00:00Z",
                "requested_by": {"name": "Kim Ode"},
                "step_results": [{"position": 1, "status": "ok"}, {"position": 2, "status": "ok"}]}})",
        };
        // The counter goes up after it is used: polls 0, 1 and 2 get "verified", "running" and
        // "succeeded". The minimum keeps later polls on the last answer, while the counter still
        // shows that they happened.
        return korvo::testing::answer(200, answers[std::min(polls++, 2)]);
    });
    server.on("GET", u"/clients/nb/commands/p2/history"_s, always(200, R"({"runs": [
        {"id": "r10", "status": "pending"},
        {"id": "r9", "status": "succeeded", "started_at": "2024-06-12T12:00:00Z", "requested_by": {"name": "Kim Ode"},
         "step_results": [{"position": 1, "status": "ok"}, {"position": 2, "status": "ok"}]}]})"));
    showCard();
    // Remembers how often the list was read so far, so that the reload after the run can be
    // checked as exactly one more.
    const int lists = requestsTo("GET", u"/clients/nb/commands"_s);

    qml.click(u"commands-run-p2"_s);
    ASSERT_TRUE(waitVisible(u"korvo-confirm-confirm"_s));
    qml.click(u"korvo-confirm-confirm"_s);
    ASSERT_TRUE(waitVisible(u"stepup-row-0"_s));
    // Picks the first way offered, the texted code, which leads to the code field.
    qml.click(u"stepup-row-0"_s);
    ASSERT_TRUE(waitVisible(u"code-entry-field"_s));
    // Lets the answer to the send request and the field's set-up finish, so that the digits typed
    // next arrive in the field.
    settle();
    for (const char c : std::string("123456"))
        QTest::keyClick(qml.window.get(), c);
    settle();
    qml.click(u"code-entry-check"_s);
    // Typing six digits and pressing the check button must together send the code only once.
    ASSERT_EQ(requestsTo("POST", u"/stepup/su_1/code/verify"_s), 1);

    // The run sheet, with the command's label and steps, follows the run.
    const auto banner = [&] {
        // An empty text stands for a banner that is not there, so the waits below just go on until
        // the sheet is up.
        QQuickItem *item = visible(u"command-run-banner"_s);
        return item ? item->property("text").toString() : QString();
    };
    // The first answer's "verified" means that the code was accepted but no step has started, and
    // the banner words it as sending.
    ASSERT_TRUE(spinUntil([&] { return banner() == u"Sending…"_s; }));
    // None of the scripted run answers has a label, so this title can only have come from the
    // card's command.
    EXPECT_EQ(visible(u"korvo-modal-body-title"_s)->property("text").toString(), u"Start P2"_s);
    clock->advance(1000);
    ASSERT_TRUE(spinUntil([&] { return banner() == u"Running. Each step reports as it finishes."_s; }));
    qml.settle();
    qml.picture(u"site_ops"_s, u"scenario-run-sheet-running"_s, ds::AppearanceMode::dark);
    clock->advance(1000);
    ASSERT_TRUE(spinUntil([&] { return banner() == u"Done. Every step succeeded."_s; }));
    EXPECT_EQ(visible(u"command-run-close"_s)->property("label").toString(), u"Done"_s);
    qml.settle();
    qml.picture(u"site_ops"_s, u"scenario-run-sheet-done"_s, ds::AppearanceMode::dark);
    clock->advance(10'000);
    settle();
    // One poll on opening and one for each of the two single seconds; the ten seconds after the
    // end add none.
    EXPECT_EQ(polls, 3) << "no poll after the end";

    // Done: the card reads its list again, and the history holds the run.
    qml.click(u"command-run-close"_s);
    // The reload starts once the run sheet has closed, and only one is expected.
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", u"/clients/nb/commands"_s) == lists + 1; }));
    // The card's buttons are disabled while its run flow is under way, so a click before this
    // would be lost.
    ASSERT_TRUE(spinUntil([&] { return qml.item(u"commands-history-p2"_s)->isEnabled(); }));
    qml.click(u"commands-history-p2"_s);
    ASSERT_TRUE(waitVisible(u"command-history-run-r9"_s));
    EXPECT_FALSE(visible(u"command-history-run-r10"_s)) << "a pending run is not history";
    QQuickItem *r9 = visible(u"command-history-run-r9"_s);
    const QString spoken = QmlFixture::itemIn(r9, u"command-history-row"_s)->property("semanticLabel").toString();
    // The run started at 12:00:00 and the clock has moved by 1, 1 and 10 seconds, so its age is
    // still given in seconds. The check leaves the exact number open and pins the status,
    // requester and hint around it.
    EXPECT_TRUE(spoken.startsWith(u"Succeeded · "_s) && spoken.endsWith(u"s ago, by Kim Ode, show steps"_s))
        << spoken.toStdString();
    qml.picture(u"site_ops"_s, u"scenario-history"_s, ds::AppearanceMode::dark);
}
