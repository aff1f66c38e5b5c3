// The week card in a window under a pinned zone: grid or list by the width
// inside the card, the fold of the other days by keys, what the cells show
// and speak, pictures of both forms, and the card beside the board view
// while a write is refused as stale and the board reloads.
#include "features/oncall/state/oncallboarddata.h"
#include "features/oncall/ui/escalationsteppermodel.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "oncallweekfixture.h"
#include "teamhubfixture.h"
#include "settle/settle.h"

#include <QAccessible>
#include <QTest>

using namespace korvo;
using namespace korvo::test;
using korvo::teamui::OnCallBoardViewModel;
using korvo::testing::PinnedZone;

namespace {

// The host owns the fold state: the card gets `open` from `root.open`, and the handler has to
// write the new value back or the fold would stay as it was. `toggles` goes up once per signal
// from the card, so a test can tell one key press that toggles twice from one that toggles once.
// The 16 pixel offset and the width less 32 leave equal margins left and right.
constexpr char kCardHost[] = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall
Rectangle {
    id: root
    property var board
    property date now
    property bool open: false
    property int toggles: 0
    color: Fernlo.colors.background
    OnCallWeekCard {
        x: 16
        y: 16
        width: root.width - 32
        board: root.board
        now: root.now
        open: root.open
        onToggled: open => { root.open = open; root.toggles += 1 }
    }
}
)";

// Tuesday 15 December 2026; the board is read up to Friday 18:00.
QDateTime weekUiDay(int day, int h, int m = 0)
{
    // `day` counts from Tuesday 15 December, so -1 is Monday the 14th and 3 is Friday the 18th.
    // The same offset numbers the days in the object names, which lets `weekUiDay(3, 18)` be
    // matched with `cell-0-3` and `section-3`.
    return localAt(2026, 12, 15 + day, h, m);
}

// Ana is a direct target and Ben has a seat in the targeted rotation `rot-w`, while Dev and Demo
// have neither, which makes those two the covers. The shifts give each form of span: Ana's began
// the day before, Dev's lies inside one day, Ben's runs past midnight and Demo's fills a whole
// day. The second schedule has no targets and no shifts, for the cells and the summary without
// people.
OnCallBoard cardBoard()
{
    return weekBoard(
        {weekSchedule(u"s-night"_s, u"Night shift"_s,
                      {weekTarget(u"user"_s, u"u-ana"_s, u"Ana Ortiz"_s),
                       weekTarget(u"rotation"_s, u"rot-w"_s, u"Weekly pager"_s)},
                      {weekShift(u"u-ana"_s, u"Ana Ortiz"_s, weekUiDay(-1, 22), weekUiDay(0, 11)),
                       weekShift(u"u-dev"_s, u"Dev Patel"_s, weekUiDay(0, 9), weekUiDay(0, 17)),
                       weekShift(u"u-ben"_s, u"Ben Kruger"_s, weekUiDay(0, 22), weekUiDay(1, 6)),
                       weekShift(u"u-demo"_s, u"Demo"_s, weekUiDay(2, 0), weekUiDay(3, 0)),
                       weekShift(u"u-ana"_s, u"Ana Ortiz"_s, weekUiDay(3, 9), weekUiDay(3, 12))}),
         weekSchedule(u"s-day"_s, u"Day crew"_s, {}, {})},
        weekUiDay(3, 18),
        {weekPerson(u"u-ana"_s, u"Ana Ortiz"_s, true), weekPerson(u"u-dev"_s, u"Dev Patel"_s, false),
         weekPerson(u"u-demo"_s, u"Demo"_s, false, true)},
        {weekRotation(u"rot-w"_s, {u"u-ben"_s})});
}

// A missing item gives an empty string, so the comparison in the test fails with a readable
// message instead of reading through a null pointer.
QString weekTextOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// Reads the name that assistive technology gets, not the text drawn on screen. Both a missing item
// and an item without an accessible interface end up as an empty string.
QString spokenOf(QQuickItem *item)
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

