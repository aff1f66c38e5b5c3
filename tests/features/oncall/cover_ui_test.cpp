// The cover flow in a window against a fake backend, as a user goes through
// it: the sheet filled in and booked, the booking undone with its schedule
// named, a booking without an id, a refused conflict, the board reloading
// and the site switching while the sheet is open, the whole sheet by keys
// alone, and pictures of the sheet.
#include "clock/pinnedzone.h"
#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "domain/session/actingas.h"
#include "features/oncall/state/oncallboarddata.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "features/oncall/ui/oncallcover.h"
#include "teamhubfixture.h"
#include "ui/modal/modalhost.h"
#include "session/viewingas.h"
#include "settle/settle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace korvo;
using namespace korvo::test;
using korvo::teamui::OnCallBoardViewModel;

namespace {

// The requests for site "nb": a GET on the first path reads the board, a POST on the second books
// a cover, and a DELETE on the second plus "/" and the booking's id undoes it. The tests count
// requests by these exact paths.
const QString kCoverBoardPath = u"/clients/nb/oncall/board"_s;
const QString kCoverPath = u"/clients/nb/oncall/cover"_s;

// Ben is on the night shift; Dev cannot be reached; Cy can cover.
constexpr char kCoverBoardJson[] = R"({
  "clientId": "nb", "unknown": false, "asOf": 1793890800, "days": 14, "siteReachable": true,
  "people": [
    {"goalertUserId": "u-ben", "label": "Ben Kruger", "reachable": true, "onCall": true, "channels": ["sms"]},
    {"goalertUserId": "u-dev", "label": "Dev Patel", "reachable": false, "onCall": false, "channels": []},
    {"goalertUserId": "u-cy", "label": "Cy Lund", "reachable": true, "onCall": false, "channels": ["voice"]}
  ],
  "schedules": [{"id": "sch-night", "name": "Night shift", "timeZone": "Europe/Berlin", "fingerprint": "fp-n",
    "targets": [{"kind": "user", "id": "u-ben", "label": "Ben Kruger", "rules": []}],
    "shifts": [{"goalertUserId": "u-ben", "label": "Ben Kruger", "start": "2026-11-04T14:00:00Z",
                "end": "2026-11-05T06:00:00Z"}]}],
  "rotations": [], "chain": {"policies": []}
})";

