// The timeline card as a person meets it: the range control by click and by
// keys, the unavailable sentence, the empty range, the axis painter's
// picture and repaints, and pictures of a realistic day and a half at two
// widths in the three appearances.
#include "features/alerts/state/alerttimeline.h"
#include "features/alerts/ui/alerttimelinemodel.h"
#include "features/alerts/ui/timelineaxisitem.h"

#include "clock/pinnedzone.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Tests the timeline in three layers: the axis painter against plain values and an image, the
// model by its measures and rows, and the whole card in a QML page. Times hang on one fixed
// moment, cardNow(): events are counted back from it, buildAlertTimeline() takes it as now, and
// showCard() hands it to the card. realisticTimeline() joins standing alerts with history into 13
// events, a count that several tests rely on. The page collects the keys the card reports, and the
// fixture reads back that list and the card's model.
const QString timelinePictures = u"alerts-timeline"_s;

// Wednesday 4 March 2026, 2:00 PM local.
QDateTime cardNow()
{
    // Given in UTC: 13:00 is 2:00 PM in a zone one hour ahead, so the clock texts depend on the
    // zone the fixture pins.
    return QDateTime(QDate(2026, 3, 4), QTime(13, 0), Qt::UTC);
}

// Takes minutes, and hours convert to them without loss, so 95min and 17h both work: 95min before
// 13:00 gives 11:25 UTC.
QDateTime cardAgo(std::chrono::minutes m)
{
    return cardNow().addSecs(-std::chrono::duration_cast<std::chrono::seconds>(m).count());
}

// An event as history delivers it, marked fromHistory. Without a severity the field stays empty,
// as in some of the resolved events below.
AlertTimelineEvent wire(AlertTimelineKind kind, std::chrono::minutes before, const QString &id, const QString &name,
                        std::optional<AlertSeverity> severity = {})
{
    AlertTimelineEvent e;
    e.kind = kind;
    e.at = cardAgo(before);
    e.alertId = id;
    e.name = name;
    e.severity = severity;
    e.fromHistory = true;
    return e;
}

// A site's day and a half: two standing alerts (one acknowledged, one
// shelved by me) and the history of others that came and went.
QList<AlertTimelineEvent> realisticTimeline()
{
    // A standing alert is not an event itself; the builder derives its events from it. This one
    // gives two, fired 95 minutes ago and acknowledged 80 minutes ago.
    Alert chlorine;
    chlorine.fingerprint = u"4107"_s;
    chlorine.alertname = u"Chlorine residual low — clearwell outlet"_s;
    chlorine.severity = AlertSeverity::critical;
    chlorine.startsAt = cardAgo(95min);
    chlorine.acknowledged = true;
    chlorine.ackAt = cardAgo(80min);
    chlorine.ackBy = u"ana.ruiz@northbasin.example"_s;

    Alert turbidity;
    turbidity.fingerprint = u"grafana-7f"_s;
    turbidity.alertname = u"Filter 3 effluent turbidity high"_s;
    turbidity.severity = AlertSeverity::warning;
    turbidity.startsAt = cardAgo(50min);
    // Shelved by the same address that goes to the builder below as the viewer's own, and until
    // four hours from now, so it is still shelved.
    turbidity = turbidity.withSilence(cardAgo(40min), u"me@northbasin.example"_s, cardNow().addSecs(4 * 3600));

    AlertTimelineEvent resolvedPump = wire(AlertTimelineKind::resolved, 17h, u"4090"_s, u"High-lift pump P2 trip"_s,
                                           AlertSeverity::critical);
    resolvedPump.actor = u"Jonas Berg"_s;
    AlertTimelineEvent autoClosed = wire(AlertTimelineKind::resolved, 14h, u"4088"_s, u"Intake screen differential"_s);
    autoClosed.reason = AlertResolveReason::autoClose;
    AlertTimelineEvent cleared = wire(AlertTimelineKind::resolved, 5h, u"4101"_s, u"Reservoir level low"_s);
    cleared.reason = AlertResolveReason::integration;
    AlertTimelineEvent unshelved = wire(AlertTimelineKind::unshelved, 3h, u"4095"_s, u"Backwash pump vibration"_s);
    unshelved.actor = u"Mia Chen"_s;
    AlertTimelineEvent shelved = wire(AlertTimelineKind::shelved, 7h, u"4095"_s, u"Backwash pump vibration"_s);
    // Ends 3 hours ago, the moment of the unshelving above, so the two events tell one story.
    shelved.until = cardAgo(3h);
    shelved.actor = u"Mia Chen"_s;
    // Grouped by alert and not strictly by time: the unshelving of 3 hours ago stands before the
    // firing of 6 hours ago.
    const QList<AlertTimelineEvent> history{
        wire(AlertTimelineKind::fired, 20h, u"4090"_s, u"High-lift pump P2 trip"_s, AlertSeverity::critical),
        resolvedPump,
        wire(AlertTimelineKind::fired, 16h, u"4088"_s, u"Intake screen differential"_s, AlertSeverity::info),
        autoClosed,
        wire(AlertTimelineKind::fired, 8h, u"4095"_s, u"Backwash pump vibration"_s, AlertSeverity::warning),
        shelved,
        unshelved,
        wire(AlertTimelineKind::fired, 6h, u"4101"_s, u"Reservoir level low"_s, AlertSeverity::warning),
        cleared,
    };
    // Nine events from history and two from each standing alert make the 13 that the tests count.
    // The oldest is 20 hours old, so the 24h window cuts none off.
    return buildAlertTimeline({chlorine, turbidity}, history, std::nullopt, u"me@northbasin.example"_s, cardNow(),
                              24h);
}