// `zone` is a member, so the local zone is pinned before the test body builds any time and stays
// pinned until the fixture is torn down. Clock texts such as "6:00 PM" depend on that.
class OnCallWeekUi : public TeamScreenFixture {
protected:
    // Each call loads a fresh host with the fold closed and the toggle count at zero. `now` is
    // fixed at Tuesday 10:00, inside both Ana's shift (until 11:00) and Dev's (9:00 to 17:00), so
    // two people are on call at once. The root item is returned for tests that read or set its
    // properties.
    QQuickItem *showCard(int width, int height = 900)
    {
        QQuickItem *host = qml.showSource(QByteArray(kCardHost), QSize(width, height),
                                          {{u"board"_s, QVariant::fromValue(teamui::OnCallBoardValue{cardBoard()})},
                                           {u"now"_s, weekUiDay(0, 10)}});
        settle();
        return host;
    }
    QQuickItem *inCard(const QString &name) const { return qml.visibleItem(name); }
    // Sets the window so that the width inside the card is `inner`.
    void innerWidth(qreal inner)
    {
        // The legend spans the inside of the card, so its width serves as the ruler. Window width
        // less legend width is the margin around it; with a window of 1000 and a legend of 936,
        // say, that is 64, and an inner width of 840 needs a window of 904.
        QQuickItem *legend = qml.item(u"oncall-week-legend"_s);
        // A fatal assertion in a helper leaves the helper, not the test that called it, so a
        // failure here is followed by the caller's own checks.
        ASSERT_NE(legend, nullptr);
        const qreal outer = qml.window->width() - legend->width();
        // A window takes whole pixels, so its size is rounded, while the shown item gets the exact
        // sum on the next line.
        qml.window->resize(int(std::lround(outer + inner)), qml.window->height());
        qml.shown()->setWidth(outer + inner);
        settle();
        // Proves that the margin did not change with the resize; otherwise the checks at 840 and
        // 839 would be made at some other width.
        ASSERT_DOUBLE_EQ(legend->width(), inner);
    }

    PinnedZone zone;
};

} // namespace

// Checks both sides of the limit one pixel apart, and that exactly one of the two forms is visible
// on each side.
TEST_F(OnCallWeekUi, GridFromExactly840PixelsInsideTheCard)
{
    showCard(1000);
    innerWidth(840);
    EXPECT_NE(inCard(u"oncall-week-grid"_s), nullptr);
    EXPECT_EQ(inCard(u"oncall-week-list"_s), nullptr);
    innerWidth(839);
    EXPECT_EQ(inCard(u"oncall-week-grid"_s), nullptr);
    EXPECT_NE(inCard(u"oncall-week-list"_s), nullptr);
}

TEST_F(OnCallWeekUi, TheRestOfTheWeekOpensAndClosesByKeys)
{
    QQuickItem *host = showCard(480);
    ASSERT_NE(inCard(u"oncall-week-list"_s), nullptr);
    // Section 1 is tomorrow. While the fold is closed it must not be visible, which is what makes
    // the later check for section 6 mean something.
    EXPECT_EQ(inCard(u"oncall-week-section-1"_s), nullptr);
    QTest::keyClick(qml.window.get(), Qt::Key_Tab);
    settle();
    QQuickItem *focused = qml.window->activeFocusItem();
    QQuickItem *rest = inCard(u"oncall-week-rest"_s);
    ASSERT_NE(focused, nullptr);
    ASSERT_NE(rest, nullptr);
    // The focus item may be a child of the fold, so the test asks for an ancestor instead of
    // comparing the two items directly.
    EXPECT_TRUE(rest->isAncestorOf(focused));

    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    settle();
    EXPECT_TRUE(host->property("open").toBool());
    ASSERT_NE(inCard(u"oncall-week-section-6"_s), nullptr);
    // Section 3 is Friday the 18th, the day on which the board's window ends at 18:00.
    EXPECT_EQ(weekTextOf(qml.itemIn(inCard(u"oncall-week-section-3"_s), u"oncall-week-read-end"_s, true)),
              u"Not read after 6:00 PM"_s);
    // Opening must not rebuild or blur the focused control, since the next key goes to whatever
    // has the focus and has to close the same fold.
    EXPECT_TRUE(focused->hasActiveFocus());

    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(host->property("open").toBool());
    EXPECT_EQ(inCard(u"oncall-week-section-1"_s), nullptr);
    // Two presses, Space and then Return, give two toggles. A higher number would mean that one
    // press was handled twice.
    EXPECT_EQ(host->property("toggles").toInt(), 2);
}

