// The on-call board view in a window against a fake backend: the no-right
// card, the header of each section, the unknown card and its "Try again" by
// keys, the busy state of a write, a write refused as stale, the site
// switched with the board open, and pictures of its states.
#include "features/oncall/state/oncallboarddata.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "teamhubfixture.h"
#include "settle/settle.h"

#include <QJsonDocument>
#include <QTest>

using namespace korvo;
using namespace korvo::test;
using korvo::teamui::OnCallBoardViewModel;

namespace {

const QString kBoard = u"/clients/nb/oncall/board"_s;
const QString kRotation = u"/clients/nb/oncall/rotations/rot-w/participants"_s;

// A missing item reads as empty text, so a comparison with the expected words fails instead of
// crashing on a null pointer.
QString boardText(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

class OnCallBoardViewUi : public TeamScreenFixture {
protected:
    QQuickItem *showView(const QString &site = u"nb"_s, int section = 0, int width = 800)
    {
        QQuickItem *view = qml.show(QUrl(u"qrc:/qt/qml/Korvo/OnCall/OnCallBoardView.qml"_s), QSize(width, 600),
                                    {{u"siteId"_s, site}, {u"siteName"_s, u"North Basin Water Works"_s},
                                     {u"section"_s, section}});
        settle();
        return view;
    }
    // Looked up anew at each call, because clearing or showing a view changes the item behind it.
    // Null when nothing is shown or the item has no such model, so tests assert it or wait for it
    // first.
    OnCallBoardViewModel *model() const
    {
        return qml.shown() ? qml.shown()->property("model").value<OnCallBoardViewModel *>() : nullptr;
    }
    // Waits on the model's state and not on an item. A board that says unknown does not satisfy
    // it, since the content's hasBoard() is false then.
    bool settledOnBoard()
    {
        return settledUntil([&] { return model() && model()->state().hasBoard(); }, u"the board shown"_s);
    }
    bool settledOnUnknown()
    {
        return settledUntil([&] { return model() && model()->state().unknown; }, u"the unknown card"_s);
    }
    // A rotation write that sends the order it is given.
    static teamui::OnCallWrite reorder()
    {
        // The lambda captures nothing and takes the client and site by value, so both live in the
        // coroutine's own frame and outlast the wait for the answer. The two flags are passed on
        // as given, which lets a confirmed repeat reach the server with them.
        return [](std::shared_ptr<TolvanOnCallBoardClient> client, QString site, bool confirm,
                  bool handoff) -> QCoro::Task<> {
            const QStringList order{u"u-ben"_s, u"u-dev"_s};
            (void)co_await client->setRotationParticipants(site, u"rot-w"_s, order, std::nullopt, confirm, handoff,
                                                           u"fp-1"_s);
        };
    }
};

} // namespace

TEST_F(OnCallBoardViewUi, WithoutTheReadRightOnlyTheManagersCard)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::operatorRole));
    showView();
    ASSERT_NE(model(), nullptr);
    EXPECT_TRUE(model()->state().noRight);
    EXPECT_EQ(model()->state().cardTitle, u"On call is for managers"_s);
    EXPECT_TRUE(model()->state().cardSubtitle.contains(u"Ask a manager at North Basin Water Works"_s));
    EXPECT_NE(qml.visibleItem(u"oncall-no-right"_s), nullptr);
    EXPECT_EQ(qml.visibleItem(u"oncall-header"_s), nullptr);
    // Hiding the board is not enough: without the right, the view must not even ask the server for
    // it.
    EXPECT_EQ(requestsTo(kBoard), 0);
}