// Chosen is assigned a new array on each report, because pushing into the old one would not signal
// a change of the property. Below 600 the card is compact, so the width a test picks also picks
// the layout; 360 and 900 cover both.
constexpr auto cardDocument = R"qml(
import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

Rectangle {
    id: page
    color: Fernlo.scaffoldBackground
    property alias card: card
    property var chosen: []
    Flickable {
        anchors.fill: parent
        contentHeight: card.height + 32
        AlertTimelineCard {
            id: card
            objectName: "alerts-timeline"
            x: 16
            y: 16
            width: page.width - 32
            compact: page.width < 600
            onPresetChosen: key => page.chosen = page.chosen.concat([key])
        }
    }
}
)qml";

class TimelineCard : public ::testing::Test {
protected:
    // Sets the settler before a page is shown, so each settle() of the fixture waits until things
    // are quiet. Reduced motion is not asked for here.
    TimelineCard() { qml.settler = [] { korvo::testing::settleUntilQuiet(); }; }
    // Replaces whatever was shown with a new page, so a test may call it again for another state.
    // Returns null if the document does not load, and the callers stop on that with ASSERT_TRUE.
    QQuickItem *showCard(int width, const QList<AlertTimelineEvent> &events, const QString &presetKey = u"24h"_s,
                         bool unavailable = false, int height = 1400)
    {
        QQuickItem *page = qml.showSource(cardDocument, QSize(width, height));
        if (!page)
            return nullptr;
        QObject *card = page->property("card").value<QObject *>();
        // A fixed now instead of the wall clock, so texts and pictures come out the same on each
        // run.
        card->setProperty("now", cardNow());
        card->setProperty("presetKey", presetKey);
        card->setProperty("historyUnavailable", unavailable);
        // The list travels in a value type of its own, since setProperty() can carry it only
        // inside a QVariant.
        card->setProperty("events", QVariant::fromValue(TimelineEventListValue{events}));
        qml.settle();
        return page;
    }
    // Looked up in the page on each call, because a new page brings a new model; null while
    // nothing is shown.
    [[nodiscard]] AlertTimelineModel *model() const
    {
        return qml.shown() ? qml.shown()->findChild<AlertTimelineModel *>() : nullptr;
    }
    // Needs a shown page. The keys come in the order in which they were reported.
    [[nodiscard]] QStringList chosen() const { return qml.shown()->property("chosen").toStringList(); }

    // Declared before the fixture, so the zone is pinned before QML exists and is let go only
    // after QML has been destroyed.
    PinnedZone zone;
    QmlFixture qml{{.appFonts = true}};
};

} // namespace

