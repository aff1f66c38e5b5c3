// The On call section in a window with a modal host, against a fake backend
// on loopback, as a manager uses it: what it shows of a board, two schedule
// cards to a row on a large window, a person taken off with the backend's
// consequence confirmed, a schedule created and deleted, a blocked schedule
// that is not deleted, a stale plan, the site switched while a sheet is
// open, the busy state, and pictures at 800 and 1300 pixels.
#include "design_system/components/rows/korvorowkind.h"
#include "design_system/tokens/appearancemode.h"
#include "domain/session/demosession.h"
#include "ui/people/teamerrors.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "features/oncall/ui/oncallsectionmodel.h"
#include "modalhost.h"
#include "oncallfixtures.h"
#include "oncallsectionfixture.h"
#include "teamhubfixture.h"
#include "settle/settle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace korvo;
using namespace korvo::test;
using korvo::teamui::OnCallBoardViewModel;
using korvo::testing::RecordedRequest;
using korvo::testing::ScriptedResponse;

namespace section_ui {

const QString kBoard = u"/clients/nb/oncall/board"_s;
const QString kDevOnDay = u"/clients/nb/oncall/schedules/sch-day/people/u-dev"_s;
const QString kSchedules = u"/clients/nb/oncall/schedules"_s;

// The board is 32 pixels narrower than the window, so the widths of 800 and 1300 used by the tests
// give it 768 and 1268. The ModalHost comes after the board because later siblings stack above
// earlier ones in Qt Quick, which puts sheets and dialogs over the section.
constexpr char kSectionView[] = R"(import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall
Rectangle {
    color: Fernlo.scaffoldBackground
    OnCallBoardView {
        objectName: "board"
        x: 16; y: 16
        width: parent.width - 32
        siteId: "nb"
        siteName: "North Basin Water Works"
    }
    ModalHost { objectName: "host"; anchors.fill: parent }
}
)";

// Each test scripts the server, calls showSection() and then works the section through object
// names. The checks look at three sides of the result: what the items show, what the view model
// says, and which writes reached the server.
class OnCallSectionUi : public TeamScreenFixture {
protected:
    void SetUp() override
    {
        TeamScreenFixture::SetUp();
        // The lambda reads boardJson when a request arrives, not when it is registered, so a test
        // may replace the board before the section shows or between two reads.
        server.on("GET", kBoard, [this](const RecordedRequest &) { return korvo::testing::answer(200, boardJson); });
    }

