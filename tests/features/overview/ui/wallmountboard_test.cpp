// The command center in board mode, as a wall display shows it: the board
// instead of the page (with the top strip, the clock and the drift), hover,
// press and keys on its cells, the eruption card and "Exit board", and
// scenarios across parts: the appearance turned light, the window narrowed
// to compact, two untitled groups, a critical breach appearing and clearing.
#include "commandcenterfixture.h"

#include "features/overview/ui/boardtopstripmodel.h"
#include "features/overview/ui/wallmountboardmodel.h"
#include "ui/appearance/wallmountpref.h"
#include "ui/motion/flipresort.h"

#include <QQuickWindow>
#include <QTest>

using namespace korvo;
using namespace korvo::cctest;
using namespace Qt::StringLiterals;

namespace {

// Both pictures taken here, board-1920 and board-eruption-1920, go under this one name.
const QString boardPictures = u"overview-board"_s;

// Two untitled groups (panels before the first row, and a row without a
// title), each a value.
constexpr auto untitledOverviewJson = R"({"uid":"south-overview","title":"South works","panels":[
  {"id":51,"type":"stat","title":"Sludge blanket","gridPos":{"x":0,"y":0,"w":6,"h":4},
   "targets":[{"refId":"A","rawSql":"SELECT value FROM latest WHERE tag = 'south.blanket'"}],
   "fieldConfig":{"defaults":{"unit":"suffix:m","thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":3}]}},"overrides":[]}},
  {"id":50,"type":"row","title":"","gridPos":{"x":0,"y":4,"w":24,"h":1}},
  {"id":52,"type":"stat","title":"Thickener torque","gridPos":{"x":0,"y":5,"w":6,"h":4},
   "targets":[{"refId":"A","rawSql":"SELECT value FROM latest WHERE tag = 'south.torque'"}],
   "fieldConfig":{"defaults":{"unit":"percent","thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":80}]}},"overrides":[]}}]})";