TEST(TimelineAxisPainter, LineSpanAndRepaint)
{
    TimelineAxisPainter p;
    p.centre = 15;
    struct Case {
        bool first;
        bool last;
        std::pair<double, double> span;
    };
    // The line runs the row's full height of 52 and is cut at the marker's centre: the first row
    // starts at 15, the end row stops at 15, and a row that is both gets an empty span.
    for (const Case &c : {Case{false, false, {0, 52}}, Case{true, false, {15, 52}}, Case{false, true, {0, 15}},
                         Case{true, true, {15, 15}}}) {
        p.first = c.first;
        p.last = c.last;
        EXPECT_EQ(p.lineSpan(52), c.span) << c.first << c.last;
    }

    // The dot is filled in with a ring and an inner colour, so that the changes below have
    // something to alter through the optional.
    TimelineAxisPainter base;
    base.lineColor = Qt::gray;
    base.dot = TimelineDot{true, Qt::red, QColor(Qt::white), 12};
    const std::vector<std::function<void(TimelineAxisPainter &)>> changes{
        [](auto &q) { q.lineColor = Qt::black; },      [](auto &q) { q.lineWidth = 3; },
        [](auto &q) { q.centre = 18; },                [](auto &q) { q.first = true; },
        [](auto &q) { q.last = true; },                [](auto &q) { q.ringStroke = 1; },
        [](auto &q) { q.dot->color = Qt::blue; },      [](auto &q) { q.dot->innerFill = QColor(Qt::black); },
        [](auto &q) { q.dot->ring = false; },          [](auto &q) { q.dot->diameter = 8; },
        [](auto &q) { q.dot.reset(); },
    };
    EXPECT_FALSE(base.shouldRepaint(base));
    // Each change starts from a fresh copy of base, so one field differs at a time, and both
    // directions are asked because the order of old and new must not matter. A new painter field
    // needs a line in the table.
    for (size_t i = 0; i < changes.size(); ++i) {
        TimelineAxisPainter next = base;
        changes[i](next);
        EXPECT_TRUE(next.shouldRepaint(base)) << i;
        EXPECT_TRUE(base.shouldRepaint(next)) << i;
    }
}