    // Shows the section for site nb, as a manager there unless other claims are given, and returns
    // true only once the board is loaded and drawn. Tests stop when it fails, because model() and
    // item() may then be null.
    bool showSection(int width = 800, std::optional<FlClaims> claims = std::nullopt)
    {
        makeContainer(claims.value_or(claimsAt(u"nb"_s, FlRole::manager)));
        qml.showSource(QByteArray(kSectionView), QSize(width, 2600), {}, QUrl(u"qrc:/test/oncallsection.qml"_s));
        qml.window->requestActivate();
        // The tests type into sheets, and Qt Quick gives an item active focus only in an active
        // window, so a window that never activates fails here and not later in a typing test.
        if (!korvo::testing::waitUntil([&] { return qml.window->isActive(); }, u"the window active"_s))
            return false;
        // The model can hold a board before the items for it exist, and model() itself is null
        // until the view is up, so all three are checked on each try, in this order.
        const bool shown = until([&] {
            return model() && model()->state().hasBoard()
                   && item(u"oncall-section-oncall"_s) != nullptr;
        });
        settle();
        return shown;
    }
    QQuickItem *boardView() const { return korvo::testing::QmlFixture::itemIn(qml.shown(), u"board"_s); }
    OnCallBoardViewModel *model() const
    {
        QQuickItem *view = boardView();
        return view ? view->property("model").value<OnCallBoardViewModel *>() : nullptr;
    }
    static bool until(const std::function<bool()> &done, const QString &what = u"the section's state"_s)
    {
        return settledUntil(done, what);
    }
    QQuickItem *item(const QString &name) const { return qml.visibleItem(name); }
    // A missing item gives an empty string, the same as an item with empty text. Comparing with
    // QString() therefore passes when no sheet is open, and a check for a real text fails without
    // dereferencing null.
    QString text(const QString &name, const char *property = "text") const
    {
        QQuickItem *found = item(name);
        return found ? found->property(property).toString() : QString();
    }
    // Clicks the item once it shows.
    bool tap(const QString &name)
    {
        // True means only that the click was sent, not that it had an effect: on the demo account
        // tap() succeeds and no sheet opens.
        if (!until([&] { return item(name) != nullptr; }))
            return false;
        qml.click(item(name));
        settle();
        return true;
    }
    // Whether the sheet or dialog titled `title` shows, waiting for it.
    bool titled(const QString &title)
    {
        const bool shown = until([&] { return text(u"korvo-modal-body-title"_s) == title; });
        EXPECT_TRUE(shown) << "shown: " << text(u"korvo-modal-body-title"_s).toStdString();
        return shown;
    }
    // Empty when there is no host, no bar or a hidden bar, so waiting for a text that is not empty
    // waits for a visible message.
    QString snack() const
    {
        auto *host = modal::ModalHost::of(boardView());
        QObject *bar = host ? host->snackBar() : nullptr;
        return bar && bar->property("visible").toBool() ? bar->property("text").toString() : QString();
    }
    // The writes sent, "METHOD path?query" joined by "; ".
    std::string writes() const
    {
        QByteArrayList out;
        for (const RecordedRequest &r : server.requests()) {
            // Reads are left out, so a board reload after a change does not alter the expected
            // string, and an action that was refused or dismissed gives an empty one. Bodies are
            // not included; a test that needs one takes it from server.requests().
            if (r.method == "GET")
                continue;
            const QString query = r.query.toString(QUrl::FullyEncoded);
            out << r.method + ' ' + r.rawPath + (query.isEmpty() ? QByteArray() : '?' + query.toUtf8());
        }
        return out.join("; ").toStdString();
    }
    QQuickItem *scheduleCard(const QString &id) const { return item(u"oncall-schedule-"_s + id); }
    // Looks inside one card, because the cards repeat the same row names: oncall-delete-schedule
    // exists in both the sch-day and the sch-night card, and a search of the whole window could
    // return the wrong one.
    QQuickItem *rowIn(const QString &scheduleId, const QString &name) const
    {
        QQuickItem *card = scheduleCard(scheduleId);
        return card ? korvo::testing::QmlFixture::itemIn(card, name) : nullptr;
    }
    bool tapIn(const QString &scheduleId, const QString &name)
    {
        if (!until([&] { return rowIn(scheduleId, name) != nullptr; }))
            return false;
        QQuickItem *found = rowIn(scheduleId, name);
        qml.click(found);
        settle();
        return true;
    }

    // googletest builds a new fixture object for each test, so a test that edits this leaves the
    // others with the full board.
    QByteArray boardJson = kSectionBoardJson;
};