// The tests call boardOn, then showScreen, then waitForBoard. The preference is thus on before
// anything is drawn, and board() is read only once a screen exists. Checks come in two kinds:
// board()->state() tells what the board decided, and lookups by object name tell what reached the
// scene.
class WallMountBoard : public CommandCenterFixture {
protected:
    void boardOn()
    {
        // Tests call this before showScreen, when no container may exist yet, and the read below
        // would then go through a null pointer. A container that a test has already made is kept.
        if (!container)
            makeContainer();
        // Despite its name, isEnabled(true) sets the preference. The exit test uses the same call
        // to bring the board back.
        container->read(wallMountPrefProvider.notifier()).isEnabled(true);
    }
    // The model is looked up on each call and never stored, so a test that switches between the
    // page and the board cannot hold on to one that has gone. The result is null before a screen
    // is shown and while no such model is in its tree.
    [[nodiscard]] WallMountBoardModel *board() const
    {
        return qml.shown() ? qml.shown()->findChild<WallMountBoardModel *>() : nullptr;
    }
    bool waitForBoard()
    {
        // The order matters: board() is tested for null before its state is read. At least one
        // cell is required too, so a board that stays empty makes this wait fail instead of
        // letting the test go on.
        return waitUntil([&] { return waitForPage() && board() && board()->state().cellCount > 0; });
    }
    // A new window of data: the batch answers again with the overrides.
    void slide()
    {
        // The clock moves by 120,000 ms, two minutes, before slideIfDue is asked. Overrides have
        // to be inserted or removed before slide() is called, or the batch answers with the old
        // values.
        clock->advance(120'000);
        container->read(timeRangeProvider.notifier()).slideIfDue();
        korvo::testing::settleUntilQuiet();
    }
    void pressKey(QQuickItem *item, Qt::Key key)
    {
        // The key is sent to the window, which passes it to the item with active focus, so the
        // item has to take focus first. The item must not be null; callers assert that or know
        // that it is on screen.
        item->forceActiveFocus();
        QTest::keyClick(qml.window.get(), key);
        qml.settle();
    }
};

// Checks the board against the page it replaces, then its geometry, then that new readings leave
// it standing. The last part relies on the slide changing values but no health level.
TEST_F(WallMountBoard, ShowsTheBoardWithItsStripInsteadOfThePage)
{
    boardOn();
    showScreen(1920, {}, 1080);
    ASSERT_TRUE(waitForBoard());
    qml.settle();
    EXPECT_TRUE(model()->state().board);
    EXPECT_TRUE(qml.visibleItem(u"wall-mount-board"_s));
    EXPECT_TRUE(qml.visibleItem(u"board-top-strip"_s));
    EXPECT_FALSE(qml.visibleItem(u"overview-composition"_s));
    EXPECT_FALSE(qml.visibleItem(u"command-center-title"_s));
    // The dev overview's three groups, each keyed by its composed index; its chart closes the list.
    EXPECT_EQ(board()->state().cellCount, 3);
    EXPECT_TRUE(qml.visibleItem(u"board-cell-0"_s));
    EXPECT_TRUE(qml.visibleItem(u"board-cell-2"_s));
    EXPECT_TRUE(qml.visibleItem(u"board-trend-band"_s));
    QQuickItem *site = qml.visibleItem(u"board-strip-site"_s);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->property("text").toString(), u"North basin"_s);
    EXPECT_TRUE(qml.visibleItem(u"board-strip-lockup"_s));
    QQuickItem *clockText = qml.visibleItem(u"board-clock"_s);
    ASSERT_TRUE(clockText);
    EXPECT_FALSE(clockText->property("text").toString().isEmpty());
    // The first row's cards share its width less the gaps by their natural widths.
    const BoardRowView first = board()->state().rows.value(0);
    ASSERT_EQ(first.entries.size(), 2);
    QQuickItem *a = qml.visibleItem(first.entries[0].key);
    QQuickItem *b = qml.visibleItem(first.entries[1].key);
    ASSERT_TRUE(a && b);
    // Two cards have one gap of 12 between them, so 1920 - 48 - 12 leaves 1860 to share. The
    // tolerance allows for widths that are not whole pixels.
    EXPECT_NEAR(a->width() + b->width(), 1920 - 48 - 12, 0.01);
    // The cast makes the quotient a floating-point one whatever type flex has; a whole-number
    // division would lose the ratio.
    EXPECT_NEAR(a->width() / b->width(), double(first.entries[0].flex) / first.entries[1].flex, 1e-6);
    // Cards of one row share its height.
    for (const BoardRowView &row : board()->state().rows) {
        // Starts empty for each row, so the first cell has nothing to match and each later one is
        // compared with the cell before it. Different rows may have different heights.
        std::optional<double> height;
        for (const BoardEntry &entry : row.entries) {
            QQuickItem *cell = qml.visibleItem(entry.key);
            ASSERT_TRUE(cell);
            if (height) {
                EXPECT_DOUBLE_EQ(cell->height(), *height) << entry.key.toStdString();
            }
            height = cell->height();
        }
    }
    qml.picture(boardPictures, u"board-1920"_s);

    // New readings of the same health: the board keeps its cells.
    const int revision = board()->rowRevision();
    QQuickItem *cell = qml.visibleItem(u"board-cell-0"_s);
    valueOverrides.insert(u"intake.flow"_s, 420);
    slide();
    ASSERT_TRUE(waitForPage());
    qml.settle();
    EXPECT_EQ(board()->rowRevision(), revision);
    EXPECT_EQ(qml.visibleItem(u"board-cell-0"_s), cell);
}

// Leaves the board twice, by click and by the Space key, with the preference switched back on in
// between. Both ways must end in the same stored value.
TEST_F(WallMountBoard, ExitBoardByClickAndKeysStoresFalse)
{
    boardOn();
    showScreen(1600, {}, 1000);
    ASSERT_TRUE(waitForBoard());
    qml.settle();
    QQuickItem *exit = qml.visibleItem(u"board-exit"_s);
    ASSERT_TRUE(exit);
    // Checked before the pointer moves, so that the true below can only come from the hover.
    EXPECT_EQ(exit->property("hovered").toBool(), false);
    qml.hover(exit);
    EXPECT_TRUE(exit->property("hovered").toBool());
    QQuickItem *tip = qml.itemIn(exit, u"board-exit-tip"_s);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->property("text").toString(), u"Exit wall-mount display"_s);
    // The delay is tested from both sides of its limit: at 499 ms the tip is still hidden, and 1
    // ms more makes 500 and shows it. The time comes from the test's clock, so nothing here waits
    // in real time.
    clock->advance(499);
    qml.settle();
    EXPECT_FALSE(tip->property("shown").toBool());
    clock->advance(1);
    qml.settle();
    EXPECT_TRUE(tip->property("shown").toBool()) << "the tooltip names the action after half a second";

    qml.click(exit);
    qml.settle();
    EXPECT_FALSE(container->read(wallMountPrefProvider));
    // The optional tells a stored false from a missing key. An exit that merely removed the
    // preference would give an empty optional and fail here.
    EXPECT_EQ(container->read(preferencesProvider)->getBool(u"wall_mount_display"_s), std::optional<bool>(false));
    EXPECT_FALSE(model()->state().board);
    // The model's state has already turned by now, but the page may take longer to appear, so this
    // check waits where the one before it does not.
    EXPECT_TRUE(waitUntil([&] { return qml.visibleItem(u"overview-composition"_s) != nullptr; }));
    EXPECT_FALSE(qml.visibleItem(u"board-top-strip"_s));
    EXPECT_TRUE(qml.visibleItem(u"command-center-title"_s));

    // Back on, and out again with the keyboard.
    container->read(wallMountPrefProvider.notifier()).isEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"board-exit"_s) != nullptr; }));
    qml.settle();
    // The button is looked up again instead of using the exit pointer from above, because the
    // strip left the screen in between and that item may no longer exist.
    pressKey(qml.visibleItem(u"board-exit"_s), Qt::Key_Space);
    EXPECT_FALSE(container->read(wallMountPrefProvider));
    EXPECT_FALSE(model()->state().board);
}