TEST(TimelineAxisPainter, PaintsTheLineAroundTheMarker)
{
    // The image is one axis column, 24 wide with its middle at x = 12, and starts out transparent,
    // so alpha 0 means that nothing was painted there.
    auto paint = [](const TimelineAxisPainter &p) {
        QImage image(24, 52, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        p.paint(painter, image.size());
        return image;
    };
    TimelineAxisPainter p;
    p.lineColor = QColor(0, 0, 255);
    p.lineWidth = 2;
    p.centre = 15;
    p.ringStroke = 2;
    p.dot = TimelineDot{true, QColor(255, 0, 0), QColor(0, 255, 0), 12};
    // Between rows the line runs through; the ring is stroked red around a green inside.
    QImage image = paint(p);
    EXPECT_EQ(image.pixelColor(12, 2), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(12, 48), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(12, 15), QColor(0, 255, 0));
    // The 12 wide marker around y = 15 reaches from 9 to 21, so y = 10 lies in the 2 wide ring.
    // Only the red channel is checked here.
    EXPECT_EQ(image.pixelColor(12, 10).red(), 255);
    // The first row: nothing above the marker; the end row: nothing below.
    p.first = true;
    // The marker is still there, so what disappears above it is only the line.
    image = paint(p);
    EXPECT_EQ(image.pixelColor(12, 2).alpha(), 0);
    EXPECT_EQ(image.pixelColor(12, 48), QColor(0, 0, 255));
    p.last = true;
    // First and last together leave an empty line; with the dot gone as well, the points above and
    // below must both be empty.
    p.dot.reset();
    image = paint(p);
    EXPECT_EQ(image.pixelColor(12, 48).alpha(), 0);
    EXPECT_EQ(image.pixelColor(12, 2).alpha(), 0);
    // A filled dot.
    p.first = false;
    p.dot = TimelineDot{false, QColor(255, 0, 0), std::nullopt, 12};
    image = paint(p);
    EXPECT_EQ(image.pixelColor(12, 15), QColor(255, 0, 0));
}

TEST_F(TimelineCard, AxisRepaintsOnlyWhenItsInputsDiffer)
{
    ASSERT_TRUE(showCard(900, realisticTimeline()));
    ASSERT_EQ(model()->eventCount(), 13);
    auto *axis = qobject_cast<AlertTimelineAxis *>(qml.item(u"alerts-timeline-axis"_s));
    ASSERT_TRUE(axis);
    const int painted = axis->paintCount();
    EXPECT_GT(painted, 0);
    QSignalSpy repaints(axis, &AlertTimelineAxis::painted);
    // Setting a value to what it already is must not ask for a repaint. The spy stands before
    // these calls so that it would catch one.
    axis->setDotColor(axis->dotColor());
    axis->setFirst(axis->first());
    // The same events again rebuild nothing.
    model()->setEventList(realisticTimeline());
    qml.settle();
    (void)qml.window->grabWindow(); // a frame: a repaint asked for would happen in it
    EXPECT_EQ(repaints.size(), 0);
    // Nor does a clock tick that changes no text.
    QSignalSpy changes(model(), &AlertTimelineModel::changed);
    auto *card = qml.item(u"alerts-timeline"_s);
    // 2:00:00 becomes 2:00:20, which reads the same in hours and minutes.
    card->setProperty("now", cardNow().addSecs(20));
    qml.settle();
    (void)qml.window->grabWindow();
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(repaints.size(), 0);
    // The same item as before, so the rows were not built again either.
    EXPECT_EQ(qobject_cast<AlertTimelineAxis *>(qml.item(u"alerts-timeline-axis"_s)), axis);
    // A minute later the end row's clock moves.
    card->setProperty("now", cardNow().addSecs(60));
    qml.settle();
    EXPECT_EQ(changes.size(), 1);
    // Fetched again, because the change of the model may have replaced the row and its axis; the
    // new spy below belongs to this one.
    axis = qobject_cast<AlertTimelineAxis *>(qml.item(u"alerts-timeline-axis"_s));
    ASSERT_TRUE(axis);
    repaints.clear();
    QSignalSpy fresh(axis, &AlertTimelineAxis::painted);
    // A colour that really differs has to bring one repaint, which shows that the silence above
    // was not a dead spy.
    axis->setDotColor(QColor(1, 2, 3));
    qml.settle();
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return fresh.size() == 1; }, u"the axis to repaint"_s));
}

TEST_F(TimelineCard, ModelMeasuresAndColoursByTheTheme)
{
    AlertTimelineModel m;
    QFont font(u"Inter"_s);
    font.setPixelSize(13);
    // The model has to measure with the same font at the same size, otherwise the column could be
    // too narrow for this text. The bounds below leave one unit to either side of the measured
    // width plus 4.
    m.setClockFont(font);
    // "12:59 PM" as a Text lays it out, rounded up, and a unit.
    const double clock = std::ceil(QFontMetricsF(font).horizontalAdvance(u"12:59 PM"_s));
    EXPECT_GE(m.timeColumnWidth(), clock + 3);
    EXPECT_LE(m.timeColumnWidth(), clock + 5);
    EXPECT_EQ(m.gapWidth(), 8);
    m.setCompact(true);
    EXPECT_EQ(m.gapWidth(), 6);
    EXPECT_EQ(m.axisWidth(), 24);
    EXPECT_EQ(m.presets().size(), 6);

    AlertTimelineEvent fired;
    fired.kind = AlertTimelineKind::fired;
    fired.at = cardAgo(10min);
    fired.name = u"Pump trip"_s;
    fired.severity = AlertSeverity::critical;
    m.setNow(cardNow());
    m.setEventList({fired});
    EXPECT_EQ(m.countText(), u"1 event"_s);
    for (const ds::FernloColors &colors : {ds::FernloColors::light(), ds::FernloColors::dark()}) {
        // The events are not set again after this; the rows have to take up the new colours by
        // themselves.
        m.setColors(colors);
        const TimelineRowItem row = m.rows().at(0);
        EXPECT_EQ(row.dotColor, colors.critical);
        EXPECT_EQ(row.labelColor, colors.criticalText);
        EXPECT_EQ(row.minHeight, 52);
        // The same height of 52 and centre of 15 that the painter tests draw with.
        EXPECT_EQ(row.centre, 15);
        EXPECT_EQ(row.dotDiameter, 12);
    }
}