// Cell names carry the lane first and the day second: `cell-1-3` is the Day crew on Friday.
TEST_F(OnCallWeekUi, CellsShowAndSpeakTheirDay)
{
    showCard(1200);
    ASSERT_NE(inCard(u"oncall-week-grid"_s), nullptr);
    QQuickItem *today = inCard(u"oncall-week-cell-0-0"_s);
    ASSERT_NE(today, nullptr);
    // Ana can be reached, Dev cannot, Ben is a cover on the rotation's behalf.
    EXPECT_NE(qml.itemIn(today, u"oncall-week-dot"_s, true), nullptr);
    EXPECT_NE(qml.itemIn(today, u"oncall-week-warning"_s, true), nullptr);
    // A span names just the ends that fall on the day: Ana's start was on Monday, so "until" is
    // left, and Ben's end is on Wednesday, so "from" is left. Dev's shift has both ends on
    // Tuesday. Ben is not on call at 10:00, so nothing is said about his reach.
    EXPECT_EQ(spokenOf(today),
              u"Night shift, Today, Tue 15 Dec: Ana Ortiz, until 11:00 AM, on call now, can be reached; "
              u"Dev Patel, 9:00 AM\u20135:00 PM, on call now, can\u2019t be reached, cover; "
              u"Ben Kruger, from 10:00 PM"_s);
    EXPECT_EQ(weekTextOf(qml.itemIn(inCard(u"oncall-week-cell-0-3"_s), u"oncall-week-read-end"_s, true)),
              u"Not read after 6:00 PM"_s);
    // No shift is known for the Day crew, but Friday was read up to 18:00 and no further, so the
    // cell may say "nobody" for the read part alone.
    EXPECT_EQ(weekTextOf(qml.itemIn(inCard(u"oncall-week-cell-1-3"_s), u"oncall-week-note"_s, true)),
              u"Nobody until 6:00 PM \u00b7 not read after"_s);
    // Saturday begins after the window's end, so the cell must not claim that nobody is on call.
    EXPECT_EQ(weekTextOf(qml.itemIn(inCard(u"oncall-week-cell-0-4"_s), u"oncall-week-note"_s, true)),
              u"Not read yet"_s);
    // Demo holds Thursday without being a target or in the rotation, which marks a cover; Ana on
    // Friday is a target and gets no mark.
    EXPECT_NE(qml.itemIn(inCard(u"oncall-week-cell-0-2"_s), u"oncall-week-cover"_s, true), nullptr);
    EXPECT_EQ(qml.itemIn(inCard(u"oncall-week-cell-0-3"_s), u"oncall-week-cover"_s, true), nullptr);
    EXPECT_EQ(weekTextOf(inCard(u"oncall-week-summary-0"_s)), u"Ana Ortiz + Weekly pager"_s);
    EXPECT_EQ(weekTextOf(inCard(u"oncall-week-summary-1"_s)), u"Nobody on it"_s);
    EXPECT_EQ(spokenOf(inCard(u"oncall-week-day-0"_s)), u"Today, Tue 15 Dec"_s);
    // A row is as tall as its tallest cell.
    EXPECT_EQ(inCard(u"oncall-week-cell-0-6"_s)->height(), today->height());
}