// A test registers its answers on the fake server, calls showBoard, usually starts the flow with
// cover, and then drives the sheet through the helpers below. The outcome is read in three places:
// the requests the server recorded, the properties of visible items found by object name, and the
// model's state. cover and personOf read the current board, so showBoard has to come first.
class CoverUi : public TeamScreenFixture {
protected:
    // The default board and the clock override are in place before a test calls showBoard, which
    // makes the container. A test that needs another board registers it over this one.
    void SetUp() override
    {
        TeamScreenFixture::SetUp();
        serveBoard(kCoverBoardJson);
        // The window's snack bar times out on the container's clock.
        extraOverrides.push_back(overrideClock(clock));
    }
    // Registering a path again changes what later reads get, so a test can alter the board after
    // it is shown: the reload test goes from 14 days to 7 this way.
    void serveBoard(const QByteArray &body, const QString &path = kCoverBoardPath)
    {
        server.on("GET", path, korvo::testing::always(200, body));
    }
    // The board view of "nb", read and shown.
    void showBoard(FlClaims claims = claimsAt(u"nb"_s, FlRole::manager))
    {
        makeContainer(claims);
        // The board view under the window's modal host, as the app shows it.
        qml.showSource(R"(import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall
Rectangle {
    color: Fernlo.scaffoldBackground
    property alias siteId: view.siteId
    readonly property alias model: view.model
    OnCallBoardView {
        id: view
        width: parent.width
        siteId: "nb"
        siteName: "North Basin Water Works"
    }
    ModalHost { anchors.fill: parent }
})", QSize(800, 900));
        // model() is tested first because it is null until the root item is shown and hands out
        // its model. From here on the current board can be dereferenced, as cover and personOf do.
        ASSERT_TRUE(settledUntil([&] { return model() && model()->state().hasBoard(); },
                                 u"model() && model()->state().hasBoard()"_s));
    }
    // Read from the root item's alias at each call and not stored, so a test that shows the scene
    // several times gets the model of the present one, and null while nothing is shown.
    OnCallBoardViewModel *model() const
    {
        return qml.shown() ? qml.shown()->property("model").value<OnCallBoardViewModel *>() : nullptr;
    }
    // Returns a copy, which stays usable when the board is read again under the open sheet. The id
    // must belong to someone on the current board.
    BoardPerson personOf(const QString &id) const { return *model()->currentBoard()->person(id); }
    // Starts the flow on the night shift as the section would.
    Future<void> cover(std::optional<BoardPerson> comingOff)
    {
        const OnCallBoard board = *model()->currentBoard();
        QQuickItem *view = korvo::testing::QmlFixture::itemIn(qml.shown(), u"oncall-board-view"_s);
        // The flow gets the fixed kHubNow, so its windows start at 4:00 PM whatever the virtual
        // clock says. A test that moves the time has to press the board's own button instead.
        auto flow = Future<void>::fromTask(teamui::coverShift(model(), view, board,
                                                              *board.schedule(u"sch-night"_s), kHubNow,
                                                              std::move(comingOff)));
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, and this function
        // must hand back the future. That future is still open here; it settles once the sheet is
        // booked, refused or dismissed.
        EXPECT_TRUE(waitFor(u"cover-sheet"_s));
        return flow;
    }
    bool waitFor(const QString &name)
    {
        return settledUntil([&] { return qml.visibleItem(name) != nullptr; }, u"qml.visibleItem(name) != nullptr"_s);
    }
    // Gives an empty string for an item that is not visible, so a comparison with a text fails
    // instead of crashing. A check for an empty text would not tell a missing item from a blank
    // one.
    QString prop(const QString &name, const char *property = "text") const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property(property).toString() : QString();
    }
    // A bar that exists but is hidden counts as none, so null covers no host, no bar and a bar
    // that has gone away.
    QObject *snackBar() const
    {
        auto *host = modal::ModalHost::of(qml.window->contentItem());
        QObject *bar = host ? host->snackBar() : nullptr;
        return bar && bar->property("visible").toBool() ? bar : nullptr;
    }
    QString snackText() const { return snackBar() ? snackBar()->property("text").toString() : QString(); }
    // The path must match exactly, but the query is held apart from it: a DELETE that carries a
    // scheduleId in its query is still found by its plain path.
    QList<korvo::testing::RecordedRequest> requests(const QByteArray &method, const QString &path) const
    {
        QList<korvo::testing::RecordedRequest> out;
        for (const auto &r : server.requests())
            if (r.method == method && r.path == path)
                out.append(r);
        return out;
    }
    // Focuses `name` and presses Enter on it, wherever it lies in a
    // scrolled sheet; the mouse is tested where the rows are in view.
    void activate(const QString &name)
    {
        ASSERT_TRUE(waitFor(name)) << name.toStdString();
        // The focus is set directly with the Tab reason, so the item takes it as keyboard focus
        // without the test tabbing there. Return then goes to whatever holds the window's focus.
        qml.visibleItem(name)->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
    }
    // The picker counts as closed once its first row is gone. With no picker open that is true at
    // once, so this can also be called as a precaution.
    bool pickerClosed()
    {
        return settledUntil([&] { return qml.visibleItem(u"oncall-choice-0"_s) == nullptr; },
                            u"qml.visibleItem(oncall-choice-0) == nullptr"_s);
    }
    // Picks Cy to take the pages and books the cover through the confirmation.
    void pickCyAndBook()
    {
        // Rows of an earlier picker that is still closing would satisfy the wait for row 0 below,
        // and the loop would then search the old list.
        ASSERT_TRUE(pickerClosed());
        activate(u"cover-taking"_s);
        ASSERT_TRUE(waitFor(u"oncall-choice-0"_s));
        // Cy is looked up by title because the row depends on who is left out: with Ben coming
        // off, Dev is row 0 and Cy row 1. If Cy is not offered, the loop stops one past the last
        // row and activate fails on its wait.
        int row = 0;
        while (qml.visibleItem(u"oncall-choice-%1"_s.arg(row))
               && prop(u"oncall-choice-%1"_s.arg(row), "title") != u"Cy Lund"_s)
            ++row;
        activate(u"oncall-choice-%1"_s.arg(row));
        ASSERT_TRUE(pickerClosed());
        ASSERT_EQ(prop(u"cover-taking"_s, "value"), u"Cy Lund"_s);
        ASSERT_TRUE(qml.visibleItem(u"cover-book"_s)->isEnabled());
        // Booking takes two steps: this button brings up the confirmation, and the confirm button
        // there completes it.
        activate(u"cover-book"_s);
        activate(u"korvo-confirm-confirm"_s);
    }
    // Settles after the key, so that the next one meets the focus and the rows this one brought
    // about.
    void press(Qt::Key key)
    {
        QTest::keyClick(qml.window.get(), key);
        settle();
    }
    QString focused() const
    {
        QQuickItem *item = qml.window->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // Tabs forward until `name` has the focus; false after 30 presses.
    bool tabTo(const QString &name)
    {
        // The limit ends the loop when Tab only cycles among other items. If the focus is already
        // on the wanted item, no key is sent.
        for (int i = 0; i < 30 && focused() != name; ++i)
            press(Qt::Key_Tab);
        return focused() == name;
    }

    // The expected texts and requests depend on this zone: the fixed time is 15:00 UTC, shown as
    // 4:00 PM, so a window until 8:00 PM is sent as ending at 19:00 UTC.
    korvo::testing::PinnedZone zone; // Central Europe: now is 4:00 PM
    // Starts at the same instant that cover hands to the flow; a test moves it by hand with
    // advance.
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>(kHubNow);
};

} // namespace

