// The command result landing: it opens the run sheet once per run id after
// the next frame and, when the sheet closes, drops the query from "/" only
// while the location still names that run.
#include "siteopsuifixture.h"

#include "core/config/configproviders.h"
#include "features/site_ops/ui/commandresultlandingmodel.h"
#include "qml/qmlfixture.h"
#include "router/fakerouterenvironment.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "ui/viewmodel/containerscope.h"

#include <QSignalSpy>

using namespace korvo;
using namespace korvo::test;
namespace fake = korvo::routing::test;

namespace {

class Landing : public SiteOpsUiFixture {
protected:
    void SetUp() override
    {
        state->snapshot = fake::signedIn();
        view.setRouter(&router);
        script.holdMs = 1000;
        makeContainer();
        item = qml.create(u"import QtQuick\nItem { width: 200; height: 200 }"_s);
        ASSERT_TRUE(item);
    }
    void TearDown() override { landing.reset(); }

    CommandResultLandingModel &open(const QString &runId)
    {
        landing = std::make_unique<CommandResultLandingModel>();
        landing->setSlug(u"nb"_s);
        landing->setRunId(runId);
        landing->setView(item);
        landing->setRouter(&view);
        landing->attachTo(*container);
        return *landing;
    }
    // Lets the window draw a frame and what waits on it run: a sheet that
    // was going to open after the frame has opened by then.
    void passAFrame()
    {
        QSignalSpy frames(item->window(), &QQuickWindow::frameSwapped);
        item->window()->update();
        korvo::testing::waitUntil([&] { return !frames.isEmpty(); }, u"a frame"_s);
        settle();
    }
    void closeSheet()
    {
        clock->advance(script.holdMs);
        settle();
    }

    std::shared_ptr<fake::FakeState> state = std::make_shared<fake::FakeState>();
    routing::AppRouter router{std::make_unique<fake::FakeRouterEnvironment>(state)};
    routing::RouterView view;
    korvo::testing::QmlFixture qml;
    QQuickItem *item = nullptr;
    std::unique_ptr<CommandResultLandingModel> landing;
};

} // namespace

TEST_F(Landing, OpensOnceAfterTheFrameAndTidiesTheLocation)
{
    router.go(u"/?commandRun=r1"_s);
    CommandResultLandingModel &model = open(u"r1"_s);
    // Not during set-up: after the frame.
    EXPECT_TRUE(script.runSheets.isEmpty());
    ASSERT_TRUE(spinUntil([&] { return script.runSheets.size() == 1; }));
    EXPECT_EQ(script.runSheets[0], u"r1 nb - 0"_s);
    EXPECT_EQ(model.lastOpened(), u"r1"_s);

    closeSheet();
    EXPECT_EQ(router.location(), u"/"_s);

    // The same id again, even after the query went, opens nothing.
    model.setRunId(QString());
    model.setRunId(u"r1"_s);
    passAFrame();
    EXPECT_EQ(script.runSheets.size(), 1);

    // A new id opens its sheet; a user who moved on meanwhile stays put.
    router.go(u"/?commandRun=r2"_s);
    model.setRunId(u"r2"_s);
    ASSERT_TRUE(spinUntil([&] { return script.runSheets.size() == 2; }));
    router.go(u"/settings"_s);
    closeSheet();
    EXPECT_EQ(router.location(), u"/settings"_s);
}

TEST_F(Landing, ALocationNamingAnotherRunIsLeftAlone)
{
    router.go(u"/?commandRun=r3"_s);
    open(u"r1"_s);
    ASSERT_TRUE(spinUntil([&] { return script.runSheets.size() == 1; }));
    closeSheet();
    EXPECT_EQ(router.location(), u"/?commandRun=r3"_s);
}

TEST_F(Landing, NoRunIdOpensNothing)
{
    router.go(u"/?commandRun="_s);
    CommandResultLandingModel &model = open(QString());
    passAFrame();
    EXPECT_TRUE(script.runSheets.isEmpty());
    EXPECT_FALSE(model.lastOpened());
}

// The overview's page is still being placed when its landing starts: the
// sheet waits until the landing is in a window (a sheet opens only over one),
// then opens once, after a frame.
TEST_F(Landing, OpensOnlyOnceItsViewIsInAWindow)
{
    router.go(u"/?commandRun=r1"_s);
    std::unique_ptr<QQuickItem> page(new QQuickItem);
    landing = std::make_unique<CommandResultLandingModel>();
    landing->setSlug(u"nb"_s);
    landing->setRunId(u"r1"_s);
    landing->setView(page.get());
    landing->setRouter(&view);
    landing->attachTo(*container);
    passAFrame();
    clock->advance(5000);
    settle();
    EXPECT_TRUE(script.runSheets.isEmpty()) << "no window to open over yet";

    page->setParentItem(item);
    ASSERT_TRUE(spinUntil([&] { return script.runSheets.size() == 1; }));
    EXPECT_EQ(script.runSheetsOverAWindow, QList<bool>{true});
    passAFrame();
    EXPECT_EQ(script.runSheets.size(), 1);
    closeSheet();
    EXPECT_EQ(router.location(), u"/"_s);
    landing.reset();
}

// A run reaches the overview with its site chosen first: the landing of the
// site shown before leaves it alone, and the run opens once the landing is
// the chosen site's.
TEST_F(Landing, OnlyTheChosenSitesLandingOpensTheRun)
{
    container->read(currentClientIdProvider.notifier()).set(u"sb"_s);
    router.go(u"/?commandRun=r1"_s);
    CommandResultLandingModel &model = open(u"r1"_s);
    passAFrame();
    clock->advance(5000);
    settle();
    EXPECT_TRUE(script.runSheets.isEmpty());
    EXPECT_FALSE(model.lastOpened());

    model.setSlug(u"sb"_s);
    ASSERT_TRUE(spinUntil([&] { return script.runSheets.size() == 1; }));
    EXPECT_EQ(script.runSheets[0], u"r1 sb - 0"_s);
    closeSheet();
}
