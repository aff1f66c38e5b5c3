// The threshold breach band and the breach inspector as a person meets them
// on the command center: the promoted card, rows and the warning
// disclosure under hover, press and keys; the inspector opened from a row,
// following the reading while open, "Open panel" and Escape; and
// scenarios across the overview's parts (a rule starts watching a breach,
// the reading comes back and breaches again). Pictures of the band at three
// widths and of the inspector.
#include "commandcenterfixture.h"

#include "core/freshness/freshnessclock.h"
#include "features/overview/ui/breachbandmodel.h"
#include "features/overview/ui/breachinspectormodel.h"
#include "features/overview/ui/dashedoutline.h"
#include "ui/modal/modalhost.h"
#include "ui/motion/flipresort.h"

#include <QPainter>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QTest>

using namespace korvo;
using namespace korvo::cctest;
using namespace Qt::StringLiterals;

namespace {

const QString breachPictures = u"overview-breach-band"_s;

class BreachBandScreen : public CommandCenterFixture {
protected:
    // Turbidity at alarm (panel 5) and five warnings: P1 speed (4), intake
    // level (2), chlorine (6), reservoir (8), network pressure (9).
    void breachEverything()
    {
        valueOverrides = {{u"filtered.turbidity"_s, 0.62}, {u"intake.p1.speed"_s, 93}, {u"intake.level"_s, 90},
                          {u"dosing.chlorine"_s, 1.3},      {u"reservoir.level"_s, 35}, {u"distribution.pressure"_s, 6}};
    }
    [[nodiscard]] BreachBandModel *band() const
    {
        return qml.shown() ? qml.shown()->findChild<BreachBandModel *>() : nullptr;
    }
    [[nodiscard]] QStringList rowKeys() const
    {
        auto *flip = qobject_cast<FlipResort *>(qml.item(u"threshold-breach-rows"_s));
        return flip ? flip->layout().keys() : QStringList();
    }
    [[nodiscard]] QStringList cardKeys() const
    {
        auto *flip = qobject_cast<FlipResort *>(qml.item(u"threshold-breach-cards"_s));
        return flip ? flip->layout().keys() : QStringList();
    }
    bool waitForBand(int unwatched)
    {
        return waitUntil([&] { return band() && band()->unwatched() == unwatched; });
    }
    // New plant values reach the page after the window slides.
    void slide()
    {
        clock->advance(120'000);
        container->read(timeRangeProvider.notifier()).slideIfDue();
        ASSERT_TRUE(waitUntil([&] {
            const std::optional<OverviewSnapshot> s = container->read(overviewSnapshotProvider);
            return s && s->pendingPanels.isEmpty() && s->settled == s->total;
        }));
        qml.settle();
    }
    [[nodiscard]] QQuickItem *rowCell(const QString &key) const
    {
        auto *flip = qobject_cast<FlipResort *>(qml.item(u"threshold-breach-rows"_s));
        return flip ? flip->cellFor(key) : nullptr;
    }
    [[nodiscard]] QQuickItem *inspector() const { return qml.visibleItem(u"breach-inspector"_s); }
    [[nodiscard]] BreachInspectorModel *inspectorModel() const
    {
        QQuickItem *sheet = inspector();
        return sheet ? sheet->findChild<BreachInspectorModel *>() : nullptr;
    }
    bool waitForInspector()
    {
        return waitUntil([&] { return inspectorModel() != nullptr; }, 5000);
    }
    [[nodiscard]] int openRoutes() const
    {
        auto *host = modal::ModalHost::of(qml.window->contentItem());
        return host ? int(host->routes().size()) : 0;
    }
    void pressKey(QQuickItem *item, Qt::Key key)
    {
        item->forceActiveFocus();
        QTest::keyClick(qml.window.get(), key);
        qml.settle();
    }
    [[nodiscard]] QString textOf(const QString &name) const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property("text").toString() : QString();
    }
};

TEST_F(BreachBandScreen, CardRowsAndDisclosureUnderHoverPressAndKeys)
{
    breachEverything();
    showScreen(1400, {}, 1600);
    ASSERT_TRUE(waitForPage());
    ASSERT_TRUE(waitForBand(6));
    qml.settle();
    // No alert at all: the critical breach is the card; three warnings and two folded.
    EXPECT_EQ(cardKeys(), QStringList{u"band-breach-5"_s});
    EXPECT_EQ(rowKeys(), (QStringList{u"band-breach-2"_s, u"band-breach-4"_s, u"band-breach-6"_s}));
    EXPECT_EQ(textOf(u"threshold-breach-disclosure-text"_s), u"SHOW 2 MORE"_s);
    EXPECT_TRUE(qml.visibleItem(u"threshold-breach-explainer-header"_s));
    EXPECT_EQ(band()->spokenTitle(), u"Threshold breaches, 6"_s);

    // Hover and press on a row wash it.
    QQuickItem *row = qml.itemIn(rowCell(u"band-breach-4"_s), u"korvo-breach-row-ink"_s, false);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isVisible());
    qml.hover(rowCell(u"band-breach-4"_s));
    EXPECT_TRUE(row->isVisible());
    const QPointF centre = rowCell(u"band-breach-4"_s)->mapToScene(
        QPointF(rowCell(u"band-breach-4"_s)->width() / 2, 20));
    QTest::mousePress(qml.window.get(), Qt::LeftButton, {}, centre.toPoint());
    qml.settle();
    EXPECT_NEAR(row->property("color").value<QColor>().alphaF(), 0.12, 0.01);
    QTest::mouseRelease(qml.window.get(), Qt::LeftButton, {}, centre.toPoint());
    ASSERT_TRUE(waitForInspector()) << "a tap opens the inspector";
    EXPECT_EQ(inspectorModel()->panelId(), 4);
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openRoutes() == 0 && !inspector(); }, 5000));

    // The disclosure: hover lights it, a click expands, Space folds again.
    qml.hover(qml.visibleItem(u"threshold-breach-disclosure"_s));
    EXPECT_NEAR(qml.visibleItem(u"threshold-breach-disclosure-ink"_s)->opacity(), 0.04, 1e-6);
    qml.click(u"threshold-breach-disclosure"_s);
    EXPECT_TRUE(waitUntil([&] { return rowKeys().size() == 5; }, 3000));
    EXPECT_EQ(textOf(u"threshold-breach-disclosure-text"_s), u"SHOW FEWER"_s);
    QQuickItem *disclosure = qml.visibleItem(u"threshold-breach-disclosure"_s);
    pressKey(disclosure, Qt::Key_Space);
    EXPECT_FALSE(band()->expanded());
    EXPECT_TRUE(waitUntil([&] { return rowKeys().size() == 3; }, 3000)) << "folded at once";
    EXPECT_EQ(band()->unwatched(), 6) << "the explainer counts the folded warnings";

    // Keys on a row and on the card open the inspector.
    pressKey(qml.itemIn(rowCell(u"band-breach-6"_s), u"threshold-breach-row-focus"_s, true), Qt::Key_Return);
    ASSERT_TRUE(waitForInspector());
    EXPECT_EQ(inspectorModel()->panelId(), 6);
    // A tap on the sheet's handle closes it.
    qml.click(qml.visibleItem(u"breach-inspector-drag-strip"_s));
    ASSERT_TRUE(waitUntil([&] { return openRoutes() == 0; }, 5000));
    QQuickItem *card = qml.visibleItem(u"threshold-breach-card"_s);
    ASSERT_TRUE(card);
    qml.hover(card);
    QQuickItem *cardTap = qml.itemIn(card, u"equipment-card-tap"_s);
    ASSERT_TRUE(cardTap);
    EXPECT_TRUE(cardTap->property("containsMouse").toBool()) << "the card takes hover";
    qml.click(card);
    ASSERT_TRUE(waitForInspector());
    EXPECT_EQ(inspectorModel()->panelId(), 5);
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return openRoutes() == 0; }, 5000));
}