TEST_F(CoverUi, BookedFromAShiftThenUndoneWithItsSchedule)
{
    server.on("POST", kCoverPath, korvo::testing::always(200, R"({"id": "cov-7", "scheduleId": "sch-night"})"));
    server.on("DELETE", kCoverPath + u"/cov-7"_s, korvo::testing::always(200, "{}"));
    showBoard();
    // Taken after the first read, so it is the baseline: the booking brings the count to one more,
    // the undo to two more.
    const int reads = requestsTo(kCoverBoardPath);
    auto flow = cover(personOf(u"u-ben"_s));
    EXPECT_EQ(prop(u"korvo-modal-body-title"_s), u"Cover a shift"_s);
    // Naming a person who comes off opens the sheet on kind 2, which is sent as the intent
    // "replace". Without such a person it opens on kind 0.
    EXPECT_TRUE(qml.visibleItem(u"cover-kind-2"_s)->property("selected").toBool()) << "a swap";
    EXPECT_EQ(prop(u"cover-coming-off"_s, "value"), u"Ben Kruger"_s);
    EXPECT_TRUE(qml.visibleItem(u"cover-preset-0"_s)->property("selected").toBool());
    EXPECT_EQ(prop(u"cover-preset-0"_s, "subtitle"), u"Today 4:00 PM until Today 8:00 PM"_s);
    // Nobody has been chosen to take the pages yet; pickCyAndBook finds the same button enabled
    // once Cy is.
    EXPECT_FALSE(qml.visibleItem(u"cover-book"_s)->isEnabled());

    qml.click(u"cover-taking"_s);
    ASSERT_TRUE(waitFor(u"oncall-choice-0"_s));
    EXPECT_EQ(prop(u"korvo-modal-body-title"_s), u"Cover a shift"_s);
    EXPECT_EQ(prop(u"oncall-choice-0"_s, "title"), u"Dev Patel"_s) << "Ben is coming off, so not offered";
    EXPECT_EQ(prop(u"oncall-choice-1"_s, "title"), u"Cy Lund"_s);
    // Three people on the board less Ben leaves rows 0 and 1.
    EXPECT_EQ(qml.visibleItem(u"oncall-choice-2"_s), nullptr);
    // Dev is picked first because he cannot be reached: the pick is accepted, but the row's
    // subtitle warns about it. Cy then replaces him, and the request below names Cy alone.
    qml.click(u"oncall-choice-0"_s);
    ASSERT_TRUE(pickerClosed());
    EXPECT_EQ(prop(u"cover-taking"_s, "value"), u"Dev Patel"_s);
    EXPECT_EQ(prop(u"cover-taking"_s, "subtitle"), u"They have no working way to be reached right now."_s);
    pickCyAndBook();
    ASSERT_TRUE(settledUntil([&] { return flow.isSettled(); }, u"flow.isSettled()"_s));
    EXPECT_FALSE(flow.hasError());

    const auto posts = requests("POST", kCoverPath);
    ASSERT_EQ(posts.size(), 1);
    // The bodies are compared as parsed objects, so key order and spacing do not matter, while a
    // missing or additional field fails the test.
    EXPECT_EQ(QJsonDocument::fromJson(posts.first().body).object(),
              QJsonDocument::fromJson(R"({"scheduleId": "sch-night", "intent": "replace",
                  "start": "2026-11-04T15:00:00Z", "end": "2026-11-04T19:00:00Z",
                  "addUserId": "u-cy", "removeUserId": "u-ben"})").object());
    EXPECT_EQ(requestsTo(kCoverBoardPath), reads + 1) << "read again after the booking";
    EXPECT_FALSE(model()->busy());
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !snackText().isEmpty(); }, u"!snackText().isEmpty()"_s));
    EXPECT_EQ(snackText(), u"Cover booked"_s);
    ASSERT_NE(qml.visibleItem(u"korvo-snackbar-action"_s), nullptr);
    EXPECT_EQ(prop(u"korvo-snackbar-action"_s, "label"), u"Undo"_s);
    qml.picture(u"team"_s, u"cover-booked-undo"_s);

    // The bar with Undo stays past the usual four seconds.
    clock->advance(4300);
    settle();
    ASSERT_NE(snackBar(), nullptr);
    qml.hover(qml.visibleItem(u"korvo-snackbar-action"_s));
    qml.click(u"korvo-snackbar-action"_s);
    // The flow has settled by now, so its future says nothing about the undo; the test waits for
    // the request itself to reach the server.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !requests("DELETE", kCoverPath + u"/cov-7"_s).isEmpty(); },
                                          u"!requests(DELETE, kCoverPath + /cov-7).isEmpty()"_s));
    // The path names only the booking, so the schedule it belongs to travels in the query.
    EXPECT_EQ(requests("DELETE", kCoverPath + u"/cov-7"_s).first().query.queryItemValue(u"scheduleId"_s),
              u"sch-night"_s);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return snackText() == u"Cover cancelled"_s; },
                                          u"snackText() == Cover cancelled"_s));
    // The bar for the cancellation comes without an action: an undo cannot be undone in turn.
    EXPECT_EQ(qml.visibleItem(u"korvo-snackbar-action"_s), nullptr);
    EXPECT_EQ(requests("DELETE", kCoverPath + u"/cov-7"_s).size(), 1);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return requestsTo(kCoverBoardPath) == reads + 2; },
                                          u"requestsTo(kCoverBoardPath) == reads + 2"_s));
}

