// The demo scenarios section's blocks as a person uses them, against a fake
// backend on a virtual clock: the first load and its failure, the cards and
// their buttons, trigger with its confirmation and busy button, cancel,
// refusals under the row, a view-as session that starts mid-flow, the
// running row's countdown, the 420 px action line, and pictures at 400 and
// 900 px in both themes (KORVO_TEST_TMP/site_ops-scenarios/).
#include "siteopsuifixture.h"

#include "core/kernel/future.h"
#include "features/site_ops/state/demoscenarios.h"
#include "features/site_ops/ui/demoscenariosmodel.h"
#include "qml/qmlfixture.h"
#include "ui/modal/modalhost.h"
#include "ui/viewmodel/containerscope.h"

#include <QQuickItem>
#include <QTest>

using namespace korvo;
using namespace korvo::test;

namespace {

// 12:00 UTC on the fixture's clock is 1718193600000 ms.
const char *kIdleBoard = R"({"server_time": "2024-06-12T12:00:00Z", "scenarios": [
    {"key": "dose", "title": "Dosing pump stall", "equipment": "Chlorine dosing pump DP-2",
     "description": "The dosing pump stalls: free chlorine at the clearwell falls below its low limit and the residual alarm fires.",
     "duration_s": 300, "recovery_s": 90, "cooldown_s": 1800},
    {"key": "valve", "title": "Inlet valve stuck", "equipment": "Inlet valve XV-101", "duration_s": 240, "recovery_s": 60, "cooldown_s": 900},
    {"key": "filter", "title": "Filter 3 breakthrough", "equipment": "Filter 3", "description": "Turbidity rises after filter 3.",
     "duration_s": 600, "recovery_s": 300, "cooldown_s": 3600,
     "last_request": {"id": 4, "state": "done"}, "cooldown_until": "2024-06-12T12:40:00Z"}]})";
// The running board puts dose 60 s into its run: t0_ms 1718193540000 is one minute before noon on
// the fixture's clock, so 240 of its 300 s remain and the pill reads 4:00 left. The valve row has
// a request with a cancel already asked for, level has no request at all, and filter is cooling
// down until 12:40, so one board covers the different row states.
const char *kRunningBoard = R"({"server_time": "2024-06-12T12:00:00Z",
  "active": {"id": 9, "key": "dose", "state": "running", "t0_ms": 1718193540000},
  "scenarios": [
    {"key": "dose", "title": "Dosing pump stall", "equipment": "Chlorine dosing pump DP-2",
     "description": "The dosing pump stalls: free chlorine at the clearwell falls below its low limit and the residual alarm fires.",
     "duration_s": 300, "recovery_s": 90, "cooldown_s": 1800,
     "last_request": {"id": 9, "state": "running", "t0_ms": 1718193540000}},
    {"key": "valve", "title": "Inlet valve stuck", "equipment": "Inlet valve XV-101", "duration_s": 240, "recovery_s": 60, "cooldown_s": 900,
     "last_request": {"id": 8, "state": "requested", "cancel_requested": true}},
    {"key": "level", "title": "Level sensor drift", "equipment": "Clearwell level LT-301", "duration_s": 180, "recovery_s": 60, "cooldown_s": 600},
    {"key": "filter", "title": "Filter 3 breakthrough", "equipment": "Filter 3", "description": "Turbidity rises after filter 3.",
     "duration_s": 600, "recovery_s": 300, "cooldown_s": 3600,
     "last_request": {"id": 4, "state": "done"}, "cooldown_until": "2024-06-12T12:40:00Z"}]})";
// Serves as the answer to both trigger and cancel. It carries no title and says nothing of a
// cancel, so the snack's scenario title and the rows seen afterwards cannot come from it; the rows
// come from the board that is read again.
const char *kReceipt = R"({"request": {"id": 9, "key": "dose", "state": "requested", "cancel_requested": false}})";
const QString kBoardPath = u"/clients/demo/scenarios"_s;