// The tally counts the fixture's four verdicts: two errors read as blocking, two as warnings. The
// rows keep the board's order, so the empty schedule, a warning, comes before Dev's error. Folded
// away are the step that reaches nobody, an error, and Ana's warning, which gives "2 more" with 1
// blocking.
TEST_F(OnCallSectionUi, ShowsTheBoardForAManager)
{
    ASSERT_TRUE(showSection());
    // Coverage: the tally, two rows and the other two folded.
    EXPECT_EQ(text(u"oncall-coverage-tally"_s), u"2 blocking \u00b7 2 warnings"_s);
    EXPECT_EQ(text(u"oncall-verdict-0"_s, "title"), u"Night cover has nobody on it"_s);
    EXPECT_EQ(text(u"oncall-verdict-1"_s, "value"), u"Blocking"_s);
    EXPECT_EQ(item(u"oncall-verdict-2"_s), nullptr) << "folded";
    EXPECT_EQ(text(u"oncall-coverage-more"_s, "title"), u"2 more \u00b7 1 blocking"_s);
    // A manager may add a person to the empty schedule, not repair the chain.
    EXPECT_EQ(item(u"oncall-verdict-0"_s)->property("kind").toInt(), int(ds::KorvoRowKind::action));
    tap(u"oncall-coverage-more"_s);
    EXPECT_TRUE(model()->coverageOpen());
    ASSERT_TRUE(until([&] { return item(u"oncall-verdict-2"_s) != nullptr; }));
    // This verdict does name a fix, escalation.addTarget, but that changes the chain, so for a
    // manager the row stays without an action.
    EXPECT_EQ(item(u"oncall-verdict-2"_s)->property("kind").toInt(), int(ds::KorvoRowKind::readOnly));

    // On call now: Ben reachable, Dev muted.
    EXPECT_EQ(text(u"oncall-now-row-0"_s, "value"), u"Reachable"_s);
    EXPECT_EQ(text(u"oncall-now-row-0"_s, "subtitle"), u"Paged by text message and this app"_s);
    EXPECT_EQ(text(u"oncall-now-row-1"_s, "value"), u"Cannot be reached"_s);
    EXPECT_TRUE(item(u"oncall-now-row-1"_s)->property("attention").toBool());

    // Three schedule cards, rotations present, the header's actions.
    EXPECT_NE(scheduleCard(u"sch-day"_s), nullptr);
    EXPECT_NE(scheduleCard(u"sch-weekend"_s), nullptr);
    EXPECT_EQ(model()->anchorItem(u"schedule:sch-night"_s), scheduleCard(u"sch-night"_s));
    EXPECT_EQ(item(u"oncall-no-schedules"_s), nullptr);
    EXPECT_EQ(item(u"oncall-no-rotations"_s), nullptr);
    EXPECT_NE(item(u"oncall-new-schedule"_s), nullptr);
    EXPECT_NE(item(u"oncall-week-card"_s), nullptr);
    EXPECT_EQ(rowIn(u"sch-day"_s, u"oncall-shift-row-0"_s), nullptr) << "the shift list starts closed";

    // The shift list opens, and stays open across a board reload.
    ASSERT_TRUE(tapIn(u"sch-day"_s, u"oncall-shift-list"_s));
    EXPECT_TRUE(model()->shiftListOpen(u"sch-day"_s));
    ASSERT_TRUE(until([&] { return rowIn(u"sch-day"_s, u"oncall-shift-row-2"_s) != nullptr; }));
    // Row 2 is Ben's last shift. It ends on 19 November, the window ends on the 18th, and the
    // fixture marks the shift as truncated.
    EXPECT_EQ(rowIn(u"sch-day"_s, u"oncall-shift-row-2"_s)->property("value").toString(),
              u"Runs on past this window"_s);
    qml.picture(u"team"_s, u"oncall-section-shifts"_s);
    // Showing the section has already read the board, so the count is compared with the one before
    // the reload. The extra read shows that the open list was tested against a new answer.
    const int reads = requestsTo(kBoard);
    korvo::testing::runTask(container->read(onCallBoardDataProvider(u"nb"_s).notifier()).reload());
    settle();
    EXPECT_EQ(requestsTo(kBoard), reads + 1);
    EXPECT_NE(rowIn(u"sch-day"_s, u"oncall-shift-row-0"_s), nullptr);
}

