// The arrival fade of overview slot tiles: which load states show the tile,
// the 200 ms linear fade on the first data and none with animations off, a
// reload that keeps the tile, a failed first load, and tiles that keep their
// fade through a re-sort of their group cards.
#include "features/overview/ui/arrivalfademodel.h"

#include "core/kernel/future.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"
#include "settle/settle.h"
#include "ui/motion/flipresort.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <deque>
#include <map>
#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// These two must equal the slug and dashboardUid written in the QML documents below. They are part
// of the provider key, so with another value a tile would ask for a panel that HeldPanels does not
// override.
const QString fadeSlug = u"north"_s;
const QString fadeUid = u"plant-overview"_s;

// Panel loads that end only when the test says, with frames or a failure.
struct HeldPanels {
    // One promise for each load that has started and not yet been ended, by panel id. answer() and
    // fail() end all the loads held for a panel at once.
    std::map<int, std::deque<Promise<void>>> held;
    std::map<int, int> runs;
    std::unique_ptr<ProviderContainer> container;

    explicit HeldPanels(const QList<int> &ids)
    {
        std::vector<Override> overrides;
        for (const int id : ids) {
            // The override captures this, so a HeldPanels must stay at its address for as long as
            // its container can start loads.
            overrides.push_back(overrideWith(panelDataProvider(PanelKey{fadeUid, id, fadeSlug}),
                                             [this, id](Ref) -> QCoro::Task<PanelData> {
                                                 // Counted before the wait, so a test can see that a
                                                 // load has begun while it is still held.
                                                 ++runs[id];
                                                 held[id].emplace_back();
                                                 // The future is a local in the coroutine's frame, so
                                                 // the wait does not depend on the promise keeping
                                                 // its place in the queue, which answer() and fail()
                                                 // move away.
                                                 Future<void> gate = held[id].back().future();
                                                 // A promise ended by fail() makes this throw, so the
                                                 // load ends in that error and returns no data.
                                                 co_await gate;
                                                 co_return PanelData{};
                                             }));
        }
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }

    void answer(int id)
    {
        // The queue is swapped for an empty one before any promise is set. A load that starts in
        // response lands in the new queue and stays held, and a panel with nothing held is simply
        // left alone.
        for (Promise<void> &promise : std::exchange(held[id], {}))
            promise.setValue();
    }
    void fail(int id)
    {
        for (Promise<void> &promise : std::exchange(held[id], {}))
            promise.setError(std::make_exception_ptr(std::runtime_error("query failed")));
    }
    void invalidate(int id) { container->invalidate(panelDataProvider(PanelKey{fadeUid, id, fadeSlug})); }
};

constexpr auto fadeTestDocument = R"qml(
import QtQuick
import Korvo.Overview

ArrivalFade {
    slug: "north"
    dashboardUid: "plant-overview"
    panelId: 4
    Rectangle { anchors.fill: parent; color: "#2a7f62" }
}
)qml";

// Member order matters: the clock is built first and destroyed last, and the panels with their
// container outlive the QML fixture whose engine uses them.
struct FadeWindow {
    korvo::testing::SteppedAnimationDriver clock;
    HeldPanels panels;
    korvo::testing::QmlFixture qml;

    FadeWindow(const QList<int> &ids, bool reduceMotion)
        : panels(ids)
        , qml({.reduceMotion = reduceMotion})
    {
        qml.settler = [] { korvo::testing::settleUntilQuiet(); };
        // Attached before a test shows any document, so the tiles find the container when they are
        // created.
        korvo::attachContainer(&qml.engine, panels.container.get());
    }
    ~FadeWindow()
    {
        // The items go first and the container is detached, so nothing on screen reacts to the
        // failures that follow. The settling between fail() and dispose() lets the resumed loads
        // finish while their container still exists.
        qml.clear();
        korvo::attachContainer(&qml.engine, nullptr);
        // Loads still held end here, before the container goes.
        for (auto &[id, promises] : panels.held)
            panels.fail(id);
        korvo::testing::settleUntilQuiet();
        panels.container->dispose();
        korvo::testing::settleUntilQuiet();
    }