TEST_F(CoverUi, AnswersWithoutAnIdBookWithoutUndo)
{
    // Issue rule: an answer without a text id is still a booking.
    for (const char *answer : {"{}", R"({"id": 7, "scheduleId": "sch-night"})", R"({"id": ""})"}) {
        // Names the round in a failure message. The three answers have no id at all, a number
        // where a text is due, and an empty text.
        SCOPED_TRACE(answer);
        // A bar left over from the round before would satisfy the wait for a snack text below
        // before this round's booking is done.
        if (QObject *bar = snackBar())
            QMetaObject::invokeMethod(bar, "close");
        server.on("POST", kCoverPath, korvo::testing::always(200, answer));
        showBoard();
        const int reads = requestsTo(kCoverBoardPath);
        auto flow = cover(std::nullopt);
        EXPECT_TRUE(qml.visibleItem(u"cover-kind-0"_s)->property("selected").toBool()) << "an extra person";
        EXPECT_EQ(qml.visibleItem(u"cover-coming-off"_s), nullptr);
        EXPECT_EQ(prop(u"cover-taking"_s, "value"), u"Choose"_s);
        // The missing person is marked as soon as the sheet opens, not only after an attempt to
        // book.
        EXPECT_TRUE(qml.visibleItem(u"cover-taking"_s)->property("attention").toBool());
        pickCyAndBook();
        ASSERT_TRUE(settledUntil([&] { return flow.isSettled() && !snackText().isEmpty(); },
                                 u"flow.isSettled() && !snackText().isEmpty()"_s));
        EXPECT_EQ(snackText(), u"Cover booked"_s);
        // The undo request puts the booking's id in its path. Without a usable id there is nothing
        // to address, so the bar comes without its action, though the board is still read again.
        EXPECT_EQ(qml.visibleItem(u"korvo-snackbar-action"_s), nullptr);
        EXPECT_EQ(requestsTo(kCoverBoardPath), reads + 1);
        // The scene goes before the container whose data it shows; showBoard builds both anew in
        // the next round.
        qml.clear();
        container.reset();
    }
}