// Runs the real blocks in a window, with the view models reading the test's container and both the
// backend and the clock under the test's control. A test picks a board with serve(), opens the
// blocks with showSection(), presses controls by object name and moves time with tick().
class DemoScenariosUi : public SiteOpsUiFixture {
protected:
    void SetUp() override
    {
        realModals = true;
        // Made before the container, because overrides() hands over this pointer as it stands at
        // that moment; a later assignment would not reach the provider.
        scenarios = std::make_shared<TolvanScenarioClient>(http);
        serve(kIdleBoard);
        makeContainer();
        // The QML types find their state through the engine, so the container has to be attached
        // before showSection() creates any block.
        attachContainer(&qml.engine, container.get());
        // Settling runs what is pending, draws one frame and then runs whatever that frame set
        // off. Without the second pass, a check could look at the window between a redraw and the
        // work it started.
        qml.settler = [this] {
            settle();
            qml.drawn(1);
            settle();
        };
    }
    void TearDown() override
    {
        // The items go first, while the container they use is still attached. Settling then lets
        // the work they left behind finish, and only after that does the engine let go of the
        // container.
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
    }
    std::vector<Override> overrides() override
    {
        // The base fixture's overrides stay in force; this class only adds the scenario client and
        // the clock the countdown reads.
        std::vector<Override> all = SiteOpsUiFixture::overrides();
        all.push_back(overrideWithValue(tolvanScenarioClientProvider, scenarios));
        // The time is read from the virtual clock at each call, not captured once, so advancing
        // the clock moves the countdown and the stale row's age without real waiting.
        all.push_back(overrideWithValue(scenarioClockProvider, std::function<QDateTime()>([this] { return clock->nowUtc(); })));
        return all;
    }

    // The five blocks in their order, as the section page lays them out, under the window's modal host.
    void showSection(int width = 640)
    {
        // The column leaves 16 px on both sides, so a block is 32 px narrower than the window: 368
        // px in a 400 px window. The modal host comes last and therefore lies over the blocks,
        // where confirmations and snack bars must be clickable.
        QQuickItem *page = qml.showSource(R"(import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.SiteOps
Rectangle {
    color: Fernlo.colors.background
    Column {
        x: 16; y: 16; width: parent.width - 32; spacing: 16
        DemoScenariosLoadBlock { width: parent.width }
        DemoScenariosRunningBlock { width: parent.width }
        DemoScenariosAvailableBlock { width: parent.width }
        DemoScenariosCoolingBlock { width: parent.width }
        DemoScenariosStaleBlock { width: parent.width }
    }
    ModalHost { anchors.fill: parent }
})", QSize(width, 1100), {}, QUrl(u"qrc:/test/demo-scenarios.qml"_s));
        // A failed ASSERT leaves only this helper, not the calling test, so the tests follow it
        // with their own wait for an item they need.
        ASSERT_TRUE(page);
    }
    // Waits for the item, since rows appear only after the board has been fetched. A bare
    // visibleItem() looks once, so checks that something is absent belong after a shows() that
    // proves the board has arrived.
    bool shows(const QString &name)
    {
        return korvo::testing::waitUntil([&] { return qml.visibleItem(name) != nullptr; }, name);
    }
    // An item that is not visible gives an invalid QVariant, which reads as false or as an empty
    // string. An expected false therefore says something about the control only when the item is
    // known to be on screen.
    QVariant prop(const QString &name, const char *property)
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property(property) : QVariant();
    }
    // Empty when there is no host, no bar or a hidden bar, so comparing with an empty string means
    // that no snack is showing.
    QString snackText() const
    {
        auto *host = modal::ModalHost::of(qml.window->contentItem());
        QObject *bar = host ? host->snackBar() : nullptr;
        return bar && bar->property("visible").toBool() ? bar->property("text").toString() : QString();
    }
    void tick(qint64 ms)
    {
        clock->advance(ms);
        qml.settle();
    }
    // With the pointer off every control, so no hover shows.
    void picture(const QString &name, ds::AppearanceMode mode)
    {
        // The spot is 2 px from the left edge, inside the 16 px margin, where no control lies. The
        // settle after the move lets a hover left by the last click fade before the picture is
        // taken.
        QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
        qml.settle();
        qml.picture(u"site_ops-scenarios"_s, name, mode);
    }

    // The board, its server time the virtual clock's now, as a live backend's is.
    void serve(const char *board)
    {
        // Only the server time follows the clock; t0_ms and cooldown_until stay fixed. After
        // tick(1000) the board says 12:00:01 and dose has 239 s left. The literal replaced below
        // must match the boards' text exactly, spaces included, or the time would stay at noon.
        // Calling serve() again puts another board in place of the last one.
        const QByteArray body(board);
        server.on("GET", kBoardPath, [this, body](const RecordedRequest &) {
            // replace() changes the array in place, so every answer starts from a fresh copy that
            // still holds the noon literal.
            QByteArray now = body;
            now.replace("\"server_time\": \"2024-06-12T12:00:00Z\"",
                        "\"server_time\": \"" + clock->nowUtc().toString(Qt::ISODate).toUtf8() + '"');
            return korvo::testing::answer(200, now);
        });
    }

    std::shared_ptr<TolvanScenarioClient> scenarios;
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