    [[nodiscard]] static double opacityIn(QQuickItem *root)
    {
        QQuickItem *body = korvo::testing::QmlFixture::itemIn(root, u"arrival-fade-body"_s);
        // -1 stands for a body that was not found, so a check for opacity 0 cannot pass on a
        // missing item.
        return body ? body->opacity() : -1;
    }
    [[nodiscard]] static bool shownIn(QQuickItem *root)
    {
        // A null root or a missing model gives false, so this can be polled while the items are
        // still being built.
        const auto *model = root ? root->findChild<ArrivalFadeModel *>() : nullptr;
        return model && model->shown();
    }
};

} // namespace

TEST(ArrivalFadeTest, ShowsOnceTheFirstLoadHasEnded)
{
    using State = AsyncValue<PanelData>;
    const auto failure = std::make_exception_ptr(std::runtime_error("query failed"));
    const State data = State::data(PanelData{});
    const std::pair<const char *, State> cases[] = {
        {"first load", State::loading()},
        {"data", data},
        {"refreshing with data", data.asLoading(false)},
        {"reloading with data", data.asLoading(true)},
        {"failed after data", State::errorAfter(data, failure)},
        {"first load failed", State::error(failure)},
        {"retrying after a failed first load", State::error(failure).asLoading(false)},
    };
    for (const auto &[name, state] : cases)
        EXPECT_EQ(arrivalFadeShows(state), std::string_view(name) != "first load") << name;
}

TEST(ArrivalFadeTest, FadesInLinearlyOver200MsWhenTheFirstDataArrivesAndStaysThroughAReload)
{
    FadeWindow w({4}, false);
    QQuickItem *root = w.qml.showSource(fadeTestDocument, QSize(200, 100));
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return w.panels.runs[4] == 1; }));
    // The load is still held, so the tile must be transparent however often the clock ticks.
    w.clock.advance(0);
    EXPECT_EQ(FadeWindow::opacityIn(root), 0);
    EXPECT_EQ(root->property("key").toString(), u"arrival-4"_s);

    w.panels.answer(4);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return FadeWindow::shownIn(root); }));
    // A step of zero lets the new fade begin at the current time without using any of it. The next
    // 100 ms are then half of 200 ms, hence 0.5.
    w.clock.advance(0);
    w.clock.advance(100);
    EXPECT_NEAR(FadeWindow::opacityIn(root), 0.5, 1e-6);
    w.clock.advance(100);
    EXPECT_EQ(FadeWindow::opacityIn(root), 1);

    // The second run is held as well, so the checks below see a tile that has data and is
    // reloading.
    w.panels.invalidate(4);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return w.panels.runs[4] == 2; }));
    w.clock.advance(200);
    EXPECT_TRUE(FadeWindow::shownIn(root));
    EXPECT_EQ(FadeWindow::opacityIn(root), 1) << "a reload keeps the tile";
    // Offline past the next slide: the reload fails, the kept frames stay.
    w.panels.fail(4);
    // shown() is true both before and after this failure, so there is no change to spin on;
    // settling lets the failure arrive before the check.
    w.qml.settle();
    w.clock.advance(200);
    EXPECT_EQ(FadeWindow::opacityIn(root), 1) << "a failed reload keeps the tile";
}

TEST(ArrivalFadeTest, WithAnimationsOffTheTileAppearsAtOnce)
{
    FadeWindow w({4}, true);
    QQuickItem *root = w.qml.showSource(fadeTestDocument, QSize(200, 100));
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return w.panels.runs[4] == 1; }));
    EXPECT_EQ(FadeWindow::opacityIn(root), 0);
    w.panels.answer(4);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return FadeWindow::shownIn(root); }));
    // The clock is never advanced in this test, so full opacity here cannot come from an animation
    // that ran.
    EXPECT_EQ(FadeWindow::opacityIn(root), 1);
}

// A tile whose first load fails shows (its failure and its retry) rather
// than leaving a transparent hole in the group.
TEST(ArrivalFadeTest, AFailedFirstLoadShowsTheTile)
{
    FadeWindow w({4}, false);
    QQuickItem *root = w.qml.showSource(fadeTestDocument, QSize(200, 100));
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return w.panels.runs[4] == 1; }));
    w.panels.fail(4);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return FadeWindow::shownIn(root); }));
    // A failure starts the same fade as data does, so the full 200 ms must pass before the tile is
    // opaque.
    w.clock.advance(0);
    w.clock.advance(200);
    EXPECT_EQ(FadeWindow::opacityIn(root), 1);
}