// The preference alone does not bring up the board: the appearance must be dark and the window
// wider than compact. Each condition is taken away and given back in turn while the preference
// stays on.
TEST_F(WallMountBoard, LightAppearanceOrCompactWindowShowsThePage)
{
    boardOn();
    showScreen(1400, {}, 900);
    ASSERT_TRUE(waitForBoard());

    appearance = ds::AppearanceMode::light;
    // Assigning the member does not reach the screen by itself. Invalidating the provider makes it
    // resolve the appearance again with the new value.
    container->invalidate(resolvedAppearanceProvider);
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"overview-composition"_s) != nullptr; }));
    EXPECT_FALSE(qml.visibleItem(u"wall-mount-board"_s));
    EXPECT_TRUE(container->read(wallMountPrefProvider)) << "the preference stays on";

    appearance = ds::AppearanceMode::dark;
    container->invalidate(resolvedAppearanceProvider);
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"wall-mount-board"_s) != nullptr; }));

    // Narrowed to a compact window: the page, and the board again when widened.
    qml.window->resize(599, 900);
    // The window and the item shown in it are sized separately, so both get the new width, here
    // and when widening again. At 599 the page shows, at 1400 the board.
    qml.shown()->setWidth(599);
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"overview-composition"_s) != nullptr; }));
    EXPECT_FALSE(model()->state().board);
    EXPECT_FALSE(qml.visibleItem(u"board-top-strip"_s));
    qml.window->resize(1400, 900);
    qml.shown()->setWidth(1400);
    ASSERT_TRUE(waitUntil([&] { return qml.visibleItem(u"wall-mount-board"_s) != nullptr; }));
}

// With both titles empty, anything keyed by title would fold the two groups into one. Their
// composed indexes, 0 and 1, keep them apart.
TEST_F(WallMountBoard, TwoUntitledGroupsKeepTwoCells)
{
    // The answer is registered before the screen is shown, so that the first load already finds
    // it. It wraps the JSON above in an object under "dashboard".
    server.on("GET", u"/grafana/south/api/dashboards/uid/south-overview"_s, [](const korvo::testing::RecordedRequest &) {
        return korvo::testing::answer(200, QByteArray("{\"dashboard\":") + untitledOverviewJson + "}");
    });
    // The second field is the path segment of the answer registered above, which ties this site to
    // that dashboard.
    site = Site{u"South works"_s, u"south"_s};
    boardOn();
    showScreen(1400, {}, 900);
    ASSERT_TRUE(waitForBoard());
    qml.settle();
    ASSERT_EQ(board()->state().cellCount, 2);
    const BoardRowView row = board()->state().rows.value(0);
    ASSERT_EQ(row.entries.size(), 2) << "both fit one row";
    // The number in an identity is the group's index in the composed list, not its place in the
    // row. The two happen to agree here and part once a group erupts.
    EXPECT_EQ(row.identities, (QStringList{u"card:0"_s, u"card:1"_s}));
    EXPECT_TRUE(qml.visibleItem(u"board-cell-0"_s));
    EXPECT_TRUE(qml.visibleItem(u"board-cell-1"_s));

    // The torque goes critical: the second untitled group erupts, the first keeps its card.
    valueOverrides.insert(u"south.torque"_s, 91);
    // The torque panel turns red at 80, so the 91 just inserted puts it in alarm, while the sludge
    // blanket keeps its reading.
    slide();
    ASSERT_TRUE(waitUntil([&] { return board()->state().hasEruption; }));
    qml.settle();
    // The second group moves to the front but keeps its index 1. Only the prefix changes, from
    // card to erupt, so the row sees a different item in that place.
    EXPECT_EQ(board()->state().rows.value(0).identities, (QStringList{u"erupt:1"_s, u"card:0"_s}));
    EXPECT_TRUE(qml.visibleItem(u"board-eruption-card"_s));
    EXPECT_EQ(board()->state().eruptionCard.equipment, u"Thickener torque"_s);
}