TEST_F(CoverUi, ARefusedConflictNamesWhoAndWhenAndReadsNothing)
{
    // The sentence is built from the subjects and the window in the detail, not from the backend's
    // message. In the pinned zone 17:00 UTC is 6:00 PM today, and 05:00 UTC on the next day is
    // 6:00 AM tomorrow.
    server.on("POST", kCoverPath, korvo::testing::always(409, R"({"detail": {"code": "cover_conflict",
        "message": "Overlaps another cover.", "subjects": ["Ben Kruger", "Cy Lund"],
        "conflictingWindow": {"start": "2026-11-04T17:00:00Z", "end": "2026-11-05T05:00:00Z"}}})"));
    showBoard();
    const int reads = requestsTo(kCoverBoardPath);
    auto flow = cover(personOf(u"u-ben"_s));
    pickCyAndBook();
    ASSERT_TRUE(settledUntil([&] { return flow.isSettled() && !snackText().isEmpty(); },
                             u"flow.isSettled() && !snackText().isEmpty()"_s));
    EXPECT_EQ(snackText(), u"Ben Kruger and Cy Lund already has cover booked Today 6:00 PM until Tomorrow 6:00 AM. "
                           "Change that one, or pick a different window."_s);
    EXPECT_EQ(requests("POST", kCoverPath).size(), 1) << "a single attempt";
    // A refusal changes nothing at the backend, so the board is not read again as it is after a
    // booking.
    EXPECT_EQ(requestsTo(kCoverBoardPath), reads);
    EXPECT_FALSE(model()->busy());
}

// The board was read a day and 16 hours ago and nothing was read since: a
// toggle shows the stamp's true age, and "Cover a shift" offers windows from
// the time it was pressed.
TEST_F(CoverUi, ScenarioHoursAfterTheLastReadTheStampAgesAndCoverStartsNow)
{
    // Ties the hub's time to the virtual clock, so that advancing the clock also ages the board.
    hubNow = [this] { return clock->nowUtc(); };
    showBoard();
    // The board's asOf is 2026-11-05 15:00 UTC, 24 hours after the clock's start, and an age below
    // zero is shown as 0s.
    EXPECT_EQ(model()->state().stamp, u"Read 0s ago · next 14 days"_s) << "its read time lies ahead";
    // The clock counts in milliseconds, so 40 hours are 144,000,000. The time becomes 2026-11-06
    // 07:00 UTC, which is 40 - 24 = 16 hours past asOf.
    clock->advance(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::hours(40)).count());
    // Opening or closing the week makes the model build its state again, and the stamp with it,
    // without another read of the board.
    model()->setWeekOpen(!model()->weekOpen());
    ASSERT_TRUE(settledUntil([&] { return model()->state().stamp != u"Read 0s ago · next 14 days"_s; },
                             u"the stamp aged"_s));
    EXPECT_EQ(model()->state().stamp, u"Read 16h ago · next 14 days"_s);

    // Pressing the board's own button makes the flow take the present time. 07:00 UTC is 8:00 AM
    // in the pinned zone, so the four-hour window ends at 12:00 PM.
    qml.click(u"oncall-cover-shift"_s);
    ASSERT_TRUE(waitFor(u"cover-sheet"_s));
    EXPECT_EQ(prop(u"cover-preset-0"_s, "subtitle"), u"Today 8:00 AM until Today 12:00 PM"_s);
    press(Qt::Key_Escape);
    settle();
}

TEST_F(CoverUi, ScenarioTheBoardReloadsWhileTheSheetIsOpen)
{
    server.on("POST", kCoverPath, korvo::testing::always(200, R"({"id": "cov-9"})"));
    showBoard();
    auto flow = cover(personOf(u"u-ben"_s));
    // Someone else's change arrives: the board is read again under the sheet.
    serveBoard(QByteArray(kCoverBoardJson).replace("\"days\": 14", "\"days\": 7"));
    korvo::testing::runTask(container->read(onCallBoardDataProvider(u"nb"_s).notifier()).reload());
    settle();
    // An ASSERT, because the checks on the open sheet prove nothing unless the seven-day board has
    // really arrived.
    ASSERT_EQ(model()->currentBoard()->days, 7);
    EXPECT_FALSE(model()->busy()) << "the sheet alone does not hold the view";
    EXPECT_EQ(prop(u"cover-coming-off"_s, "value"), u"Ben Kruger"_s) << "the sheet keeps what it was given";

    // The booking's answer waits at the server while the view is looked at.
    server.setHoldAnswers(true);
    pickCyAndBook();
    // One held answer means that the POST has reached the server and the flow is waiting in the
    // middle of the write, so busy can be checked without racing the answer.
    ASSERT_TRUE(
        korvo::testing::waitUntil([&] { return server.heldCount() == 1; }, u"the booking held at the server"_s));
    ASSERT_EQ(requests("POST", kCoverPath).size(), 1);
    EXPECT_TRUE(model()->busy()) << "busy while the booking is written";
    // Holding is switched off before the release; otherwise the board read that follows the
    // booking would be held in its turn.
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(settledUntil([&] { return flow.isSettled(); }, u"flow.isSettled()"_s));
    EXPECT_FALSE(model()->busy());
    EXPECT_EQ(requests("POST", kCoverPath).size(), 1);
    ASSERT_TRUE(
        korvo::testing::waitUntil([&] { return snackText() == u"Cover booked"_s; }, u"snackText() == Cover booked"_s));
    // This answer has an id but no scheduleId, and Undo is offered all the same.
    EXPECT_NE(qml.visibleItem(u"korvo-snackbar-action"_s), nullptr);
}