TEST_F(OnCallWeekUi, PicturesOfTheGridAndTheList)
{
    const auto shoot = [&](const QString &name) {
        // The number of the mode goes into the picture's name, so each of the three appearances
        // keeps its own picture.
        for (auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
            qml.picture(u"team"_s, u"oncall-week-%1-%2"_s.arg(name).arg(int(mode)), mode);
    };
    showCard(1240, 700);
    ASSERT_NE(inCard(u"oncall-week-grid"_s), nullptr);
    shoot(u"grid"_s);
    QQuickItem *host = showCard(480, 1500);
    // Sets the property directly instead of sending a key, so the fold opens without focus on it
    // in the picture.
    host->setProperty("open", true);
    settle();
    ASSERT_NE(inCard(u"oncall-week-section-6"_s), nullptr);
    shoot(u"list"_s);
}

namespace {

// The card has no state of its own here: board, time and fold come from the view's model, and a
// toggle is written back to `weekOpen`. That is why the fold can outlast a reload of the board.
// The root exposes the model so that the test can call it.
constexpr char kBoardAndWeek[] = R"(
import QtQuick
import Korvo.OnCall
Column {
    id: root
    readonly property var model: view.model
    spacing: 16
    OnCallBoardView {
        id: view
        width: root.width
        siteId: "nb"
        siteName: "North Basin Water Works"
    }
    OnCallWeekCard {
        width: root.width
        visible: view.model.state.hasBoard
        board: view.model.state.board
        now: view.model.state.now
        open: view.model.weekOpen
        onToggled: open => view.model.weekOpen = open
    }
}
)";

// Read at 15:00 UTC on Wednesday 4 November 2026 (16:00 an hour east),
// up to Saturday 18:00; one of Dev's shifts has no readable end.
QByteArray weekBoardJson(const char *benEnd)
{
    // `benEnd` takes the place of the BEN_END token, so two answers differ in nothing but the end
    // of Ben's shift. With local time an hour ahead, 19:00Z is shown as 8:00 PM and 20:00Z as 9:00
    // PM.
    return QByteArray(R"({
  "clientId": "nb", "unknown": false, "asOf": 1793890800, "days": 14,
  "windowStart": "2026-11-04T15:00:00Z", "windowEnd": "2026-11-07T17:00:00Z",
  "people": [
    {"goalertUserId": "u-ben", "label": "Ben Kruger", "reachable": true, "onCall": true, "channels": ["sms"]},
    {"goalertUserId": "u-dev", "label": "Dev Patel", "reachable": false, "onCall": false, "channels": []}
  ],
  "schedules": [{"id": "s-day", "name": "Day crew", "fingerprint": "fp-s",
    "targets": [{"kind": "user", "id": "u-ben", "label": "Ben Kruger"}],
    "shifts": [
      {"goalertUserId": "u-ben", "label": "Ben Kruger", "start": "2026-11-04T07:00:00Z", "end": "BEN_END"},
      {"goalertUserId": "u-dev", "label": "Dev Patel", "start": "2026-11-04T18:00:00Z", "end": "soon"},
      {"goalertUserId": "u-dev", "label": "Dev Patel", "start": "2026-11-05T21:00:00Z",
       "end": "2026-11-06T05:00:00Z"}
    ]}],
  "rotations": [],
  "chain": {"policies": []}
})")
        .replace("BEN_END", benEnd);
}

} // namespace