TEST_F(OnCallBoardViewUi, HeaderOfEachSection)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    showView();
    ASSERT_TRUE(settledOnBoard());
    EXPECT_EQ(boardText(qml.visibleItem(u"oncall-header-title"_s)), u"On call at North Basin Water Works"_s);
    EXPECT_TRUE(boardText(qml.visibleItem(u"oncall-read-stamp"_s)).endsWith(u" · next 14 days"_s));
    EXPECT_NE(qml.visibleItem(u"oncall-read-dot"_s), nullptr);
    // Changes the section on the open view, so the header has to follow the property without being
    // built again.
    qml.shown()->setProperty("section", 1);
    settle();
    EXPECT_EQ(boardText(qml.visibleItem(u"oncall-header-title"_s)), u"Escalation at North Basin Water Works"_s);
    // The check for "Read " also proves that the stamp is there; the check below would pass on the
    // empty text of a missing item.
    EXPECT_TRUE(boardText(qml.visibleItem(u"oncall-read-stamp"_s)).startsWith(u"Read "_s));
    EXPECT_FALSE(boardText(qml.visibleItem(u"oncall-read-stamp"_s)).contains(u"next"_s));
}

TEST_F(OnCallBoardViewUi, UnknownCardTryAgainByKeys)
{
    // The handler reads this flag at each request, so flipping it later changes the next answer
    // without registering the route again.
    bool failing = true;
    server.on("GET", kBoard, [&](const korvo::testing::RecordedRequest &) {
        return failing ? korvo::testing::answer(503, "{}") : korvo::testing::answer(200, kHubBoardJson);
    });
    makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    showView();
    ASSERT_TRUE(settledOnUnknown());
    EXPECT_EQ(model()->state().cardTitle, u"We could not read the alerting system"_s);
    QQuickItem *retry = qml.visibleItem(u"oncall-try-again"_s);
    ASSERT_NE(retry, nullptr);
    failing = false;
    // Counted after the failed load has settled, so the difference at the end is the one read
    // caused by the key press.
    const int reads = requestsTo(kBoard);
    // Focus is given as if by Tab, and the space key then goes to whatever has focus in the
    // window. No pointer is involved.
    retry->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(retry->hasActiveFocus());
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    ASSERT_TRUE(settledOnBoard());
    EXPECT_EQ(requestsTo(kBoard), reads + 1);
}

TEST_F(OnCallBoardViewUi, BusyWhileAWriteRunsAndASecondStartIsIgnored)
{
    server.on("PUT", kRotation, [](const korvo::testing::RecordedRequest &) {
        korvo::testing::ScriptedResponse r = korvo::testing::answer(200, "{}");
        // Keeps the first write waiting long enough for the second start to fall inside it.
        r.delayMs = 200;
        return r;
    });
    makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    showView();
    ASSERT_TRUE(settledOnBoard());
    auto first = Future<void>::fromTask(model()->run(u"Save"_s, reorder(), u"Saved"_s));
    // Checked straight after the start, with no event loop in between: run must set busy before it
    // first waits, or a quick second press could slip through.
    EXPECT_TRUE(model()->busy());
    auto second = Future<void>::fromTask(model()->run(u"Save"_s, reorder(), u"Saved"_s));
    // The ignored start ends at once instead of queueing behind the first, and the single request
    // counted at the end confirms that it sent nothing.
    EXPECT_TRUE(second.isSettled());
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return first.isSettled(); }, u"first.isSettled()"_s));
    EXPECT_FALSE(model()->busy());
    EXPECT_EQ(requestsTo(kRotation), 1);
}

TEST_F(OnCallBoardViewUi, ScenarioARotationChangedElsewhereReloadsOnceWithoutARetry)
{
    // The answer names a confirmation on purpose. The code plan_stale has to win over it: the
    // board is read again and the write is not repeated, because its order was made from an
    // outdated rotation.
    server.on("PUT", kRotation, korvo::testing::always(409, R"({"detail": {"code": "plan_stale",
        "message": "Someone else changed this rotation.", "confirmWith": "confirm"}})"));
    makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    showView();
    ASSERT_TRUE(settledOnBoard());
    // Taken after the first load, so that exactly one further read can be checked.
    const int reads = requestsTo(kBoard);
    korvo::testing::runTask(model()->run(u"Save"_s, reorder(), u"Saved"_s));
    EXPECT_EQ(requestsTo(kRotation), 1);
    EXPECT_EQ(requestsTo(kBoard), reads + 1);
    EXPECT_FALSE(model()->busy());
}