TEST_F(CoverUi, ScenarioTheSiteSwitchesWhileTheSheetIsOpen)
{
    server.on("POST", kCoverPath, korvo::testing::always(200, R"({"id": "cov-3", "scheduleId": "sch-night"})"));
    // The other site would accept a booking too, so one sent to the wrong place would show up as a
    // recorded request there and not as an error.
    server.on("POST", u"/clients/sw/oncall/cover"_s, korvo::testing::always(200, "{}"));
    serveBoard(QByteArray(kCoverBoardJson).replace("\"nb\"", "\"sw\""), u"/clients/sw/oncall/board"_s);
    FlClaims claims = claimsAt(u"nb"_s, FlRole::manager);
    // A manager at both sites, so that a missing role cannot be what decides where the booking
    // goes.
    claims.roles.append({u"sw"_s, FlRole::manager});
    showBoard(claims);
    auto flow = cover(personOf(u"u-ben"_s));
    qml.shown()->setProperty("siteId", u"sw"_s);
    settle();
    pickCyAndBook();
    ASSERT_TRUE(settledUntil([&] { return flow.isSettled(); }, u"flow.isSettled()"_s));
    // The night shift is North Basin's: booked there, not at the site now shown.
    EXPECT_EQ(requests("POST", kCoverPath).size(), 1);
    EXPECT_TRUE(requests("POST", u"/clients/sw/oncall/cover"_s).isEmpty());
    EXPECT_FALSE(model()->busy());
}

TEST_F(CoverUi, ScenarioViewingAsSomeoneStartsWhileTheSheetIsOpen)
{
    server.on("POST", kCoverPath, korvo::testing::always(200, R"({"id": "cov-4"})"));
    showBoard();
    auto flow = cover(personOf(u"u-ben"_s));
    // Counted just before the change of identity, so that the wait below stands for exactly one
    // new read.
    const qsizetype boardReads = requests("GET", kCoverBoardPath).size();

    // A super admin starts viewing as Ann (actions off) from another window:
    // the board is read again as Ann's, the sheet stays as it was.
    container->read(actingAsProvider.notifier())
        .adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, false,
                                         std::make_shared<FlClaims>(claimsAt(u"nb"_s, FlRole::manager))));
    ASSERT_TRUE(settledUntil([&] { return requests("GET", kCoverBoardPath).size() == boardReads + 1; },
                             u"the board read again"_s));
    EXPECT_EQ(prop(u"cover-coming-off"_s, "value"), u"Ben Kruger"_s);

    // Booking is refused before anything is sent, with the one sentence.
    pickCyAndBook();
    ASSERT_TRUE(settledUntil([&] { return flow.isSettled(); }, u"flow.isSettled()"_s));
    // The route would answer 200 and Ann is a manager at this site, so it is the viewing with
    // actions off that stops the booking, before any request is made.
    EXPECT_TRUE(requests("POST", kCoverPath).isEmpty());
    EXPECT_EQ(snackText(), u"You're viewing as Ann — actions are off while viewing as someone. "
                           u"Turn them on in Settings › Admin tools."_s);
    EXPECT_FALSE(model()->busy());
}