TEST_F(WallMountBoard, CriticalBreachAppearsAndClearsWhileTheBoardShows)
{
    // With no alerts, the eruption can come only from the reading against its threshold. That is
    // why the badge further down reads BREACH, where a joined alert would give ALARM.
    alerts = {};
    boardOn();
    showScreen(1920, {}, 1080);
    ASSERT_TRUE(waitForBoard());
    EXPECT_FALSE(board()->state().hasEruption);

    // Network pressure falls below 3 bar: the Distribution group erupts.
    valueOverrides.insert(u"distribution.pressure"_s, 2.1);
    slide();
    ASSERT_TRUE(waitUntil([&] { return board()->state().hasEruption; }));
    qml.settle();
    QQuickItem *card = qml.visibleItem(u"board-eruption-card"_s);
    ASSERT_TRUE(card);
    EXPECT_EQ(board()->state().eruptionCard.equipment, u"Network pressure"_s);
    EXPECT_EQ(board()->state().eruptionCard.badge, u"BREACH"_s);
    EXPECT_FALSE(qml.visibleItem(u"board-trend-band"_s)) << "nothing else competes with the eruption";
    // The card plays its eruption only if the same cell has seen the panel below alarm before.
    // This cell is made when the breach arrives, so it has no earlier level to compare with.
    EXPECT_FALSE(board()->state().eruptionCard.erupt) << "a fresh cell meets its panel already in alarm";

    // Hover and press on the card drill into the overview dashboard.
    qml.hover(card);
    qml.click(card);
    EXPECT_EQ(router.location(), u"/dashboards/d/plant-overview"_s);
    // Going back to the start clears the location, so that the next check can only be met by the
    // Enter key and not by the click before it.
    router.go(u"/"_s);
    qml.settle();
    // The card is found again after the trip to the other route and back, because the earlier
    // pointer may belong to an item that is gone.
    QQuickItem *ring = qml.itemIn(qml.visibleItem(u"board-eruption-card"_s), u"equipment-card-focus"_s, true);
    ASSERT_TRUE(ring);
    pressKey(ring, Qt::Key_Return);
    EXPECT_EQ(router.location(), u"/dashboards/d/plant-overview"_s) << "Enter on the focused card";
    router.go(u"/"_s);
    qml.settle();
    qml.picture(boardPictures, u"board-eruption-1920"_s);

    // Without the override the fixture's own reading answers again, and the next slide clears the
    // breach.
    valueOverrides.remove(u"distribution.pressure"_s);
    slide();
    ASSERT_TRUE(waitUntil([&] { return !board()->state().hasEruption; }));
    qml.settle();
    EXPECT_FALSE(qml.visibleItem(u"board-eruption-card"_s));
    EXPECT_TRUE(qml.visibleItem(u"board-trend-band"_s));
}

TEST_F(WallMountBoard, SlotTileOnTheBoardDrillsByClickAndKeys)
{
    boardOn();
    showScreen(1600, {}, 1000);
    ASSERT_TRUE(waitForBoard());
    qml.settle();
    QQuickItem *cell = qml.visibleItem(u"board-cell-0"_s);
    ASSERT_TRUE(cell);
    QQuickItem *face = qml.itemIn(cell, u"slot-tile-face"_s, true);
    ASSERT_TRUE(face);
    qml.hover(face);
    qml.click(face);
    EXPECT_EQ(router.location(), u"/dashboards/d/plant-overview"_s);
    router.go(u"/"_s);
    qml.settle();
    face = qml.itemIn(qml.visibleItem(u"board-cell-0"_s), u"slot-tile-face"_s, true);
    ASSERT_TRUE(face);
    // The click lands on the face, but the keyboard belongs to its parent, so the key press gives
    // focus to that one. The face was looked up again above because the route had changed.
    pressKey(face->parentItem(), Qt::Key_Return);
    EXPECT_EQ(router.location(), u"/dashboards/d/plant-overview"_s);
}