TEST_F(BreachBandScreen, PicturesAtEachWidth)
{
    breachEverything();
    for (const int width : {599, 1000, 1400}) {
        showScreen(width, {}, 1700);
        ASSERT_TRUE(waitForPage());
        ASSERT_TRUE(waitForBand(6));
        qml.settle();
        EXPECT_EQ(band()->rowColumns(), width < 600 ? 1 : 2);
        EXPECT_EQ(band()->large(), width >= 1200);
        // The band scrolled to the top of the window for its picture.
        auto *page = qobject_cast<QQuickItem *>(qml.item(u"overview-composition"_s));
        auto *place = qml.item(u"overview-breach-band-place"_s);
        ASSERT_TRUE(page && place);
        EXPECT_GT(place->height(), 100);
        page->setProperty("contentY", place->mapToItem(page->property("contentItem").value<QQuickItem *>(), QPointF())
                                          .y());
        qml.settle();
        qml.picture(breachPictures, u"band-"_s + QString::number(width));
        if (width == 1400)
            qml.picture(breachPictures, u"band-1400-light"_s, ds::AppearanceMode::light);
    }
}

TEST_F(BreachBandScreen, InspectorFollowsTheReadingBackInsideAndOutAgain)
{
    valueOverrides = {{u"filtered.turbidity"_s, 0.62}};
    showScreen(1000, {}, 1200);
    ASSERT_TRUE(waitForPage());
    ASSERT_TRUE(waitForBand(1));
    qml.settle();
    qml.click(qml.visibleItem(u"threshold-breach-card"_s));
    ASSERT_TRUE(waitForInspector());
    BreachInspectorModel *m = inspectorModel();
    EXPECT_EQ(m->equipment(), u"Filtered water turbidity"_s);
    EXPECT_TRUE(m->critical());
    EXPECT_EQ(m->limitArrow(), u"\u25b2 "_s);
    EXPECT_TRUE(m->limitText().startsWith(u"limit 0.5"_s)) << m->limitText().toStdString();
    EXPECT_TRUE(m->sentence().endsWith(u"above the red limit"_s)) << m->sentence().toStdString();
    EXPECT_TRUE(m->backInsideText().isEmpty());
    EXPECT_EQ(m->samplesCaption(), u"LAST 12 SAMPLES"_s);
    EXPECT_EQ(m->figures().size(), 4);
    EXPECT_TRUE(m->openPanelEnabled());
    qml.picture(breachPictures, u"inspector-breach-1000"_s);

    // A press held half a second on the name shows it whole; letting go hides it.
    QQuickItem *name = qml.visibleItem(u"breach-inspector-name"_s);
    ASSERT_TRUE(name);
    const QPoint onName = name->mapToScene(QPointF(name->width() / 4, name->height() / 2)).toPoint();
    QTest::mousePress(qml.window.get(), Qt::LeftButton, {}, onName);
    clock->advance(499);
    qml.settle();
    EXPECT_FALSE(qml.tooltipTexts().contains(m->equipment()));
    clock->advance(1);
    qml.settle();
    EXPECT_TRUE(qml.tooltipTexts().contains(m->equipment())) << qml.tooltipTexts().join(u'|').toStdString();
    QTest::mouseRelease(qml.window.get(), Qt::LeftButton, {}, onName);
    qml.settle();
    EXPECT_TRUE(waitUntil([&] { return !qml.tooltipTexts().contains(m->equipment()); }, 3000));
    EXPECT_EQ(openRoutes(), 1) << "the held press closes nothing";

    // Back inside its limits while the sheet is open: said once, with the time.
    qml.motion->setReduceMotion(false);
    valueOverrides.clear();
    slide();
    ASSERT_TRUE(waitUntil([&] { return !m->inBreach(); }));
    const QString back = m->backInsideText();
    EXPECT_TRUE(back.startsWith(u"Back inside limits \u00b7 "_s)) << back.toStdString();
    EXPECT_FALSE(m->critical());
    EXPECT_TRUE(m->sentence().isEmpty());
    QQuickItem *line = qml.visibleItem(u"breach-inspector-back-inside"_s);
    ASSERT_TRUE(line);
    EXPECT_FALSE(qml.visibleItem(u"breach-inspector-limit-line"_s));
    ASSERT_TRUE(waitUntil([&] { return line->opacity() == 1; }, 3000)) << "faded in";
    EXPECT_TRUE(line->property("played").toBool());
    qml.picture(breachPictures, u"inspector-back-inside-1000"_s);
    // A later rebuild keeps the first time.
    slide();
    EXPECT_EQ(m->backInsideText(), back);

    // The handle drags the sheet between 0.4 and 0.92 of the window's height.
    QQuickItem *strip = qml.visibleItem(u"breach-inspector-drag-strip"_s);
    ASSERT_TRUE(strip);
    const double windowHeight = qml.window->height();
    EXPECT_NEAR(strip->parentItem()->height(), 0.66 * windowHeight, 1);
    // Drags the handle to `y`, in steps, staying inside the window.
    const auto dragTo = [&](int y) {
        const QPoint from = strip->mapToScene(QPointF(strip->width() / 2 - 60, strip->height() / 2)).toPoint();
        QTest::mousePress(qml.window.get(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 20; ++step) {
            QTest::mouseMove(qml.window.get(), QPoint(from.x(), from.y() + (y - from.y()) * step / 20));
            korvo::testing::settleUntilQuiet();
        }
        QTest::mouseRelease(qml.window.get(), Qt::LeftButton, {}, QPoint(from.x(), y));
        qml.settle();
    };
    dragTo(4);
    EXPECT_NEAR(strip->parentItem()->height(), 0.92 * windowHeight, 1);
    dragTo(int(windowHeight) - 4);
    EXPECT_NEAR(strip->parentItem()->height(), 0.4 * windowHeight, 1);
    EXPECT_EQ(openRoutes(), 1) << "dragging down does not close it";

    // It breaches again: the line goes.
    valueOverrides = {{u"filtered.turbidity"_s, 0.62}};
    slide();
    ASSERT_TRUE(waitUntil([&] { return m->inBreach(); }));
    EXPECT_TRUE(m->backInsideText().isEmpty());
    EXPECT_FALSE(qml.visibleItem(u"breach-inspector-back-inside"_s));

    // Keys reach "Open panel": the sheet closes, then the dashboard opens on the panel.
    QQuickItem *open = qml.visibleItem(u"breach-inspector-open-panel"_s);
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->hasActiveFocus()) << "the sheet opens with the keys on it";
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    qml.settle();
    ASSERT_TRUE(waitUntil([&] { return openRoutes() == 0; }, 5000));
    EXPECT_EQ(router.location(), u"/dashboards/d/plant-overview?focusPanel=5"_s);
}