TEST_F(CoverUi, TheWholeSheetByKeysAlone)
{
    server.on("POST", kCoverPath, korvo::testing::always(200, R"({"id": "cov-5"})"));
    showBoard();
    auto flow = cover(std::nullopt);
    // The number in a row's name is not its position: kind 2 stands first, while a sheet opened
    // without a person coming off has kind 0 selected. The focus alone selects nothing; Space
    // does.
    EXPECT_EQ(focused(), u"cover-kind-2"_s) << "the first row has the focus";
    press(Qt::Key_Space);
    EXPECT_TRUE(qml.visibleItem(u"cover-kind-2"_s)->property("selected").toBool());
    // The row for who comes off is absent for kind 0 and appears once the swap is selected.
    ASSERT_NE(qml.visibleItem(u"cover-coming-off"_s), nullptr);

    // Who comes off: Ben, the first offered.
    ASSERT_TRUE(tabTo(u"cover-coming-off"_s));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(u"oncall-choice-0"_s));
    // Opening the picker moves the focus to its first row, so Return alone picks it.
    EXPECT_EQ(focused(), u"oncall-choice-0"_s);
    press(Qt::Key_Return);
    ASSERT_TRUE(settledUntil([&] { return prop(u"cover-coming-off"_s, "value") == u"Ben Kruger"_s; },
                             u"prop(cover-coming-off, value) == Ben Kruger"_s));

    // Who takes the pages: Ben is not offered, so Down once is Cy.
    ASSERT_TRUE(tabTo(u"cover-taking"_s));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(u"oncall-choice-0"_s));
    EXPECT_EQ(prop(u"oncall-choice-0"_s, "title"), u"Dev Patel"_s);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(settledUntil([&] { return prop(u"cover-taking"_s, "value") == u"Cy Lund"_s; },
                             u"prop(cover-taking, value) == Cy Lund"_s));

    // Eight hours instead of four.
    ASSERT_TRUE(tabTo(u"cover-preset-1"_s));
    press(Qt::Key_Space);
    EXPECT_TRUE(qml.visibleItem(u"cover-preset-1"_s)->property("selected").toBool());
    // Selecting one preset clears the other.
    EXPECT_FALSE(qml.visibleItem(u"cover-preset-0"_s)->property("selected").toBool());
    // Eight hours from 4:00 PM is midnight, which is worded as 12:00 AM of the next day.
    EXPECT_EQ(prop(u"cover-preview"_s),
              u"Today 4:00 PM until Tomorrow 12:00 AM, pages for Night shift go to Cy Lund instead of Ben Kruger."_s);

    ASSERT_TRUE(tabTo(u"cover-book"_s));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(u"korvo-confirm-message"_s));
    // The confirmation repeats the sheet's preview word for word, so a change of wording concerns
    // both checks.
    EXPECT_EQ(prop(u"korvo-confirm-message"_s),
              u"Today 4:00 PM until Tomorrow 12:00 AM, pages for Night shift go to Cy Lund instead of Ben Kruger."_s);
    ASSERT_TRUE(tabTo(u"korvo-confirm-confirm"_s));
    press(Qt::Key_Return);
    ASSERT_TRUE(settledUntil([&] { return flow.isSettled(); }, u"flow.isSettled()"_s));
    const auto posts = requests("POST", kCoverPath);
    ASSERT_EQ(posts.size(), 1);
    // The end is what the longer preset changes: midnight in the pinned zone is still 23:00 UTC on
    // Nov 4.
    EXPECT_EQ(QJsonDocument::fromJson(posts.first().body).object().value(u"end"_s).toString(),
              u"2026-11-04T23:00:00Z"_s);
}