// Follows one scenario from the idle board through question, held request and answer to the
// running board, then cancels it. The two buttons differ on purpose: Trigger opens a confirmation,
// while Cancel sends its request at the press.
TEST_F(DemoScenariosUi, TriggerAsksFirstIgnoresASecondPressAndCancelDoesNot)
{
    showSection();
    ASSERT_TRUE(shows(u"scenario-trigger-dose"_s));
    EXPECT_EQ(qml.visibleItem(u"scenarios-card-0"_s), nullptr); // no running card
    ASSERT_TRUE(shows(u"scenarios-card-3"_s));                   // cooling down
    EXPECT_EQ(qml.item(u"scenario-trigger-filter"_s), nullptr);  // a cooling row has no button
    EXPECT_EQ(prop(u"scenario-pill-filter"_s, "label").toString(), u"Cooldown"_s);

    qml.click(u"scenario-trigger-dose"_s);
    ASSERT_TRUE(shows(u"korvo-confirm-confirm"_s));
    // The times come from the row's own numbers: 300 s is 5 min, 90 s is 1.5 min and 1800 s is 30
    // min. The 90 s case shows that a part of a minute is kept rather than rounded away.
    EXPECT_EQ(prop(u"korvo-confirm-message"_s, "text").toString(),
              u"Runs the Chlorine dosing pump DP-2 fault for 5 min, then recovers over 1.5 min. The demo plant's live "
              u"data changes while it runs and the demo alert rules fire. It cannot be run again for 30 min afterwards."_s);
    EXPECT_EQ(prop(u"korvo-confirm-confirm"_s, "label").toString(), u"Trigger"_s);

    // The backend holds its answer: the button turns busy and ignores a second press.
    server.on("POST", kBoardPath + u"/dose/trigger"_s, always(200, kReceipt));
    // Holding starts before the confirming click, so the request is received but stays unanswered
    // while the busy state is checked.
    server.setHoldAnswers(true);
    qml.click(u"korvo-confirm-confirm"_s);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return server.heldCount() == 1; }, u"trigger held"_s));
    EXPECT_TRUE(prop(u"scenario-trigger-dose"_s, "busy").toBool());
    EXPECT_TRUE(prop(u"scenario-trigger-valve"_s, "enabled").toBool()); // the other rows stay usable
    // An accepted press would first open the confirmation, not send a request. Both are checked
    // below: no question on screen, and still a single POST.
    qml.click(u"scenario-trigger-dose"_s);
    EXPECT_EQ(qml.visibleItem(u"korvo-confirm-confirm"_s), nullptr);
    EXPECT_EQ(requestsTo("POST", kBoardPath + u"/dose/trigger"_s), 1);

    // Answered: the board is read again and the outcome told.
    serve(kRunningBoard);
    // The order matters: the running board is already being served, and holding ends before the
    // held answer is let go. Otherwise the board read that follows the answer would get the old
    // board or be held in its turn.
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return snackText() == u"Dosing pump stall requested"_s; }, u"snack"_s));
    ASSERT_TRUE(shows(u"scenario-cancel-dose"_s));
    EXPECT_EQ(prop(u"scenario-pill-dose"_s, "label").toString(), u"Running · 4:00 left"_s);
    // Another scenario is active: every Trigger is off.
    ASSERT_TRUE(shows(u"scenario-trigger-level"_s));
    // The level row exists only on the running board, so waiting for it above also proves that the
    // new board has been drawn before its button is judged.
    EXPECT_FALSE(prop(u"scenario-trigger-level"_s, "enabled").toBool());
    // valve moved to the running card with cancel already asked for.
    EXPECT_EQ(prop(u"scenario-pill-valve"_s, "label").toString(), u"Cancelling"_s);
    EXPECT_FALSE(prop(u"scenario-cancel-valve"_s, "enabled").toBool());

    // Cancel goes at once, without a question.
    server.on("POST", kBoardPath + u"/dose/cancel"_s, always(200, kReceipt));
    qml.click(u"scenario-cancel-dose"_s);
    // The cancel wording differs from the trigger's, so a snack still showing from the earlier
    // step cannot end this wait.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return snackText() == u"Dosing pump stall cancel requested"_s; },
                                          u"cancel snack"_s));
    EXPECT_EQ(qml.visibleItem(u"korvo-confirm-confirm"_s), nullptr);
    EXPECT_EQ(requestsTo("POST", kBoardPath + u"/dose/cancel"_s), 1);
}