TEST_F(OnCallSectionUi, AnEmptyBoard)
{
    // Known but empty: "unknown" is false and there is no "coverage" at all, which must read as
    // everything covered and not as a board that could not be read.
    boardJson = R"({"clientId": "nb", "unknown": false, "asOf": 1793890800, "days": 7, "siteReachable": true,
                    "people": [], "schedules": [], "rotations": [], "chain": {"policies": []}})";
    ASSERT_TRUE(showSection());
    EXPECT_EQ(text(u"oncall-coverage-clear"_s, "title"), u"Everything is covered"_s);
    EXPECT_EQ(item(u"oncall-coverage-tally"_s), nullptr);
    EXPECT_EQ(text(u"oncall-now-row-0"_s, "title"), u"Nobody is on call"_s);
    EXPECT_EQ(item(u"oncall-now-row-1"_s), nullptr);
    EXPECT_EQ(text(u"oncall-no-schedules"_s, "title"), u"No schedules yet"_s);
    EXPECT_EQ(text(u"oncall-no-rotations"_s, "title"), u"No rotations yet"_s);
    EXPECT_EQ(item(u"oncall-week-card"_s), nullptr) << "no week without a schedule";
    EXPECT_NE(item(u"oncall-new-schedule"_s), nullptr);
}

TEST_F(OnCallSectionUi, TwoScheduleCardsToARowOnALargeWindow)
{
    ASSERT_TRUE(showSection(1300));
    QQuickItem *day = scheduleCard(u"sch-day"_s);
    QQuickItem *night = scheduleCard(u"sch-night"_s);
    QQuickItem *weekend = scheduleCard(u"sch-weekend"_s);
    ASSERT_TRUE(day && night && weekend);
    // At this width there is room for two columns, so three schedules make two rows: day and night
    // side by side, weekend below on the left.
    EXPECT_EQ(day->y(), night->y());
    EXPECT_GT(night->x(), day->x());
    EXPECT_EQ(weekend->x(), day->x()) << "the odd last card stands alone";
    EXPECT_GE(weekend->y(), day->y() + std::max(day->height(), night->height()));
    EXPECT_NEAR(day->width(), night->width(), 0.5);
    for (auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark})
        qml.picture(u"team"_s, u"oncall-section-1300-%1"_s.arg(int(mode)), mode);

    // The card pointers above belong to the first scene, so after clearing it the cards are looked
    // up by name again. At 800 pixels they must share one x and stack.
    qml.clear();
    ASSERT_TRUE(showSection(800));
    EXPECT_EQ(scheduleCard(u"sch-day"_s)->x(), scheduleCard(u"sch-night"_s)->x());
    EXPECT_GT(scheduleCard(u"sch-night"_s)->y(), scheduleCard(u"sch-day"_s)->y());
    qml.picture(u"team"_s, u"oncall-section-800"_s, ds::AppearanceMode::light);
}

// Dev is taken off the day shift; the backend says alarms would reach
// nobody, the user agrees, and the second attempt carries the confirmation.
TEST_F(OnCallSectionUi, TakeSomeoneOffWithTheConsequenceConfirmed)
{
    // The confirm parameter alone decides the answer, so a second attempt without it would be
    // refused again and the success message would never come.
    server.on("DELETE", kDevOnDay, [](const RecordedRequest &r) {
        if (r.query.queryItemValue(u"confirm"_s) == u"true"_s)
            return korvo::testing::answer(200, "{}");
        return korvo::testing::answer(409, R"({"detail": {"code": "reaches_nobody", "confirmWith": "confirm",
            "message": "Nobody would be paged.", "reachesNowStructural": ["Ben Kruger", "Dev Patel"],
            "darkPolicies": ["Plant"], "subjects": ["Day shift"]}})");
    });
    ASSERT_TRUE(showSection());
    ASSERT_TRUE(tapIn(u"sch-day"_s, u"oncall-schedule-row-1"_s));
    ASSERT_TRUE(titled(u"Dev Patel"_s));
    EXPECT_EQ(text(u"oncall-choice-note"_s), u"Day shift \u00b7 9:00 AM\u20135:00 PM, Mon, Tue"_s);
    ASSERT_TRUE(tap(u"oncall-choice-2"_s));
    ASSERT_TRUE(titled(u"Take Dev Patel off Day shift?"_s));
    ASSERT_TRUE(tap(u"korvo-confirm-confirm"_s));

    // Both dialogs name their button korvo-confirm-confirm, so the new title has to show before
    // the next tap; otherwise the click could land on the first dialog.
    ASSERT_TRUE(titled(u"Nobody would be reached"_s));
    EXPECT_TRUE(model()->busy()) << "the confirmation is asked while busy";
    EXPECT_EQ(text(u"korvo-confirm-confirm"_s, "label"), u"Take off anyway"_s);
    EXPECT_TRUE(text(u"korvo-confirm-message"_s).startsWith(
        u"Right now, alarms at North Basin Water Works can reach: Ben Kruger, Dev Patel."_s));
    ASSERT_TRUE(tap(u"korvo-confirm-confirm"_s));
    ASSERT_TRUE(until([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), u"Dev Patel taken off Day shift"_s);
    // Both attempts carry fp-day, the fingerprint of the schedule the user was looking at, so
    // agreeing to the consequence does not drop the check for a changed plan.
    EXPECT_EQ(writes(), "DELETE /clients/nb/oncall/schedules/sch-day/people/u-dev?expectedFingerprint=fp-day; "
                        "DELETE /clients/nb/oncall/schedules/sch-day/people/u-dev?confirm=true&expectedFingerprint=fp-day");
    EXPECT_FALSE(model()->busy());
}