TEST_F(CoverUi, CustomTimesPickedByKeys)
{
    showBoard();
    auto flow = cover(personOf(u"u-ben"_s));
    // The digits go out in one run, with a single settle after the last, unlike press, which
    // settles after each key.
    const auto typeDigits = [&](const char *digits) {
        for (const char *c = digits; *c; ++c)
            QTest::keyClick(qml.window.get(), *c);
        settle();
    };
    // A start tomorrow at 9:30 pushes the end (today 8:00 PM) to four hours after it.
    activate(u"cover-custom"_s);
    ASSERT_TRUE(waitFor(u"korvo-date-picker-grid"_s));
    EXPECT_EQ(prop(u"korvo-date-picker-help"_s), u"Cover starts"_s);
    // One day to the right of today, Nov 4, is Nov 5. Return accepts the day and the time picker
    // follows under the same heading.
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(u"korvo-time-picker-field"_s));
    EXPECT_EQ(prop(u"korvo-time-picker-help"_s), u"Cover starts"_s);
    // The four digits fill the hour and the minute, 09 and 30.
    typeDigits("0930");
    press(Qt::Key_Return);
    ASSERT_TRUE(settledUntil([&] { return qml.visibleItem(u"cover-starts"_s) != nullptr; },
                             u"qml.visibleItem(cover-starts) != nullptr"_s));
    EXPECT_TRUE(qml.visibleItem(u"cover-custom"_s)->property("selected").toBool());
    EXPECT_FALSE(qml.visibleItem(u"cover-preset-0"_s)->property("selected").toBool());
    EXPECT_EQ(prop(u"cover-custom"_s, "subtitle"), u"Tomorrow 9:30 AM until Tomorrow 1:30 PM"_s);
    EXPECT_EQ(prop(u"cover-starts"_s, "value"), u"Tomorrow 9:30 AM"_s);
    EXPECT_EQ(prop(u"cover-ends"_s, "value"), u"Tomorrow 1:30 PM"_s);
    EXPECT_FALSE(qml.visibleItem(u"cover-ends"_s)->property("attention").toBool());

    // An end yesterday: the picker stops at the day before now; the end is
    // marked and the cover cannot be booked.
    activate(u"cover-ends"_s);
    ASSERT_TRUE(waitFor(u"korvo-date-picker-grid"_s));
    EXPECT_EQ(prop(u"korvo-date-picker-help"_s), u"Cover ends"_s);
    // From Nov 5 two presses reach Nov 3, the earliest day offered, and the other two have no
    // effect. Without that limit four presses would end on Nov 1.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Left);
    EXPECT_EQ(prop(u"korvo-date-picker-selected"_s), u"Tue, Nov 3"_s);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitFor(u"korvo-time-picker-field"_s));
    // The time picker opens on the end's present time, so Return without typing keeps 1:30 PM and
    // only the day changes.
    press(Qt::Key_Return);
    ASSERT_TRUE(settledUntil([&] { return prop(u"cover-ends"_s, "value") == u"Yesterday 1:30 PM"_s; },
                             u"prop(cover-ends, value) == Yesterday 1:30 PM"_s));
    EXPECT_TRUE(qml.visibleItem(u"cover-ends"_s)->property("attention").toBool());
    EXPECT_FALSE(qml.visibleItem(u"cover-book"_s)->isEnabled());

    // Cancelling a picker changes nothing.
    activate(u"cover-starts"_s);
    ASSERT_TRUE(waitFor(u"korvo-date-picker-grid"_s));
    // This Escape closes the picker alone; the one after the check closes the sheet and settles
    // the flow.
    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(prop(u"cover-starts"_s, "value"), u"Tomorrow 9:30 AM"_s);
    press(Qt::Key_Escape);
    ASSERT_TRUE(settledUntil([&] { return flow.isSettled(); }, u"flow.isSettled()"_s));
    EXPECT_TRUE(requests("POST", kCoverPath).isEmpty());
}

TEST_F(CoverUi, EscapeOrCancelBooksNothing)
{
    showBoard();
    auto first = cover(personOf(u"u-ben"_s));
    press(Qt::Key_Escape);
    // A dismissed sheet settles its future as well, so whoever waits for the flow is not left
    // hanging, and a second flow can start on the same view.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return first.isSettled(); }, u"first.isSettled()"_s));
    auto second = cover(personOf(u"u-ben"_s));
    activate(u"cover-cancel"_s);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return second.isSettled(); }, u"second.isSettled()"_s));
    EXPECT_TRUE(requests("POST", kCoverPath).isEmpty());
    EXPECT_TRUE(snackText().isEmpty());
}

TEST_F(CoverUi, PicturesOfTheSheet)
{
    showBoard();
    auto dialog = cover(personOf(u"u-ben"_s));
    qml.picture(u"team"_s, u"cover-sheet-dialog"_s);
    // The first sheet is closed before the window is resized, so the next one opens at the compact
    // size.
    press(Qt::Key_Escape);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return dialog.isSettled(); }, u"dialog.isSettled()"_s));
    // A compact window: a bottom sheet.
    qml.window->resize(420, 1700);
    settle();
    auto sheet = cover(std::nullopt);
    // The mode's number is part of the picture's name, which keeps the light and the dark picture
    // apart.
    for (auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark})
        qml.picture(u"team"_s, u"cover-sheet-%1"_s.arg(int(mode)), mode);
    press(Qt::Key_Escape);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return sheet.isSettled(); }, u"sheet.isSettled()"_s));
}