// Two group cards, each holding a slot tile in its arrival fade. The first
// tile's data is in; the cards swap places; the second tile's data arrives
// while they slide. Each tile keeps its item and its fade: the one already
// shown never dims, the other fades in as it slides.
TEST(ArrivalFadeTest, TilesKeepTheirFadeThroughAReSortOfTheirCards)
{
    constexpr auto cards = R"qml(
import QtQuick
import Korvo.Motion
import Korvo.Overview

FlipResort {
    delegate: Rectangle {
        id: card
        required property var entry
        implicitHeight: 60
        color: "#18232c"
        ArrivalFade {
            x: 8; y: 8; width: 120; height: 44
            slug: "north"
            dashboardUid: "plant-overview"
            panelId: card.entry.panel
            Rectangle { anchors.fill: parent; color: card.entry.panel === 1 ? "#2a7f62" : "#2f5fa8" }
        }
    }
}
)qml";
    FadeWindow w({1, 2}, false);
    auto *flip = qobject_cast<FlipResort *>(w.qml.showSource(cards, QSize(300, 140)));
    ASSERT_NE(flip, nullptr);
    const auto groups = [](const QList<int> &panels) {
        QVariantList entries;
        // The key follows the panel and not the position: panel 1 is "group-0" wherever it stands.
        // Passing {2, 1} later therefore gives the same two keys in a new order, which is a move
        // and not a replacement.
        for (const int panel : panels)
            entries.append(QVariantMap{{u"key"_s, u"group-%1"_s.arg(panel - 1)}, {u"panel"_s, panel}});
        return entries;
    };
    flip->setEntries(groups({1, 2}));
    flip->ensurePolished();
    // Both pointers are kept for the whole test and compared with cellFor() at the end, which
    // shows that the cards were moved and not rebuilt.
    QQuickItem *first = flip->cellFor(u"group-0"_s);
    QQuickItem *second = flip->cellFor(u"group-1"_s);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return w.panels.runs[1] == 1 && w.panels.runs[2] == 1; }));
    w.panels.answer(1);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return FadeWindow::shownIn(first); }));
    w.clock.advance(0);
    w.clock.advance(200);
    ASSERT_EQ(FadeWindow::opacityIn(first), 1);

    flip->setEntries(groups({2, 1}));
    flip->ensurePolished();
    w.clock.advance(0);
    ASSERT_TRUE(flip->sliding());
    w.clock.advance(100);
    // The data arrives 100 ms into the slide. After the next 100 ms the slide has run for 200 ms
    // and is still going, while the second fade is at 100 of 200 ms, or 0.5.
    w.panels.answer(2);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return FadeWindow::shownIn(second); }));
    w.clock.advance(0);
    w.clock.advance(100);
    EXPECT_TRUE(flip->sliding());
    EXPECT_EQ(FadeWindow::opacityIn(first), 1);
    EXPECT_NEAR(FadeWindow::opacityIn(second), 0.5, 1e-6);
    w.qml.picture(u"overview_motion"_s, u"cards-sliding-tile-arriving"_s);
    // This brings the slide to 400 ms, past its end, and the second fade to 300 ms, where it rests
    // at 1.
    w.clock.advance(200);
    EXPECT_FALSE(flip->sliding());
    EXPECT_EQ(flip->cellFor(u"group-0"_s), first);
    EXPECT_EQ(flip->cellFor(u"group-1"_s), second);
    // Each card is 60 high, so the one now second starts at 60 and the other at 0.
    EXPECT_EQ(first->y(), 60);
    EXPECT_EQ(second->y(), 0);
    EXPECT_EQ(FadeWindow::opacityIn(first), 1);
    EXPECT_EQ(FadeWindow::opacityIn(second), 1);
    EXPECT_EQ(w.panels.runs[1], 1) << "the tile was not made again";
}