// The plan changed elsewhere while the user decided: the board is read
// again, the backend's message shows, and nothing is retried.
TEST_F(OnCallSectionUi, ScenarioAStalePlanDuringAnEdit)
{
    // The answer also carries confirmWith, so the code has to decide: plan_stale must not be
    // offered as a consequence to accept, although the same field leads to a confirmation under
    // reaches_nobody.
    server.on("DELETE", kDevOnDay, korvo::testing::always(409, R"({"detail": {"code": "plan_stale",
        "message": "Someone else changed Day shift. Have another look.", "confirmWith": "confirm"}})"));
    ASSERT_TRUE(showSection());
    ASSERT_TRUE(tapIn(u"sch-day"_s, u"oncall-schedule-row-1"_s));
    ASSERT_TRUE(titled(u"Dev Patel"_s));
    ASSERT_TRUE(tap(u"oncall-choice-2"_s));
    const int reads = requestsTo(kBoard);
    ASSERT_TRUE(tap(u"korvo-confirm-confirm"_s));
    ASSERT_TRUE(until([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), u"Someone else changed Day shift. Have another look."_s);
    EXPECT_EQ(requestsTo(kDevOnDay), 1);
    EXPECT_EQ(requestsTo(kBoard), reads + 1);
    EXPECT_EQ(item(u"korvo-confirm-confirm"_s), nullptr);
    EXPECT_FALSE(model()->busy());
}

// A new schedule takes two sheets, name and then time zone, and the POST goes out only after the
// second. The name is typed with spaces around it to show that they are cut: both the request and
// the message say "Night Shift".
TEST_F(OnCallSectionUi, CreateAScheduleByName)
{
    server.on("POST", kSchedules, korvo::testing::always(201, R"({"id": "sch-new"})"));
    ASSERT_TRUE(showSection());
    ASSERT_TRUE(tap(u"oncall-new-schedule"_s));
    ASSERT_TRUE(titled(u"New schedule"_s));
    EXPECT_EQ(text(u"oncall-text-entry-submit"_s, "label"), u"Next"_s);
    for (const QChar c : u"  Night Shift "_s)
        QTest::keyClick(qml.window.get(), c.toLatin1());
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    settle();
    ASSERT_TRUE(titled(u"Time zone"_s));
    EXPECT_EQ(text(u"oncall-choice-0"_s, "title"), u"UTC"_s);
    ASSERT_TRUE(tap(u"oncall-choice-0"_s));
    ASSERT_TRUE(until([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), u"Night Shift created"_s);
    EXPECT_EQ(writes(), "POST /clients/nb/oncall/schedules");
    // The POST is the last request but one, because the board is read again after it. Parsing the
    // body and writing it anew makes the comparison independent of spacing and key order, since
    // QJsonObject keeps its keys sorted.
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().value(server.requests().size() - 2).body)
                  .toJson(QJsonDocument::Compact)
                  .toStdString(),
              R"({"name":"Night Shift","timeZone":"UTC"})");
}

