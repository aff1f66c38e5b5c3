// The faces of the commands card and the history sheet against a fake
// backend: the card's rows and its set-up row; the sheet's first load, its
// failure, no runs and the runs. Each face is written as a picture
// (KORVO_TEST_TMP/site_ops-faces/) with the pointer off every control, so
// that a change of the screens' plumbing can be compared pixel for pixel
// (tools/pictures/samepixels.sh).
#include "siteopsuifixture.h"

#include "core/kernel/future.h"
#include "qml/qmlfixture.h"
#include "ui/viewmodel/containerscope.h"

#include <QQuickItem>
#include <QTest>

using namespace korvo;
using namespace korvo::test;

namespace {

// Both tests of the history sheet and the card's test share one pattern: script an answer by path,
// wait until a named item shows, check that the rival face is gone, then take the picture. A
// picture taken before that wait could catch the face before it.
class SiteOpsFaces : public SiteOpsUiFixture {
protected:
    void SetUp() override
    {
        // Must come before makeContainer(): overrides() reads this flag while the container is
        // built, so setting it later would leave the scripted modals in place and no real sheet
        // would open.
        realModals = true;
        server.on("GET", u"/clients/nb/commands"_s, always(200, kThreeCommands));
        server.on("GET", u"/clients/nb/commands/runs"_s, always(200, R"({"runs": [
            {"id": "r1", "command_id": "p2", "status": "partial", "started_at": "2024-06-12T09:00:00Z",
             "requested_by": {"name": "Ann Lee"}}]})"));
        // The site "nf" lists a command but its factors are not ready. The card is then expected
        // to show the set-up row and no row for "a".
        server.on("GET", u"/clients/nf/commands"_s, always(200, R"({"commands": [{"id": "a", "label": "A"}],
            "factors": {"ready": false}})"));
        makeContainer();
        attachContainer(&qml.engine, container.get());
        qml.settler = [this] {
            settle();
            qml.drawn(1);
            settle();
        };
    }
    void TearDown() override
    {
        // The items go while the container is still attached, then what they left pending runs,
        // and only then does the engine let go of the container. The base class disposes the
        // container later, after qml itself is destroyed.
        qml.clear();
        settle();
        attachContainer(&qml.engine, nullptr);
    }

    void showCardOf(const QString &slug)
    {
        // The slug is also part of the page's URL, so the two pages shown in one test,
        // faces-nb.qml and faces-nf.qml, do not share one.
        QQuickItem *page = qml.showSource(uR"(import QtQuick
import Korvo.SiteOps
Item {
    CommandsCard { objectName: "card"; x: 16; y: 16; width: 640; slug: "%1"; formFactor: 1 }
})"_s.arg(slug).toUtf8(),
                                          QSize(700, 700), {}, QUrl(u"qrc:/test/faces-%1.qml"_s.arg(slug)));
        ASSERT_TRUE(page);
    }
    // Opens the history of the first command ("Start P2") at "nb".
    Future<> openHistory()
    {
        QQuickItem *page = qml.showSource("import QtQuick\nItem {}\n", QSize(700, 700), {},
                                          QUrl(u"qrc:/test/faces-page.qml"_s));
        EXPECT_TRUE(page);
        // The first entry of kThreeCommands has the id "p2", which is why the tests script
        // /commands/p2/history. That answer must be set before this call; an unscripted path gets
        // the fixture's 404.
        const SiteCommand command = SiteCommandList::fromJson(jsonOf(kThreeCommands)).commands[0];
        return Future<>::fromTask(showCommandHistorySheet(page, command, u"nb"_s));
    }
    bool shows(const QString &name)
    {
        return korvo::testing::waitUntil([&] { return qml.visibleItem(name) != nullptr; }, name);
    }
    // With the pointer off every control, so no hover shows.
    void picture(const QString &name)
    {
        // Two pixels in from the bottom left corner: (2, 698) in the 700 by 700 window. The card
        // starts at x 16, so the pointer is beside it.
        QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
        qml.settle();
        qml.picture(u"site_ops-faces"_s, name, ds::AppearanceMode::light);
    }
    void closeHistory(Future<> &closed)
    {
        qml.click(u"command-history-close"_s);
        ASSERT_TRUE(korvo::testing::waitUntil([&] { return closed.isSettled(); }, u"history closed"_s));
    }

    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST_F(SiteOpsFaces, TheCardsRowsAndItsSetUpRow)
{
    showCardOf(u"nb"_s);
    ASSERT_TRUE(shows(u"commands-run-p2"_s));
    EXPECT_EQ(qml.visibleItem(u"commands-setup-row"_s), nullptr);
    picture(u"card-rows"_s);

    showCardOf(u"nf"_s);
    ASSERT_TRUE(shows(u"commands-setup-row"_s));
    EXPECT_EQ(qml.visibleItem(u"commands-row-a"_s), nullptr);
    picture(u"card-setup"_s);
}

TEST_F(SiteOpsFaces, TheHistoryLoadsThenFails)
{
    server.on("GET", u"/clients/nb/commands/p2/history"_s, always(500, R"({"detail": "boom"})"));
    // Keeps the history request in flight, so the loading face stays up until its picture is
    // taken.
    server.setHoldAnswers(true);
    Future<> closed = openHistory();
    ASSERT_TRUE(shows(u"command-history-loading"_s));
    picture(u"history-loading"_s);

    // Holding ends before the release, so that a request sent from here on is answered at once and
    // not held again.
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(shows(u"command-history-error"_s));
    EXPECT_EQ(qml.visibleItem(u"command-history-loading"_s), nullptr);
    picture(u"history-failed"_s);
    closeHistory(closed);
}

TEST_F(SiteOpsFaces, TheHistoryWithoutRunsAndWithThem)
{
    server.on("GET", u"/clients/nb/commands/p2/history"_s, always(200, R"({"runs": []})"));
    Future<> empty = openHistory();
    ASSERT_TRUE(shows(u"command-history-empty"_s));
    picture(u"history-empty"_s);
    closeHistory(empty);

    // Replaces the empty answer for the same path. The first sheet is closed by now, so the runs
    // can show only if the second opening asks the server again.
    server.on("GET", u"/clients/nb/commands/p2/history"_s, always(200, R"({"runs": [
        {"id": "h1", "status": "failed", "requested_by": {"name": "Ann"},
         "step_results": [{"position": 1, "status": "ok"}, {"position": 2, "status": "failed", "error": "jammed"}]},
        {"id": "h0", "status": "succeeded", "source": "vektal"}]})"));
    Future<> runs = openHistory();
    ASSERT_TRUE(shows(u"command-history-run-h1"_s));
    EXPECT_EQ(qml.visibleItem(u"command-history-empty"_s), nullptr);
    picture(u"history-runs"_s);
    closeHistory(runs);
}