// Runs the whole path: load the board, open the fold by keyboard, send a write that the server
// refuses, and see the new board with the fold still open.
TEST_F(OnCallWeekUi, ScenarioTheBoardReloadsAfterAStaleWriteWithTheWeekOpen)
{
    bool changed = false;
    // `changed` is captured by reference, so setting it later changes what the next read returns
    // without a new handler.
    server.on("GET", u"/clients/nb/oncall/board"_s, [&](const korvo::testing::RecordedRequest &) {
        return korvo::testing::answer(200, weekBoardJson(changed ? "2026-11-04T20:00:00Z" : "2026-11-04T19:00:00Z"));
    });
    server.on("PUT", u"/clients/nb/oncall/rotations/rot-w/participants"_s,
              korvo::testing::always(409, R"({"detail": {"code": "plan_stale",
                  "message": "Someone else changed this rotation."}})"));
    makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    qml.showSource(QByteArray(kBoardAndWeek), QSize(480, 1600));
    ASSERT_TRUE(settledUntil([&] { return qml.visibleItem(u"oncall-week-list"_s) != nullptr; },
                             u"qml.visibleItem(oncall-week-list) != nullptr"_s));
    auto *model = qml.shown()->property("model").value<OnCallBoardViewModel *>();
    ASSERT_NE(model, nullptr);
    // Looks the block up on each call, because a reload may replace the item and a kept pointer
    // would then be stale.
    const auto benToday = [&] {
        QQuickItem *block = qml.visibleItem(u"oncall-week-block-0-0"_s);
        return spokenOf(block);
    };
    // The shift without an end is left out; the others stand.
    EXPECT_EQ(benToday(), u"Day crew, Today, Wed 4 Nov: Ben Kruger, 8:00 AM\u20138:00 PM, on call now, can be reached"_s);

    // Tab through the view to the fold.
    QQuickItem *rest = qml.visibleItem(u"oncall-week-rest"_s);
    ASSERT_NE(rest, nullptr);
    // The number of tab stops in the board view is not fixed here, so the loop tabs until the
    // focus is inside the fold. The limit of 20 turns an unreachable fold into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 20 && !(qml.window->activeFocusItem() && rest->isAncestorOf(qml.window->activeFocusItem()));
         ++i) {
        QTest::keyClick(qml.window.get(), Qt::Key_Tab);
        settle();
    }
    ASSERT_TRUE(qml.window->activeFocusItem() && rest->isAncestorOf(qml.window->activeFocusItem()));
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    settle();
    ASSERT_TRUE(model->weekOpen());
    EXPECT_EQ(spokenOf(qml.visibleItem(u"oncall-week-block-1-0"_s)),
              u"Day crew, Thu 5 Nov: Dev Patel, from 10:00 PM, cover"_s);

    // Has to be set before the write, since the refusal leads to the reload that should get the
    // later end.
    changed = true;
    const int reads = requestsTo(u"/clients/nb/oncall/board"_s);
    // The lambda captures nothing and takes its arguments by value, so they live in the
    // coroutine's own frame across the `co_await`. So does `order`.
    const teamui::OnCallWrite write = [](std::shared_ptr<TolvanOnCallBoardClient> client, QString site, bool confirm,
                                         bool handoff) -> QCoro::Task<> {
        const QStringList order{u"u-ben"_s};
        (void)co_await client->setRotationParticipants(site, u"rot-w"_s, order, std::nullopt, confirm, handoff,
                                                       u"fp-1"_s);
    };
    korvo::testing::runTask(model->run(u"Save"_s, write, u"Saved"_s));
    // The refused write must lead to exactly one more read of the board: none would leave stale
    // data on screen, two would be a needless reload.
    EXPECT_EQ(requestsTo(u"/clients/nb/oncall/board"_s), reads + 1);
    ASSERT_TRUE(settledUntil([&] { return benToday().contains(u"9:00 PM"_s); }, u"benToday().contains(9:00 PM)"_s));
    // The new end shows that the data was replaced, so the open fold here is state that was kept,
    // not a card that did not change.
    EXPECT_TRUE(model->weekOpen());
    EXPECT_NE(qml.visibleItem(u"oncall-week-section-6"_s), nullptr);
}