// A schedule still paged by the chain is not deleted: no confirmation, no
// write. One nothing points at is, after "Delete".
TEST_F(OnCallSectionUi, DeleteASchedule)
{
    server.on("DELETE", kSchedules + u"/sch-night"_s, korvo::testing::always(200, "{}"));
    ASSERT_TRUE(showSection());
    // The fixture has deletable.ok false here, blocked by the Plant policy with the detail "step
    // 1". The row still takes a tap, which leads to the explanation.
    QQuickItem *blocked = rowIn(u"sch-day"_s, u"oncall-delete-schedule"_s);
    ASSERT_NE(blocked, nullptr);
    EXPECT_EQ(blocked->property("value").toString(), u"Can't delete yet"_s);
    EXPECT_EQ(blocked->property("subtitle").toString(), u"The Plant escalation policy still pages it at step 1."_s);
    ASSERT_TRUE(tapIn(u"sch-day"_s, u"oncall-delete-schedule"_s));
    // The can't-delete sheet instead of the confirmation.
    ASSERT_TRUE(titled(u"Can't delete Day shift yet"_s));
    EXPECT_EQ(item(u"korvo-confirm-confirm"_s), nullptr);
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(writes(), "");

    ASSERT_TRUE(tapIn(u"sch-night"_s, u"oncall-delete-schedule"_s));
    ASSERT_TRUE(titled(u"Delete the Night cover schedule?"_s));
    // The fake backend keeps no state, so the test itself takes Night cover, at index 1, out of
    // the board. This has to happen before the confirming tap, since the reload after the DELETE
    // gets boardJson as it is then.
    QJsonObject after = QJsonDocument::fromJson(boardJson).object();
    QJsonArray schedules = after.value(u"schedules"_s).toArray();
    schedules.removeAt(1);
    after.insert(u"schedules"_s, schedules);
    boardJson = QJsonDocument(after).toJson();
    ASSERT_TRUE(tap(u"korvo-confirm-confirm"_s));
    ASSERT_TRUE(until([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), u"Night cover deleted"_s);
    EXPECT_EQ(writes(), "DELETE /clients/nb/oncall/schedules/sch-night");

    // The card that showed Night cover now shows Weekend, and a jump to
    // Weekend lands on it.
    ASSERT_TRUE(until([&] { return scheduleCard(u"sch-night"_s) == nullptr; }));
    ASSERT_NE(scheduleCard(u"sch-weekend"_s), nullptr);
    EXPECT_EQ(model()->anchorItem(u"schedule:sch-weekend"_s), scheduleCard(u"sch-weekend"_s));
}

// "Add someone" offers only people not yet on the schedule; a dismissed
// hours editor writes nothing.
TEST_F(OnCallSectionUi, AddSomeoneOffersThoseNotOnTheSchedule)
{
    ASSERT_TRUE(showSection());
    QQuickItem *add = rowIn(u"sch-day"_s, u"oncall-add-someone"_s);
    ASSERT_NE(add, nullptr);
    qml.click(add);
    settle();
    ASSERT_TRUE(titled(u"Add to Day shift"_s));
    // Of the board's four people Ben and Dev are already targets of sch-day, which leaves Ana and
    // Demo, in board order, and no third choice.
    EXPECT_EQ(text(u"oncall-choice-0"_s, "title"), u"Ana Ortiz"_s);
    EXPECT_EQ(text(u"oncall-choice-1"_s, "title"), u"Demo"_s);
    EXPECT_EQ(item(u"oncall-choice-2"_s), nullptr);
    ASSERT_TRUE(tap(u"oncall-choice-0"_s));
    settle();
    // The hours editor follows for the picked person; dismissed, nothing is written.
    ASSERT_TRUE(titled(u"When is Ana Ortiz on call?"_s));
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(writes(), "");
    EXPECT_FALSE(model()->busy());

    // The coverage repair opens the same picker for the empty schedule.
    ASSERT_TRUE(tap(u"oncall-verdict-0"_s));
    ASSERT_TRUE(titled(u"Add to Night cover"_s));
    EXPECT_EQ(text(u"oncall-choice-note"_s),
              u"Everyone the alerting system knows at this site, whether or not they have signed in to Fernlo."_s);
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    settle();

    // Dismissed hours and rotation sheets write nothing either.
    ASSERT_TRUE(tapIn(u"sch-day"_s, u"oncall-schedule-row-1"_s));
    ASSERT_TRUE(titled(u"Dev Patel"_s));
    ASSERT_TRUE(tap(u"oncall-choice-0"_s));
    ASSERT_TRUE(tap(u"oncall-new-rotation"_s));
    settle();
    EXPECT_EQ(writes(), "");
    EXPECT_FALSE(model()->busy());
}

// On the shared demo account every action stops at the demo notice.
TEST_F(OnCallSectionUi, OnTheDemoAccountNothingOpens)
{
    ASSERT_TRUE(showSection());
    const Subscription kept = container->listen(demoSessionProvider, [](bool) {});
    // Switched on after the section shows: the controls stay visible and take the tap, and the
    // refusal comes when the action starts.
    container->read(demoSessionProvider.notifier()).set(true);
    for (const QString &control : {u"oncall-new-schedule"_s, u"oncall-verdict-0"_s}) {
        ASSERT_TRUE(tap(control));
        ASSERT_TRUE(until([&] { return !snack().isEmpty(); })) << control.toStdString();
        EXPECT_EQ(snack(), teamDemoRefusalText());
        EXPECT_EQ(text(u"korvo-modal-body-title"_s), QString()) << control.toStdString();
    }
    ASSERT_TRUE(tapIn(u"sch-day"_s, u"oncall-schedule-row-0"_s));
    EXPECT_EQ(text(u"korvo-modal-body-title"_s), QString());
    EXPECT_EQ(writes(), "");
}

// While a write runs every write control of the section takes no input.
TEST_F(OnCallSectionUi, BusyWithholdsTheControls)
{
    server.on("DELETE", kDevOnDay, korvo::testing::always(200, "{}"));
    ASSERT_TRUE(showSection());
    // Holding starts only now, because a held board read would keep showSection() from finishing.
    server.setHoldAnswers(true);
    ASSERT_TRUE(tapIn(u"sch-day"_s, u"oncall-schedule-row-1"_s));
    ASSERT_TRUE(titled(u"Dev Patel"_s));
    ASSERT_TRUE(tap(u"oncall-choice-2"_s));
    ASSERT_TRUE(tap(u"korvo-confirm-confirm"_s));
    // One held answer means the DELETE has reached the server and waits there, which keeps the
    // section busy while the checks run.
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }));
    EXPECT_TRUE(model()->busy());
    // Input is withheld in three ways: buttons are disabled, schedule rows lose their tapAction,
    // and a coverage row turns from action to readOnly.
    EXPECT_FALSE(item(u"oncall-new-schedule"_s)->isEnabled());
    EXPECT_FALSE(rowIn(u"sch-day"_s, u"oncall-add-someone"_s)->isEnabled());
    EXPECT_TRUE(rowIn(u"sch-day"_s, u"oncall-schedule-row-0"_s)->property("tapAction").isNull());
    EXPECT_TRUE(rowIn(u"sch-night"_s, u"oncall-delete-schedule"_s)->property("tapAction").isNull());
    EXPECT_EQ(item(u"oncall-verdict-0"_s)->property("kind").toInt(), int(ds::KorvoRowKind::readOnly));
    // Holding ends before the release, so that requests made after the DELETE's answer are
    // answered at once. The other way round, a new request could be held with nothing left to
    // release it.
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(until([&] { return !model()->busy(); }));
    EXPECT_FALSE(rowIn(u"sch-day"_s, u"oncall-schedule-row-0"_s)->property("tapAction").isNull());
}