// The fixture starts with motion reduced, so the test first sees everything at rest, then allows
// motion, then reduces it again. Drift and clock must follow the setting both ways without a new
// screen.
TEST_F(WallMountBoard, DriftAndClockRunOnlyWhileAnimationsAreAllowed)
{
    boardOn();
    showScreen(1400, {}, 900);
    ASSERT_TRUE(waitForBoard());
    QQuickItem *drift = qml.item(u"board-burn-in-drift"_s);
    ASSERT_TRUE(drift);
    // Timers are not items of the scene, so they are searched for as plain objects by name.
    auto *clockTimer = qml.shown()->findChild<QObject *>(u"board-clock-timer"_s);
    auto *driftTimer = qml.shown()->findChild<QObject *>(u"board-drift-timer"_s);
    ASSERT_TRUE(clockTimer && driftTimer);
    EXPECT_FALSE(drift->property("running").toBool()) << "reduce motion: the board rests";
    EXPECT_FALSE(clockTimer->property("running").toBool());
    EXPECT_EQ(drift->property("offset").toPointF(), QPointF(0, 0));

    qml.motion->setReduceMotion(false);
    qml.settle();
    EXPECT_TRUE(drift->property("running").toBool());
    EXPECT_TRUE(clockTimer->property("running").toBool());
    EXPECT_EQ(clockTimer->property("interval").toInt(), 10'000);
    // The position is set by hand so that the test need not wait for the animation. The value is
    // the share of a full turn on a circle of radius 3: 0.25 gives (0, 3) and 0.5 gives (-3, 0).
    drift->setProperty("value", 0.25);
    EXPECT_EQ(drift->property("offset").toPointF(), QPointF(0, 3));
    QQuickItem *layer = qml.item(u"board-drift-layer"_s);
    ASSERT_TRUE(layer);
    // Mapping the layer's origin into the drift item takes transforms into account, so it shows
    // where the layer is really drawn.
    EXPECT_EQ(layer->mapToItem(drift, QPointF(0, 0)), QPointF(0, 3)) << "translated, not laid out again";
    drift->setProperty("value", 0.5);
    EXPECT_EQ(layer->mapToItem(drift, QPointF(0, 0)), QPointF(-3, 0));

    qml.motion->setReduceMotion(true);
    qml.settle();
    EXPECT_FALSE(driftTimer->property("running").toBool());
    // At rest the layer returns to the origin, which is not a point on the circle: a value of 0
    // would leave it at (3, 0).
    EXPECT_EQ(layer->mapToItem(drift, QPointF(0, 0)), QPointF(0, 0));
}

} // namespace

// Network pressure turns amber: Distribution moves to the front. Its cell is
// kept and slides from the second row to the first while the others make
// room; with reduce motion the same change puts the cells in place at once.
class WallMountBoardPromotion : public WallMountBoard {
protected:
    // Both tests run this body, and only the path to the final layout differs between them. A
    // failed ASSERT leaves just this function, which does no harm as long as it stays the last
    // step of the test that calls it.
    void promoteDistribution(bool reduce)
    {
        boardOn();
        showScreen(1920, {}, 1080);
        qml.motion->setReduceMotion(reduce);
        ASSERT_TRUE(waitForBoard());
        qml.settle();
        auto *cells = qobject_cast<FlipResort *>(qml.visibleItem(u"board-cells"_s));
        ASSERT_TRUE(cells);
        ASSERT_EQ(board()->state().rows.value(0).entries.size(), 2);
        // layoutPositionOf gives the place the layout assigns to a cell, while the item's own
        // position is where it is drawn. The two differ during a slide, and the checks below
        // depend on that.
        const QPointF before = cells->layoutPositionOf(u"board-cell-2"_s);
        EXPECT_EQ(before.x(), 0);
        EXPECT_GT(before.y(), 0) << "Distribution opens the second row";
        QQuickItem *distribution = cells->cellFor(u"board-cell-2"_s);
        ASSERT_TRUE(distribution);

        // 3.2 is amber but still above the 3 below which the panel goes critical. The group is
        // promoted without erupting, so its card can be kept.
        valueOverrides.insert(u"distribution.pressure"_s, 3.2);
        slide();
        // value() returns a default entry when the index is out of range, so polling is harmless
        // while the rows are being replaced.
        ASSERT_TRUE(waitUntil([&] { return board()->state().rows.value(0).entries.value(0).key == u"board-cell-2"_s; }));
        EXPECT_EQ(cells->cellFor(u"board-cell-2"_s), distribution) << "the card is kept, not made again";
        // The model's order changes first and the layout follows, hence a second wait.
        ASSERT_TRUE(waitUntil([&] { return cells->layoutPositionOf(u"board-cell-2"_s) == QPointF(0, 0); }));
        if (reduce) {
            EXPECT_FALSE(cells->sliding());
            EXPECT_EQ(distribution->position(), QPointF(0, 0));
        } else {
            // Read before anything settles, because further waiting could let the slide finish and
            // the cell reach the top.
            EXPECT_TRUE(cells->sliding());
            EXPECT_GT(distribution->y(), 0) << "drawn on its way up from the second row";
            ASSERT_TRUE(waitUntil([&] { return !cells->sliding(); }));
            EXPECT_EQ(distribution->position(), QPointF(0, 0));
        }
        qml.settle();
        // Every cell of a row shares its height.
        for (const BoardRowView &row : board()->state().rows) {
            // Taking entries[0] is fine for a row without entries, since this loop then never
            // runs.
            for (const BoardEntry &entry : row.entries)
                EXPECT_DOUBLE_EQ(cells->cellFor(entry.key)->height(), cells->cellFor(row.entries[0].key)->height());
        }
    }
};