TEST_F(BreachBandScreen, AnAlertRuleStartsWatchingTheBreach)
{
    valueOverrides = {{u"filtered.turbidity"_s, 0.62}, {u"intake.p1.speed"_s, 93}};
    showScreen(1400);
    ASSERT_TRUE(waitForPage());
    ASSERT_TRUE(waitForBand(2));
    qml.motion->setReduceMotion(false);
    qml.settle();
    EXPECT_EQ(cardKeys(), QStringList{u"band-breach-5"_s});

    // A rule fires for the turbidity: the alarm band carries it now, so the
    // card plays out of this band and no other breach is promoted.
    Alert a;
    a.fingerprint = u"turbidity-high"_s;
    a.alertname = u"Turbidity high"_s;
    a.severity = AlertSeverity::critical;
    a.startsAt = clock->nowUtc();
    a.dashboardUid = u"plant-overview"_s;
    a.panelId = 5;
    // The leaving card may play out before a loaded machine polls it: record
    // every card the band hands over instead of looking at one moment.
    const auto seen = std::make_shared<QStringList>();
    const QStringList &cardsSeen = *seen;
    auto *cards = qobject_cast<FlipResort *>(qml.item(u"threshold-breach-cards"_s));
    ASSERT_TRUE(cards);
    QObject::connect(cards, &FlipResort::entriesChanged, cards, [seen, cards] {
        for (const QVariant &entry : cards->entries())
            *seen << FlipResort::keyOf(entry);
    });
    alerts = {a};
    container->invalidate(activeAlertsProvider);
    ASSERT_TRUE(waitForBand(1));
    qml.settle();
    EXPECT_TRUE(cardsSeen.contains(u"band-leaving-breach-5"_s)) << cardsSeen.join(u',').toStdString();
    EXPECT_FALSE(cardsSeen.contains(u"band-breach-4"_s)) << "no other breach is promoted";
    EXPECT_EQ(rowKeys(), QStringList{u"band-breach-4"_s});
    ASSERT_TRUE(waitUntil([&] { return cardKeys().isEmpty(); }, 3000)) << "played out";
    EXPECT_EQ(band()->view().cards.size(), 0);

    // The speed comes back too: the band plays the row out, then takes no space.
    // The row too may play out before a loaded machine looks: record the
    // band as it reaches no breach.
    valueOverrides = {{u"filtered.turbidity"_s, 0.62}};
    const auto emptyAtNone = std::make_shared<std::optional<bool>>();
    BreachBandModel *model = band();
    QObject::connect(model, &BreachBandModel::changed, model, [emptyAtNone, model] {
        if (!*emptyAtNone && model->unwatched() == 0)
            *emptyAtNone = model->empty();
    });
    slide();
    ASSERT_TRUE(waitForBand(0));
    ASSERT_TRUE(emptyAtNone->has_value());
    EXPECT_FALSE(**emptyAtNone) << "while the row plays out";
    ASSERT_TRUE(waitUntil([&] { return band()->empty(); }, 3000));
    qml.settle();
    EXPECT_EQ(qml.item(u"overview-breach-band-place"_s)->height(), 0);
}