// The hub switches to another site while "New schedule" asks for a name:
// the sheet's answer is dropped, nothing is created at either site, and
// the section shows the other site's board.
TEST_F(OnCallSectionUi, ScenarioTheSiteSwitchedWhileASheetIsOpen)
{
    QByteArray south = QByteArray(kSectionBoardJson).replace("\"nb\"", "\"sw\"");
    server.on("GET", u"/clients/sw/oncall/board"_s, korvo::testing::always(200, south));
    server.on("POST", kSchedules, korvo::testing::always(201, "{}"));
    server.on("POST", u"/clients/sw/oncall/schedules"_s, korvo::testing::always(201, "{}"));
    FlClaims claims = claimsAt(u"nb"_s, FlRole::manager);
    // The user is a manager at both sites and both would accept the POST, so neither rights nor
    // the backend can explain why nothing is created.
    claims.roles.append({u"sw"_s, FlRole::manager});
    ASSERT_TRUE(showSection(800, claims));
    ASSERT_TRUE(tap(u"oncall-new-schedule"_s));
    ASSERT_TRUE(titled(u"New schedule"_s));
    boardView()->setProperty("siteId", u"sw"_s);
    boardView()->setProperty("siteName", u"South Works"_s);
    // hasBoard() alone could still be true for the first site's board, so a read of the second
    // site's path is waited for as well.
    ASSERT_TRUE(until([&] { return requestsTo(u"/clients/sw/oncall/board"_s) > 0 && model()->state().hasBoard(); }));
    for (const QChar c : u"Night"_s)
        QTest::keyClick(qml.window.get(), c.toLatin1());
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    settle();
    // Had the flow gone on, a name followed by Return would have led to this sheet, as it does in
    // CreateAScheduleByName.
    EXPECT_NE(text(u"korvo-modal-body-title"_s), u"Time zone"_s) << "the flow stopped";
    EXPECT_EQ(writes(), "");
    EXPECT_EQ(text(u"oncall-header-title"_s), u"On call at South Works"_s);
}