TEST_F(OnCallBoardViewUi, ScenarioTheSiteSwitchedWithTheBoardOpen)
{
    // Builds the second site's board from the first by swapping the id and the number of days. The
    // 7 days make the two boards distinguishable in the stamp.
    QByteArray south = QByteArray(kHubBoardJson).replace("\"nb\"", "\"sw\"").replace("\"days\": 14", "\"days\": 7");
    server.on("GET", u"/clients/sw/oncall/board"_s, korvo::testing::always(200, south));
    server.on("PUT", u"/clients/sw/oncall/rotations/rot-w/participants"_s, korvo::testing::always(200, "{}"));
    FlClaims claims = claimsAt(u"nb"_s, FlRole::manager);
    // The same role at both sites, so the switch is not stopped by the managers' card.
    claims.roles.append({u"sw"_s, FlRole::manager});
    makeContainer(claims);
    showView();
    ASSERT_TRUE(settledOnBoard());
    qml.shown()->setProperty("siteId", u"sw"_s);
    qml.shown()->setProperty("siteName", u"South Works"_s);
    // The stamp, not the title, is waited for: "next 7 days" can only come from the second site's
    // answer, while the title uses a name set directly on the view.
    ASSERT_TRUE(
        settledUntil([&] { return boardText(qml.visibleItem(u"oncall-read-stamp"_s)).endsWith(u"next 7 days"_s); },
                     u"boardText(qml.visibleItem(oncall-read-stamp)).endsWith(next 7 days)"_s));
    EXPECT_EQ(boardText(qml.visibleItem(u"oncall-header-title"_s)), u"On call at South Works"_s);
    // A write now goes to the shown site only.
    korvo::testing::runTask(model()->run(u"Save"_s, reorder(), u"Saved"_s));
    EXPECT_EQ(requestsTo(u"/clients/sw/oncall/rotations/rot-w/participants"_s), 1);
    EXPECT_EQ(requestsTo(kRotation), 0);
}

TEST_F(OnCallBoardViewUi, PicturesOfTheStatesInThreeAppearances)
{
    // Starts out answering normally; it is flipped later for the unknown face.
    bool failing = false;
    server.on("GET", kBoard, [&](const korvo::testing::RecordedRequest &) {
        return failing ? korvo::testing::answer(503, "{}") : korvo::testing::answer(200, kHubBoardJson);
    });
    makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    const auto shoot = [&](const QString &name) {
        for (auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
            qml.picture(u"team"_s, u"oncall-%1-%2"_s.arg(name).arg(int(mode)), mode);
    };
    // The first read's answer waits at the server while the loading face is shot.
    server.setHoldAnswers(true);
    showView(u"nb"_s, 0, 500);
    ASSERT_EQ(model()->status().phase, ScreenPhase::loading);
    shoot(u"loading"_s);
    // The loading view is removed before the held answer is let go, so the wide view below starts
    // fresh.
    qml.clear();
    server.setHoldAnswers(false);
    server.releaseHeld();
    settle();
    // Drops what the first view's read left in the container, so the next view does its own read.
    container->invalidate(onCallBoardDataProvider(u"nb"_s));
    showView(u"nb"_s, 0, 800);
    ASSERT_TRUE(settledOnBoard());
    shoot(u"header"_s);
    failing = true;
    // Reloads through the provider's notifier while the view stays open. The task is run to its
    // end first, and the wait below then covers the view's change from the board to the card.
    korvo::testing::runTask(container->read(onCallBoardDataProvider(u"nb"_s).notifier()).reload());
    ASSERT_TRUE(settledOnUnknown());
    shoot(u"unknown"_s);
}