TEST(DashedOutline, Geometry)
{
    // Nothing for a zero or negative size.
    EXPECT_TRUE(dashedOutline(QSizeF(0, 40), 1, 16).isEmpty());
    EXPECT_TRUE(dashedOutline(QSizeF(40, -1), 1, 16).isEmpty());

    // A square contour of 100 px (no radius): dashes of 4 every 7, the last cut.
    QPainterPath square;
    square.addRect(0, 0, 25, 25);
    const QList<QPolygonF> dashes = dashContours(square);
    ASSERT_EQ(dashes.size(), 15); // starts 0, 7, … 98
    EXPECT_DOUBLE_EQ(polylineLength(dashes.first()), 4);
    EXPECT_EQ(dashes.first().first(), QPointF(0, 0));
    EXPECT_EQ(dashes.at(1).first(), QPointF(7, 0));
    EXPECT_NEAR(polylineLength(dashes.last()), 2, 1e-9) << "cut at the contour's end";
    // A dash turning a corner follows it.
    EXPECT_EQ(dashes.at(3).size(), 3);

    // A contour shorter than a dash: one dash, its whole length.
    QPainterPath tiny;
    tiny.addRect(0, 0, 1, 0.5);
    const QList<QPolygonF> one = dashContours(tiny);
    ASSERT_EQ(one.size(), 1);
    EXPECT_NEAR(polylineLength(one.first()), 3, 1e-9);

    // Each contour starts its own dashes.
    QPainterPath two;
    two.addRect(0, 0, 25, 25);
    two.addRect(50, 0, 1, 1);
    EXPECT_EQ(dashContours(two).size(), 16);

    // The outline is inset by half the stroke and rounded.
    const QPainterPath outline = dashedOutlinePath(QSizeF(200, 100), 2, 16);
    EXPECT_EQ(outline.boundingRect(), QRectF(1, 1, 198, 98));
    const QList<QPolygonF> round = dashedOutline(QSizeF(200, 100), 2, 16);
    double drawn = 0;
    for (const QPolygonF &d : round)
        drawn += polylineLength(d);
    const double perimeter = 2 * (198 + 98) - 4 * 32 + 2 * M_PI * 16;
    EXPECT_NEAR(drawn / perimeter, 4.0 / 7.0, 0.02);
}

} // namespace