TEST_F(TimelineCard, SegmentsReportTheirKeyByClickAndByKeys)
{
    ASSERT_TRUE(showCard(900, realisticTimeline()));
    QQuickItem *range = qml.visibleItem(u"alerts-history-range"_s);
    ASSERT_TRUE(range);
    // Searched for inside the range control, so a segment elsewhere on the page could not be taken
    // by mistake.
    qml.click(qml.itemIn(range, u"segment-7d"_s, true));
    EXPECT_EQ(chosen(), QStringList{u"7d"_s});

    QQuickItem *month = qml.itemIn(range, u"segment-30d"_s, true);
    ASSERT_TRUE(month);
    month->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    qml.settle();
    // Tab moves on to the next segment; Space chooses it.
    QTest::keyClick(qml.window.get(), Qt::Key_Tab);
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    qml.settle();
    // Three reports in order: the click, Return on 30d, and Space on the segment that Tab reached.
    EXPECT_EQ(chosen(), (QStringList{u"7d"_s, u"30d"_s, u"3mo"_s}));

    // The card only reports: the chosen segment follows the key it is given.
    auto *card = qml.item(u"alerts-timeline"_s);
    // The test plays the owner of the card, who takes the reported key and hands it back as the
    // preset.
    card->setProperty("presetKey", u"7d"_s);
    qml.settle();
    EXPECT_EQ(model()->presetKey(), u"7d"_s);
}

TEST_F(TimelineCard, UnavailableSentenceCountAndEmptyRange)
{
    ASSERT_TRUE(showCard(360, realisticTimeline(), u"24h"_s, true));
    QQuickItem *unavailable = qml.visibleItem(u"alerts-history-unavailable"_s);
    ASSERT_TRUE(unavailable);
    EXPECT_EQ(unavailable->property("text").toString(),
              u"History couldn't be loaded — only what is standing now is shown."_s);
    // History could not be loaded, yet the events handed in are still counted and shown; the
    // sentence comes in addition to them.
    EXPECT_EQ(qml.visibleItem(u"alerts-timeline-count"_s)->property("text").toString(), u"13 events"_s);
    EXPECT_FALSE(qml.visibleItem(u"alerts-timeline-empty"_s));

    // A second page without events and with history available, so neither the sentence nor the
    // count may remain.
    ASSERT_TRUE(showCard(360, {}, u"7d"_s));
    EXPECT_FALSE(qml.visibleItem(u"alerts-history-unavailable"_s));
    EXPECT_FALSE(qml.visibleItem(u"alerts-timeline-count"_s));
    QQuickItem *empty = qml.visibleItem(u"alerts-timeline-empty"_s);
    ASSERT_TRUE(empty);
    EXPECT_EQ(model()->emptyLead() + model()->emptyText(),
              u"No events in this range. No alarm fired, was acknowledged, shelved or resolved in the last 7 days."_s);
    // The day row of the window's start and the end row.
    EXPECT_TRUE(qml.visibleItem(u"alerts-timeline-row-0"_s));
    EXPECT_TRUE(qml.visibleItem(u"alerts-timeline-row-1"_s));
    // An empty range has exactly these two rows; a third would be an event out of nowhere.
    EXPECT_FALSE(qml.visibleItem(u"alerts-timeline-row-2"_s));
    qml.picture(timelinePictures, u"empty-7d-360"_s);
}

TEST_F(TimelineCard, PicturesAtTwoWidthsInThreeAppearances)
{
    const QList<AlertTimelineEvent> events = realisticTimeline();
    ASSERT_EQ(events.size(), 13);
    for (const int width : {360, 900}) {
        // The narrow page is given more height than the wide one, 1900 against 1150, because the
        // compact card needs more room downwards.
        ASSERT_TRUE(showCard(width, events, u"24h"_s, false, width < 600 ? 1900 : 1150));
        for (const auto &[mode, word] : {std::pair{ds::AppearanceMode::light, u"light"_s},
                                         std::pair{ds::AppearanceMode::dark, u"dark"_s},
                                         std::pair{ds::AppearanceMode::highContrast, u"high-contrast"_s}})
            qml.picture(timelinePictures, u"day-%1-%2"_s.arg(width).arg(word), mode);
    }
}
