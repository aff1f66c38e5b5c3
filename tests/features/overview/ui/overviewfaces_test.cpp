// Each face of the command center and of the wall-mount board as a picture,
// read by the items' names only: the skeleton before the site's list and
// before the dashboard answers, the message of a site without an overview
// and of a failed load, and the page or the board.
#include "commandcenterfixture.h"

#include "ui/appearance/wallmountpref.h"

#include <QQuickWindow>
#include <QTest>

using namespace korvo;
using namespace korvo::cctest;
using namespace Qt::StringLiterals;

namespace {

const QString facePictures = u"overview-faces"_s;

class OverviewFaces : public CommandCenterFixture {
protected:
    // The faces shown, in the screen's order.
    [[nodiscard]] QString faces() const
    {
        QStringList shown;
        for (const QString &face : {u"command-center-skeleton"_s, u"overview-message"_s, u"overview-composition"_s,
                                    u"wall-mount-board"_s, u"board-top-strip"_s}) {
            if (qml.visibleItem(face))
                shown << face;
        }
        return shown.join(u',');
    }
    // The dashboard's answer never comes.
    void holdDashboard()
    {
        server.on("GET", u"/grafana/north/api/dashboards/uid/plant-overview"_s,
                  [](const korvo::testing::RecordedRequest &) {
                      korvo::testing::ScriptedResponse never;
                      never.neverAnswer = true;
                      return never;
                  });
    }
    void boardOn()
    {
        if (!container)
            makeContainer();
        container->read(wallMountPrefProvider.notifier()).isEnabled(true);
    }
    // With the pointer off every control, so no hover shows.
    void picture(const QString &name)
    {
        QTest::mouseMove(qml.window.get(), QPoint(2, qml.window->height() - 2));
        qml.settle();
        qml.picture(facePictures, name);
    }
};

TEST_F(OverviewFaces, SkeletonBeforeTheSitesList)
{
    server.setHoldAnswers(true);
    showScreen(1200, {}, 900);
    qml.settle();
    EXPECT_EQ(faces(), u"command-center-skeleton"_s);
    picture(u"page-skeleton-no-list"_s);
    server.setHoldAnswers(false);
    server.releaseHeld();
}

TEST_F(OverviewFaces, SkeletonWhileTheDashboardLoads)
{
    holdDashboard();
    showScreen(1200, {}, 900);
    qml.settle();
    EXPECT_EQ(faces(), u"command-center-skeleton"_s);
    picture(u"page-skeleton-dashboard"_s);
}

TEST_F(OverviewFaces, MessageWithoutAnOverview)
{
    northHasOverview = false;
    showScreen(1200, {}, 900);
    qml.settle();
    // The face follows the screen's status; wait for it, not for quiet.
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return faces() == u"overview-message"_s; }, u"the face"_s)) << faces().toStdString();
    picture(u"page-no-overview"_s);
}

TEST_F(OverviewFaces, MessageOfAFailedLoad)
{
    failOverview = true;
    showScreen(1200, {}, 900);
    qml.settle();
    // The face follows the screen's status; wait for it, not for quiet.
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return faces() == u"overview-message"_s; }, u"the face"_s)) << faces().toStdString();
    picture(u"page-load-failed"_s);
}

TEST_F(OverviewFaces, ThePage)
{
    showScreen(1200, {}, 900);
    qml.settle();
    // The face follows the screen's status; wait for it, not for quiet.
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return faces() == u"overview-composition"_s; }, u"the face"_s)) << faces().toStdString();
    picture(u"page-ready"_s);
}

TEST_F(OverviewFaces, BoardSkeletonWhileTheDashboardLoads)
{
    boardOn();
    holdDashboard();
    showScreen(1920, {}, 1080);
    qml.settle();
    EXPECT_EQ(faces(), u"command-center-skeleton,board-top-strip"_s);
    picture(u"board-skeleton"_s);
}

TEST_F(OverviewFaces, BoardMessageWithoutAnOverview)
{
    boardOn();
    northHasOverview = false;
    showScreen(1920, {}, 1080);
    qml.settle();
    // The face follows the screen's status; wait for it, not for quiet.
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return faces() == u"overview-message,board-top-strip"_s; }, u"the face"_s)) << faces().toStdString();
    picture(u"board-no-overview"_s);
}

TEST_F(OverviewFaces, BoardMessageOfAFailedLoad)
{
    boardOn();
    failOverview = true;
    showScreen(1920, {}, 1080);
    qml.settle();
    // The face follows the screen's status; wait for it, not for quiet.
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return faces() == u"overview-message,board-top-strip"_s; }, u"the face"_s)) << faces().toStdString();
    picture(u"board-load-failed"_s);
}

TEST_F(OverviewFaces, TheBoard)
{
    boardOn();
    showScreen(1920, {}, 1080);
    qml.settle();
    // The face follows the screen's status; wait for it, not for quiet.
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return faces() == u"wall-mount-board,board-top-strip"_s; }, u"the face"_s)) << faces().toStdString();
    picture(u"board-ready"_s);
}

TEST_F(OverviewFaces, TheBoardWithAnEruption)
{
    boardOn();
    // Network pressure below its 3 bar critical step.
    valueOverrides.insert(u"distribution.pressure"_s, 2.4);
    showScreen(1920, {}, 1080);
    qml.settle();
    // The face follows the screen's status; wait for it, not for quiet.
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return faces() == u"wall-mount-board,board-top-strip"_s; }, u"the face"_s)) << faces().toStdString();
    EXPECT_TRUE(qml.visibleItem(u"board-eruption-card"_s));
    picture(u"board-eruption"_s);
}

} // namespace