namespace {

// The inspector's model on its own container: the snapshot and the target
// are values the test changes while the sheet stays open.
TEST(BreachInspectorModelScenario, ThePanelRemovedWhileTheSheetIsOpen)
{
    std::optional<OverviewSnapshot> snapshot;
    std::optional<OverviewTarget> target = OverviewTarget{u"north"_s, u"plant-overview"_s};
    QDateTime now(QDate(2026, 3, 2), QTime(14, 5), Qt::UTC);
    ProviderContainer container({
        overrideWith(overviewSnapshotProvider, [&](Ref) { return snapshot; }),
        overrideWith(overviewTargetProvider, [&](Ref) { return target; }),
        overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
        overrideWithValue(freshnessClockProvider, std::function<QDateTime()>([&now] { return now; })),
    });
    Panel panel;
    panel.id = 5;
    panel.type = u"stat"_s;
    panel.title = u"Filtered water turbidity"_s;
    PanelReading reading;
    reading.value = 0.62;
    reading.text = u"0.62 NTU"_s;
    reading.health = HealthLevel::alarm;
    reading.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {{u"green"_s, std::nullopt}, {u"red"_s, 0.5}}};
    reading.samples = {0.4, 0.55, 0.62};
    reading.format = [](double v) { return QString::number(v, 'f', 2) + u" NTU"_s; };
    OverviewSnapshot s;
    s.dashboard.uid = u"plant-overview"_s;
    s.dashboard.panels = {panel};
    s.readings = {{5, reading}};
    snapshot = s;