TEST_F(DemoScenariosUi, OnlyTheRunningRowCountsDownAndOnlyWhileShown)
{
    serve(kRunningBoard);
    showSection();
    ASSERT_TRUE(shows(u"scenario-pill-dose"_s));
    EXPECT_EQ(prop(u"scenario-pill-dose"_s, "label").toString(), u"Running · 4:00 left"_s);
    // The cooling label is kept as first drawn and compared again after two ticks, so the test
    // pins that it stands still without pinning its wording.
    const QString cooling = prop(u"scenario-pill-filter"_s, "label").toString();
    tick(1000);
    EXPECT_EQ(prop(u"scenario-pill-dose"_s, "label").toString(), u"Running · 3:59 left"_s);
    tick(1000);
    EXPECT_EQ(prop(u"scenario-pill-dose"_s, "label").toString(), u"Running · 3:58 left"_s);
    EXPECT_EQ(prop(u"scenario-pill-filter"_s, "label").toString(), cooling);
    // The running row's "What happens" starts open; the others' closed.
    EXPECT_TRUE(prop(u"scenario-what-happens-dose"_s, "expanded").toBool());
    EXPECT_FALSE(prop(u"scenario-what-happens-filter"_s, "expanded").toBool());
    qml.click(qml.visibleItem(u"scenario-what-happens-filter"_s)->childItems().first());
    EXPECT_TRUE(prop(u"scenario-what-happens-filter"_s, "expanded").toBool());

    // Past its end the countdown stays at 0:00 (the poll reads the same board).
    tick(5 * 60'000);
    // By now 60 + 2 + 300 = 362 s have passed of a 300 s run, which would leave minus 62 s; the
    // label is held at zero instead of going negative.
    EXPECT_EQ(prop(u"scenario-pill-dose"_s, "label").toString(), u"Running · 0:00 left"_s);

    // Gone from the screen: no ticker and no poll.
    qml.clear();
    // Reads already under way are finished and counted before the clock moves, so any later
    // difference must come from a poll that outlived the section.
    settle();
    const int reads = requestsTo("GET", kBoardPath);
    clock->advance(30'000);
    settle();
    EXPECT_EQ(requestsTo("GET", kBoardPath), reads);
    // The request count alone would miss the countdown's ticker, which sends nothing; a timer
    // count of zero covers it as well.
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST_F(DemoScenariosUi, RefusalsShowUnderTheRowAndAViewAsSessionMidFlowSendsNothing)
{
    showSection();
    ASSERT_TRUE(shows(u"scenario-trigger-dose"_s));
    server.on("POST", kBoardPath + u"/dose/trigger"_s,
              always(409, R"({"detail": "Another scenario is already active on the plant."})"));
    qml.click(u"scenario-trigger-dose"_s);
    qml.click(u"korvo-confirm-confirm"_s);
    ASSERT_TRUE(shows(u"scenario-error-dose"_s));
    EXPECT_EQ(prop(u"scenario-error-dose"_s, "text").toString(), u"Another scenario is already active on the plant."_s);
    // A refusal is told in one place, under its row, and not in a snack too. The row must also
    // stop being busy, because the next step presses the same button again.
    EXPECT_EQ(snackText(), QString());
    EXPECT_FALSE(prop(u"scenario-trigger-dose"_s, "busy").toBool());

    // An administrator starts viewing as someone (actions off) while the question is open.
    qml.click(u"scenario-trigger-dose"_s);
    ASSERT_TRUE(shows(u"korvo-confirm-confirm"_s));
    viewAs(false);
    // The refused attempt above already sent one POST to this path. Clearing the record makes the
    // zero expected at the end speak for this second attempt alone.
    server.clearRequests();
    qml.click(u"korvo-confirm-confirm"_s);
    ASSERT_TRUE(shows(u"scenario-error-dose"_s));
    EXPECT_EQ(prop(u"scenario-error-dose"_s, "text").toString(), actingReadOnlyMessage(u"Ann"_s));
    EXPECT_EQ(requestsTo("POST", kBoardPath + u"/dose/trigger"_s), 0);
}

TEST_F(DemoScenariosUi, AFailedFirstLoadOffersRetryAndAFailedPollShowsTheStaleBoard)
{
    // Replaces the board served in SetUp before the section is shown, so the very first read is
    // the one that fails. The backend's detail text is what the row shows as its subtitle.
    server.on("GET", kBoardPath, always(403, R"({"detail": "Forbidden"})"));
    showSection();
    ASSERT_TRUE(shows(u"scenarios-load-failed-row"_s));
    EXPECT_EQ(prop(u"scenarios-load-failed-row"_s, "title").toString(), u"Couldn't load scenarios"_s);
    EXPECT_EQ(prop(u"scenarios-load-failed-row"_s, "subtitle").toString(), u"Forbidden"_s);
    // Card 2 is the available one, as 0 is the running and 3 the cooling one; the numbers do not
    // shift when a card is hidden.
    EXPECT_EQ(qml.visibleItem(u"scenarios-card-2"_s), nullptr);
    picture(u"load-failed-640-light"_s, ds::AppearanceMode::light);

    serve(kIdleBoard);
    qml.click(u"scenarios-retry"_s);
    ASSERT_TRUE(shows(u"scenarios-card-2"_s));
    EXPECT_EQ(qml.visibleItem(u"scenarios-load-card"_s), nullptr);

    // A failed poll keeps the board beside the stale row, its age counted from the board's arrival.
    server.on("GET", kBoardPath, always(400, R"({"detail": "Replay engine is restarting"})"));
    // Ten seconds is enough for the next poll to fall due. The age still counts from the last good
    // board, not from the failed read, hence 10 s ago.
    tick(10'000);
    ASSERT_TRUE(shows(u"scenarios-stale-row"_s));
    EXPECT_EQ(prop(u"scenarios-stale-row"_s, "title").toString(), u"Not refreshing · last update 10 s ago"_s);
    EXPECT_EQ(prop(u"scenarios-stale-row"_s, "subtitle").toString(), u"Replay engine is restarting"_s);
    ASSERT_NE(qml.visibleItem(u"scenario-trigger-dose"_s), nullptr);
    picture(u"stale-640-dark"_s, ds::AppearanceMode::dark);
    serve(kIdleBoard);
    // Nobody presses retry here: the next poll succeeds and takes the stale row away by itself.
    tick(10'000);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return qml.visibleItem(u"scenarios-stale-row"_s) == nullptr; },
                                          u"stale row gone"_s));
}

TEST_F(DemoScenariosUi, ActionLineSharesALineFrom420AndPictures)
{
    serve(kRunningBoard);
    // The limit is inclusive and works on fractional widths: 419.5 still stacks, 420 shares the
    // line.
    EXPECT_FALSE(DemoScenariosModel::actionsSideBySide(419.5));
    EXPECT_TRUE(DemoScenariosModel::actionsSideBySide(420));
    for (const int width : {400, 900}) {
        showSection(width);
        ASSERT_TRUE(shows(u"scenario-cancel-dose"_s));
        QQuickItem *disclosure = qml.visibleItem(u"scenario-what-happens-dose"_s);
        QQuickItem *button = qml.visibleItem(u"scenario-cancel-dose"_s);
        ASSERT_TRUE(disclosure && button);
        // The two items may have different parents, so their rectangles are compared in scene
        // coordinates.
        const QRectF d = disclosure->mapRectToScene(disclosure->boundingRect());
        const QRectF b = button->mapRectToScene(button->boundingRect());
        // The 420 px limit applies to the action line, not the window. The 64 px allowed for here
        // include the column's 32 px of margins. A 400 px window is below 484 and stacks; 900 px
        // is well above it.
        if (width < 420 + 64) {
            EXPECT_GE(b.top(), d.bottom()) << width; // stacked
        } else {
            EXPECT_EQ(b.top(), d.top()) << width;    // one line, top-aligned
            // At least 12 px must lie between the two, with half a pixel of tolerance for
            // fractional layout positions.
            EXPECT_LE(d.right() + 12 - 0.5, b.left()) << width;
        }
        picture(u"running-%1-light"_s.arg(width), ds::AppearanceMode::light);
        picture(u"running-%1-dark"_s.arg(width), ds::AppearanceMode::dark);
    }
    serve(kIdleBoard);
    for (const int width : {400, 900}) {
        showSection(width);
        ASSERT_TRUE(shows(u"scenario-trigger-dose"_s));
        picture(u"idle-%1-light"_s.arg(width), ds::AppearanceMode::light);
        picture(u"idle-%1-dark"_s.arg(width), ds::AppearanceMode::dark);
    }
}