// A board with malformed elements: each bad one drops alone, the rest
// shows, an unknown verdict code is told as such, and a schedule without
// a name in the wire still gets a card with its id.
TEST_F(OnCallSectionUi, ScenarioMalformedElementsFailAlone)
{
    boardJson = kOnCallBoardJson;
    ASSERT_TRUE(showSection());
    EXPECT_EQ(text(u"oncall-coverage-tally"_s), u"2 blocking \u00b7 1 warning"_s);
    // The raw code stays in the title, so a verdict the app has no wording for can still be told
    // from others.
    EXPECT_EQ(text(u"oncall-verdict-2"_s, "title"), u"Coverage warning: fortnight_gap"_s);
    EXPECT_EQ(text(u"oncall-verdict-1"_s, "title"), u"Someone never finished setting up"_s);
    EXPECT_EQ(text(u"oncall-now-row-0"_s, "title"), u"Ana Ortiz"_s);
    EXPECT_EQ(item(u"oncall-now-row-1"_s), nullptr) << "the on-call entry without an id is dropped";
    ASSERT_NE(scheduleCard(u"sch-day"_s), nullptr);
    EXPECT_EQ(rowIn(u"sch-day"_s, u"oncall-schedule-row-1"_s)->property("title").toString(), u"u-ben"_s);
    EXPECT_EQ(rowIn(u"sch-day"_s, u"oncall-schedule-row-3"_s)->property("title").toString(),
              u"1 temporary block in force"_s);
}

} // namespace section_ui