TEST_F(WallMountBoardPromotion, APromotionChangeSlidesTheCells) { promoteDistribution(false); }

TEST_F(WallMountBoardPromotion, WithReduceMotionTheCellsJump) { promoteDistribution(true); }

// The board's body text is enlarged 1.3 times; the group titles keep the
// 18 px wall-mount caps label, as does the hero's; the eruption card keeps
// its own sizes and the top strip's freshness reads 1.25 times larger.
TEST_F(WallMountBoard, BodyTextIsScaledAroundTheEruptionCardAndTheTitles)
{
    // Inserted before the screen is shown, so the first load already carries the amber reading and
    // no slide is needed.
    valueOverrides.insert(u"distribution.pressure"_s, 3.2);
    boardOn();
    showScreen(1920, {}, 1080);
    ASSERT_TRUE(waitForBoard());
    qml.settle();
    // A missing item gives -1, which fails the size check instead of crashing. QFont also returns
    // -1 when its size was set in points.
    auto pixelsOf = [](QQuickItem *item) { return item ? item->property("font").value<QFont>().pixelSize() : -1; };
    QQuickItem *distribution = qml.visibleItem(u"board-cell-2"_s);
    ASSERT_TRUE(distribution);
    QQuickItem *chip = qml.itemIn(distribution, u"system-group-chip"_s, true);
    ASSERT_TRUE(chip);
    EXPECT_FALSE(chip->property("text").toString().isEmpty());
    // 11 × 1.3 is 14.3, and the font holds a whole number of pixels, so 14.
    EXPECT_EQ(pixelsOf(chip), 14) << "11 px × 1.3";
    // Were the title scaled with the body, 18 × 1.3 would give about 23.
    EXPECT_EQ(pixelsOf(qml.itemIn(distribution, u"system-group-title"_s, true)), 18);
    QQuickItem *hero = qml.visibleItem(u"board-hero"_s);
    ASSERT_TRUE(hero);
    EXPECT_EQ(pixelsOf(qml.itemIn(hero, u"korvo-hero-label"_s, true)), 18);
    EXPECT_EQ(pixelsOf(qml.visibleItem(u"board-freshness"_s)), 16) << "13 px × 1.25";

    // Network pressure below 3 bar: the eruption card keeps its 40 px title.
    valueOverrides.insert(u"distribution.pressure"_s, 2.1);
    slide();
    ASSERT_TRUE(waitUntil([&] { return board()->state().hasEruption; }));
    qml.settle();
    QQuickItem *card = qml.visibleItem(u"board-eruption-card"_s);
    ASSERT_TRUE(card);
    // Under the board's scale this title would be 52 px, so 40 shows that the card is left out of
    // it.
    EXPECT_EQ(pixelsOf(qml.itemIn(card, u"equipment-card-title"_s, true)), 40);
    // The cards beside it still read the board's scale.
    QQuickItem *other = qml.visibleItem(u"board-cell-0"_s);
    ASSERT_TRUE(other);
    EXPECT_EQ(pixelsOf(qml.itemIn(other, u"system-group-title"_s, true)), 18);
}