    BreachInspectorModel model;
    model.setPanelId(5);
    model.attachTo(container);
    EXPECT_EQ(model.equipment(), u"Filtered water turbidity"_s);
    EXPECT_EQ(model.sentence(), u"0.12 NTU above the red limit"_s);
    EXPECT_EQ(model.breachIndex(), 1);
    EXPECT_EQ(model.openPanelLocation(), u"/dashboards/d/plant-overview?focusPanel=5"_s);

    // The panel is taken off the dashboard: the name stays, no reading.
    s.dashboard.panels.clear();
    s.readings.clear();
    snapshot = s;
    container.invalidate(overviewSnapshotProvider);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(model.equipment(), u"Filtered water turbidity"_s);
    EXPECT_FALSE(model.hasReading());
    EXPECT_FALSE(model.critical()) << "the warning glyph";
    EXPECT_TRUE(model.figures().isEmpty());

    // No overview target any more: "Open panel" is off.
    target.reset();
    container.invalidate(overviewTargetProvider);
    korvo::testing::settleUntilQuiet();
    EXPECT_FALSE(model.openPanelEnabled());
    EXPECT_TRUE(model.openPanelLocation().isEmpty());
}

} // namespace

namespace {

// The outline as Qt's painted item drew it, for comparison.
class PaintedDashedOutline : public QQuickPaintedItem
{
public:
    explicit PaintedDashedOutline(DashedOutline *outline, QQuickItem *parent)
        : QQuickPaintedItem(parent)
        , m_outline(outline)
    {
        setAntialiasing(true);
    }
    void paint(QPainter *painter) override { m_outline->paint(painter); }

private:
    DashedOutline *m_outline;
};

QImage breachOutlineWindow(bool painted, QPointF at)
{
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(420, 220);
    DashedOutline outline(window.contentItem());
    outline.setColor(QColor(0x33, 0x44, 0x55));
    outline.setStrokeWidth(1);
    outline.setRadius(12);
    outline.setPosition(at);
    outline.setSize({380, 180});
    std::unique_ptr<PaintedDashedOutline> before;
    if (painted) {
        outline.setVisible(false);
        before = std::make_unique<PaintedDashedOutline>(&outline, window.contentItem());
        before->setPosition(at);
        before->setSize(outline.size());
    }
    window.show();
    return window.grabWindow().convertToFormat(QImage::Format_ARGB32);
}

// The outline holds one picture of its own and shows what Qt's painted item
// showed, on whole and half pixels.
TEST(DashedOutline, ShowsThePaintedItemsPixels)
{
    for (const QPointF at : {QPointF(20, 20), QPointF(20.5, 19.5)}) {
        const QImage shown = breachOutlineWindow(false, at);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown, breachOutlineWindow(true, at)) << at.x();
    }
}

} // namespace
