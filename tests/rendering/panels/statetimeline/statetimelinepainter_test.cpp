/*
 * Checks how lanes of timed states are laid out and drawn at one and two device pixels per logical
 * pixel. Helpers wrap segments into lanes, lanes into painter inputs, and a painter's output into
 * an image. The small tests ask geometry() for its bars, pixel columns, labels and texts and
 * compare them with worked numbers, without drawing. Two tests call paint() and read pixels back,
 * one of them comparing 100000 random states with a vote counted separately in the test. Another
 * checks which input changes make shouldRepaint() true.
 */
#include "rendering/panels/statetimeline/statetimelinepainter.h"

#include "design_system/tokens/fernlotypography.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// Neutral and warning have two colours each, so that a vote between states of one family has a
// visible winner. The family is passed separately and is not read from the colour here.
const QColor kPaintNeutralA(0x20, 0x80, 0x40);
const QColor kPaintNeutralB(0x30, 0x50, 0xA0);
const QColor kPaintWarnA(0xFF, 0xC5, 0x3D);
const QColor kPaintWarnB(0xFF, 0x98, 0x30);
const QColor kPaintAlarm(0xD6, 0x35, 0x28);

StateTimelineSegment paintSeg(double from, double to, QColor color, SafetyFamily family = SafetyFamily::neutral,
                              QString text = {})
{
    StateTimelineSegment s;
    s.from = from;
    s.to = to;
    s.color = color;
    s.family = family;
    s.text = std::move(text);
    return s;
}

// Each call makes a new shared list, so painters that should count as having the same lanes must
// be given the same pointer, not two equal lists.
StateTimelineLanes paintLanes(QList<StateTimelineLane> lanes)
{
    return std::make_shared<const QList<StateTimelineLane>>(std::move(lanes));
}

StateTimelinePainterInputs paintInputs(StateTimelineLanes lanes, double dpr, double start = 0, double end = 1000)
{
    const ds::FernloTypography type = ds::FernloTypography::scaled(1.0);
    StateTimelinePainterInputs in;
    in.devicePixelRatio = dpr;
    in.lanes = std::move(lanes);
    in.windowStart = start;
    in.windowEnd = end;
    in.labelStyle = StateTimelineTextStyle{type.micro.font(), QColor(0x9D, 0xAA, 0xB6)};
    // This style has no valid colour: a text's colour comes from its segment or is chosen against
    // the fill.
    in.cellTextStyle = StateTimelineTextStyle{type.labelStrong.font(), QColor()};
    return in;
}

QImage paintImage(const StateTimelinePainter &painter, QSize size, double dpr)
{
    // The image is sized in device pixels and told its ratio before the painter starts, so paint()
    // works in logical coordinates at either ratio. The transparent fill matters because a new
    // QImage holds undefined pixels, and tests read alpha 0 as nothing drawn.
    QImage image(QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    p.end();
    return image;
}

bool paintClose(QRgb a, QRgb b, int tolerance = 2)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

TEST(StateTimelinePainter, PlacesBarsAndPixelEdgesAtBothPixelRatios)
{
    // Window 0..1000 ms on a 100 px plot: 10 ms per logical pixel.
    struct Case {
        const char *name;
        double dpr;
        StateTimelineSegment segment;
        std::optional<QRectF> bar;    // drawn as a rounded bar
        std::optional<QRectF> column; // drawn as a voted pixel column
    };
    // A state narrower than one device pixel votes for a column; a wider or equal one becomes a
    // bar. 100 to 105 ms is 0.5 px: too narrow at ratio 1, where the column fills pixel 10 to 11,
    // but exactly one device pixel at ratio 2. 201 to 205 ms is 0.4 px, below 0.5, so at ratio 2
    // it votes for the whole column from 20 to 20.5.
    const QList<Case> cases{
        {"wide at 1", 1, paintSeg(100, 350, kPaintNeutralA), QRectF(10, 3.6, 25, 12.8), std::nullopt},
        {"wide at 2", 2, paintSeg(100, 350, kPaintNeutralA), QRectF(10, 3.6, 25, 12.8), std::nullopt},
        {"half a pixel is narrow at 1", 1, paintSeg(100, 105, kPaintNeutralA), std::nullopt, QRectF(10, 3.6, 1, 12.8)},
        {"half a pixel is wide at 2", 2, paintSeg(100, 105, kPaintNeutralA), QRectF(10, 3.6, 0.5, 12.8), std::nullopt},
        {"0.4 px votes at 2", 2, paintSeg(201, 205, kPaintNeutralA), std::nullopt, QRectF(20, 3.6, 0.5, 12.8)},
        {"straddling the start is clipped", 1, paintSeg(-100, 50, kPaintNeutralA), QRectF(0, 3.6, 5, 12.8), std::nullopt},
        {"straddling the end is clipped", 2, paintSeg(950, 1500, kPaintNeutralA), QRectF(95, 3.6, 5, 12.8), std::nullopt},
        {"before the window", 1, paintSeg(-300, -100, kPaintNeutralA), std::nullopt, std::nullopt},
        {"after the window", 2, paintSeg(1100, 1200, kPaintNeutralA), std::nullopt, std::nullopt},
        {"zero length", 1, paintSeg(500, 500, kPaintNeutralA), std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        const StateTimelinePainter painter(paintInputs(paintLanes({{QString(), {c.segment}}}), c.dpr));
        const StateTimelineGeometry g = painter.geometry(QSizeF(100, 20));
        // The lane has no name, so the plot keeps the full 100 px on which the expected positions
        // rest.
        EXPECT_DOUBLE_EQ(g.labelWidth, 0) << c.name;
        // A bar of 12.8 centred in the 20 px lane starts at (20 - 12.8) / 2 = 3.6. The height is
        // set even when no state falls in the window.
        EXPECT_DOUBLE_EQ(g.barHeight, 12.8) << c.name;
        ASSERT_EQ(g.bars.size(), c.bar ? 1 : 0) << c.name;
        if (c.bar) {
            EXPECT_NEAR(g.bars[0].rect.left(), c.bar->left(), 1e-9) << c.name;
            EXPECT_NEAR(g.bars[0].rect.right(), c.bar->right(), 1e-9) << c.name;
            EXPECT_NEAR(g.bars[0].rect.top(), c.bar->top(), 1e-9) << c.name;
            EXPECT_NEAR(g.bars[0].rect.height(), c.bar->height(), 1e-9) << c.name;
            EXPECT_TRUE(g.bars[0].rounded) << c.name;
        }
        ASSERT_EQ(g.columns.size(), c.column ? 1 : 0) << c.name;
        if (c.column) {
            EXPECT_NEAR(g.columns[0].rect.left(), c.column->left(), 1e-9) << c.name;
            EXPECT_NEAR(g.columns[0].rect.width(), c.column->width(), 1e-9) << c.name;
            EXPECT_FALSE(g.columns[0].rounded) << c.name;
        }
    }
}

TEST(StateTimelinePainter, LabelColumnOnlyWhenALaneHasAName)
{
    const StateTimelineLane named{u"Pump A"_s, {paintSeg(0, 1000, kPaintNeutralA)}};
    const StateTimelineLane unnamed{QString(), {paintSeg(0, 1000, kPaintNeutralB)}};
    const StateTimelinePainter painter(paintInputs(paintLanes({named, unnamed}), 1));
    // One named lane is enough to reserve the 64 px label column, which leaves 100 px of the 164
    // for the plot. Two lanes share the height of 40, so the second bar starts 3.6 below 20. The
    // unnamed lane gets no label.
    const StateTimelineGeometry g = painter.geometry(QSizeF(164, 40));
    EXPECT_DOUBLE_EQ(g.labelWidth, 64);
    ASSERT_EQ(g.bars.size(), 2);
    EXPECT_DOUBLE_EQ(g.bars[0].rect.left(), 64);
    EXPECT_DOUBLE_EQ(g.bars[0].rect.right(), 164);
    EXPECT_DOUBLE_EQ(g.bars[1].rect.top(), 20 + 3.6);
    ASSERT_EQ(g.labels.size(), 1);
    EXPECT_EQ(g.labels[0].text, u"Pump A"_s);

    // Nothing without room, lanes, a sane window or bar height.
    EXPECT_TRUE(painter.geometry(QSizeF(64, 40)).bars.isEmpty());
    EXPECT_TRUE(StateTimelinePainter(paintInputs(paintLanes({named}), 1, 1000, 1000)).geometry(QSizeF(164, 40)).bars.isEmpty());
    EXPECT_TRUE(StateTimelinePainter(paintInputs(paintLanes({named}), 1, 0, std::nan(""))).geometry(QSizeF(164, 40)).bars.isEmpty());
    EXPECT_TRUE(painter.geometry(QSizeF(164, 8)).bars.isEmpty()); // lanes 4 high leave no bar
    EXPECT_TRUE(StateTimelinePainter(paintInputs(paintLanes({}), 1)).geometry(QSizeF(164, 40)).labels.isEmpty());
}

TEST(StateTimelinePainter, MostSevereStateWinsAPixel)
{
    // 10 ms per pixel at ratio 1.
    struct Case {
        const char *name;
        QList<StateTimelineSegment> segments;
        std::optional<QColor> winner;
    };
    // Each case fills pixel 50, which is 500 to 510 ms. Family decides first, so 0.2 px of alarm
    // beats two neutrals of 0.4 px each. Within a family coverage decides, 0.7 px against 0.3 px,
    // and a tie goes to the colour met first. Coverage adds up per colour: three states of 0.2 px
    // make 0.6 and beat a single 0.4. A transparent winner leaves the pixel empty; the runner-up
    // is not drawn in its place.
    const QList<Case> cases{
        {"0.2 px alarm beats 0.8 px neutral",
         {paintSeg(500, 502, kPaintAlarm, SafetyFamily::alarm), paintSeg(502, 506, kPaintNeutralA),
          paintSeg(506, 510, kPaintNeutralB)},
         kPaintAlarm},
        {"more coverage wins among warnings",
         {paintSeg(500, 503, kPaintWarnA, SafetyFamily::warning), paintSeg(503, 510, kPaintWarnB, SafetyFamily::warning)},
         kPaintWarnB},
        {"the first met wins a tie",
         {paintSeg(500, 505, kPaintWarnA, SafetyFamily::warning), paintSeg(505, 510, kPaintWarnB, SafetyFamily::warning)},
         kPaintWarnA},
        {"a colour's coverage sums over its states",
         {paintSeg(500, 502, kPaintNeutralA), paintSeg(502, 506, kPaintNeutralB), paintSeg(506, 508, kPaintNeutralA),
          paintSeg(508, 510, kPaintNeutralA)},
         kPaintNeutralA},
        // The wide bar's 0.6 px edge in the pixel counts against a 0.4 px state.
        {"edges of wide bars vote where narrow states are",
         {paintSeg(490, 504, kPaintNeutralA), paintSeg(504, 508, kPaintNeutralB), paintSeg(508, 530, kPaintNeutralA)},
         kPaintNeutralA},
        {"a transparent winner draws nothing",
         {paintSeg(500, 508, QColor(Qt::transparent)), paintSeg(508, 510, kPaintNeutralA)},
         std::nullopt},
    };
    for (const Case &c : cases) {
        const StateTimelinePainter painter(paintInputs(paintLanes({{QString(), c.segments}}), 1));
        const StateTimelineGeometry g = painter.geometry(QSizeF(100, 20));
        QList<StateTimelineFill> at50;
        for (const StateTimelineFill &column : g.columns) {
            if (column.rect.left() == 50)
                at50.append(column);
        }
        ASSERT_EQ(at50.size(), c.winner ? 1 : 0) << c.name;
        if (c.winner) {
            EXPECT_EQ(at50[0].color, *c.winner) << c.name;
            EXPECT_DOUBLE_EQ(at50[0].rect.width(), 1) << c.name;
        }
    }
}

TEST(StateTimelinePainter, SegmentTextsShowOnlyWhereTheyFit)
{
    // The scale must match the one in paintInputs, or the widths measured below would not be those
    // of the painter's fonts.
    const ds::FernloTypography type = ds::FernloTypography::scaled(1.0);
    const QString longName = u"Primary clarifier inlet valve position"_s;
    const StateTimelineLane lane{longName,
                                 {paintSeg(0, 500, kPaintNeutralA, SafetyFamily::neutral, u"Filtering"_s),
                                  paintSeg(500, 550, kPaintNeutralB, SafetyFamily::neutral, u"Backwash"_s),
                                  paintSeg(550, 1000, QColor(0xEE, 0xEE, 0xEE), SafetyFamily::neutral, u"On"_s)}};
    StateTimelinePainterInputs in = paintInputs(paintLanes({lane}), 1);
    const StateTimelineGeometry g = StateTimelinePainter(in).geometry(QSizeF(464, 40));
    // Plot 400 px: 200, 20 and 180 px bars; "Backwash" needs more than 20 - 8.
    ASSERT_EQ(g.texts.size(), 2);
    EXPECT_EQ(g.texts[0].text, u"Filtering"_s);
    EXPECT_EQ(g.texts[0].color, QColor(Qt::white));
    EXPECT_EQ(g.texts[1].text, u"On"_s);
    EXPECT_EQ(g.texts[1].color, QColor(0x1A, 0x1A, 0x1A)); // on a light fill
    const QFontMetricsF metrics(type.labelStrong.font());
    // The first bar runs from 64 to 264, so the middle of its text should lie at 164.
    EXPECT_NEAR(g.texts[0].topLeft.x() + metrics.horizontalAdvance(u"Filtering"_s) / 2, 64 + 100, 1.0);

    ASSERT_EQ(g.labels.size(), 1);
    // The name is too long for the label column, so it is cut with an ellipsis to at most 60 px.
    EXPECT_TRUE(g.labels[0].text.endsWith(u"…"_s));
    EXPECT_LE(QFontMetricsF(type.micro.font()).horizontalAdvance(g.labels[0].text), 60);

    // A set text colour wins over the fill's; showValue off draws none.
    StateTimelineLane coloured = lane;
    coloured.segments[0].textColor = QColor(0x11, 0x22, 0x33);
    EXPECT_EQ(StateTimelinePainter(paintInputs(paintLanes({coloured}), 1)).geometry(QSizeF(464, 40)).texts[0].color,
              QColor(0x11, 0x22, 0x33));
    in.showValue = false;
    EXPECT_TRUE(StateTimelinePainter(in).geometry(QSizeF(464, 40)).texts.isEmpty());
}

TEST(StateTimelinePainter, RepaintsOnlyWhenAnInputDiffers)
{
    const StateTimelineLanes lanes = paintLanes({{u"a"_s, {paintSeg(0, 10, kPaintAlarm)}}});
    const StateTimelinePainter old(paintInputs(lanes, 1));
    EXPECT_FALSE(StateTimelinePainter(paintInputs(lanes, 1)).shouldRepaint(old));
    // Equal content in a new list still repaints: lanes are compared by identity.
    EXPECT_TRUE(StateTimelinePainter(paintInputs(paintLanes(*lanes), 1)).shouldRepaint(old));
    EXPECT_TRUE(StateTimelinePainter(paintInputs(lanes, 2)).shouldRepaint(old));
    EXPECT_TRUE(StateTimelinePainter(paintInputs(lanes, 1, 0, 999)).shouldRepaint(old));
    // Each change starts from inputs equal to the old ones, so just one field differs at a time.
    StateTimelinePainterInputs in = paintInputs(lanes, 1);
    in.rowHeight = 0.5;
    EXPECT_TRUE(StateTimelinePainter(in).shouldRepaint(old));
    in = paintInputs(lanes, 1);
    in.labelStyle.color = Qt::red;
    EXPECT_TRUE(StateTimelinePainter(in).shouldRepaint(old));
}

// Many short states: every device-pixel column of the picture shows what a
// vote over everything in that pixel gives, and the geometry stays within a
// few shapes per column.
TEST(StateTimelinePainter, DecimationKeepsEveryPixelColumnRight)
{
    const QList<std::pair<QColor, SafetyFamily>> palette{{kPaintNeutralA, SafetyFamily::neutral},
                                                         {kPaintNeutralB, SafetyFamily::neutral},
                                                         {kPaintWarnA, SafetyFamily::warning},
                                                         {kPaintWarnB, SafetyFamily::warning},
                                                         {kPaintAlarm, SafetyFamily::alarm}};
    // The fixed seed repeats the run. The engine's numbers are set by the standard but the
    // distributions' are not, so the checks must hold for other segments too.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(palette.size()) - 1);
    // Short states average 8 ms, and about 300 of the 100000 are long ones of 500 to 9000 ms. That
    // makes roughly 2.2 million ms in all, or 2200 ms per pixel at ratio 1, so a pixel may hold
    // hundreds of short states while many long ones still become bars.
    std::exponential_distribution<double> shortGap(1.0 / 8.0);
    std::uniform_real_distribution<double> longGap(500, 9000);
    std::bernoulli_distribution isLong(0.003);
    QList<StateTimelineSegment> segments;
    // Starting before 0 and ending the window 3000 ms before the last state puts states outside
    // both edges. Each state begins where the previous one ended, so the window has no gaps.
    double t = -2000;
    while (segments.size() < 100000) {
        const double gap = isLong(random) ? longGap(random) : shortGap(random);
        const auto &[color, family] = palette[pick(random)];
        segments.append(paintSeg(t, t + gap, color, family));
        t += gap;
    }
    const double end = t - 3000;
    const QSize size(1064, 30); // a 1000 px plot after the label column

    for (const double dpr : {1.0, 2.0}) {
        const StateTimelinePainter painter(paintInputs(paintLanes({{u"State"_s, segments}}), dpr, 0, end));
        const StateTimelineGeometry g = painter.geometry(QSizeF(size));
        const int pixels = static_cast<int>(1000 * dpr);
        EXPECT_LE(g.bars.size() + g.columns.size(), 2 * pixels) << dpr;

        // The reference, kept apart from the painter's own vote: each pixel's
        // coverage per colour by every state touching it; the strongest family
        // wins, then the larger coverage, then the colour met first.
        struct Vote {
            // The three lists run in parallel, one index per colour, in the order the colours were
            // met.
            QList<QRgb> colors;
            QList<double> amounts;
            QList<int> ranks;
            void add(const StateTimelineSegment &s, double amount)
            {
                const qsizetype i = colors.indexOf(s.color.rgba());
                if (i < 0) {
                    colors.append(s.color.rgba());
                    amounts.append(amount);
                    ranks.append(static_cast<int>(s.family));
                    return;
                }
                amounts[i] += amount;
                // Taking the larger number needs the SafetyFamily values to rise with severity,
                // from neutral through warning to alarm.
                ranks[i] = std::max(ranks[i], static_cast<int>(s.family));
            }
            [[nodiscard]] QRgb winner() const
            {
                // Needs at least one colour, which holds because add() follows as soon as a Vote
                // is made. The strict comparisons below let the earlier colour win a tie.
                qsizetype best = 0;
                for (qsizetype i = 1; i < colors.size(); ++i) {
                    if (ranks[i] > ranks[best] || (ranks[i] == ranks[best] && amounts[i] > amounts[best]))
                        best = i;
                }
                return colors[best];
            }
        };
        const double d = 1.0 / dpr;
        std::vector<std::optional<Vote>> votes(static_cast<std::size_t>(pixels));
        std::vector<bool> narrow(static_cast<std::size_t>(pixels), false);
        std::vector<int> touching(static_cast<std::size_t>(pixels), 0);
        for (const StateTimelineSegment &s : segments) {
            const double x0 = std::max(0.0, s.from / end * 1000);
            const double x1 = std::min(1000.0, s.to / end * 1000);
            if (x0 >= x1)
                continue;
            const double p0 = x0 / d;
            const double p1 = x1 / d;
            for (int k = static_cast<int>(std::floor(p0)); k < pixels && k < p1; ++k) {
                // The overlap is measured in device pixels, then scaled back to logical ones. At
                // ratio 2 a state from 10.3 to 10.9 px spans 20.6 to 21.8, giving 0.4 * 0.5 = 0.2
                // to pixel 20 and 0.8 * 0.5 = 0.4 to pixel 21.
                const double amount = (std::min(p1, k + 1.0) - std::max(p0, double(k))) * d;
                if (amount <= 1e-9)
                    continue;
                auto &vote = votes[static_cast<std::size_t>(k)];
                if (!vote)
                    vote.emplace();
                vote->add(s, amount);
                ++touching[static_cast<std::size_t>(k)];
                // The width is taken after clipping to the plot, so a long state that shows only a
                // sliver at the edge counts as narrow.
                if (x1 - x0 < d)
                    narrow[static_cast<std::size_t>(k)] = true;
            }
        }

        const QImage image = paintImage(painter, size, dpr);
        // Halfway down the only lane, away from the bars' rounded corners.
        const int y = qRound((15) * dpr);
        int checked = 0;
        for (int k = 0; k < pixels; ++k) {
            const std::size_t i = static_cast<std::size_t>(k);
            // Pixels shared by two wide bars only are blended by anti-aliasing: skip them.
            if (!narrow[i] && touching[i] != 1)
                continue;
            // Holds because the states follow each other without gaps across the whole window.
            ASSERT_TRUE(votes[i].has_value());
            const QRgb want = votes[i]->winner();
            const QRgb got = image.pixel(static_cast<int>(64 * dpr) + k, y);
            ASSERT_TRUE(paintClose(got, want)) << "ratio " << dpr << " column " << k << " got " << std::hex << got
                                               << " want " << want;
            ++checked;
        }
        // Guards against the skip above leaving too little to compare: more than nine in ten
        // columns must have been checked.
        EXPECT_GT(checked, pixels * 9 / 10) << dpr;
        // The pictures are kept for looking at, in KORVO_TEST_TMP or else the temporary directory.
        // A directory that cannot be made fails the test.
        const QString dir = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath()) + u"/statetimeline"_s;
        ASSERT_TRUE(QDir().mkpath(dir));
        EXPECT_TRUE(image.save(u"%1/state-timeline-100k-dpr%2.png"_s.arg(dir).arg(dpr)));
    }
}

TEST(StateTimelinePainter, PaintsLabelsBarsAndGapsAtBothPixelRatios)
{
    const StateTimelineLanes lanes =
        paintLanes({{u"Pump"_s, {paintSeg(0, 500, kPaintNeutralA), paintSeg(500, 1000, kPaintAlarm, SafetyFamily::alarm)}},
                    {u"Valve"_s, {paintSeg(0, 1000, kPaintWarnA, SafetyFamily::warning, u"Open"_s)}}});
    for (const double dpr : {1.0, 2.0}) {
        // The label column leaves 200 px for 1000 ms, so the first lane changes colour at x = 64 +
        // 100 = 164, between the points read at 100 and 250. Each lane is 30 high, which puts the
        // bar centres at y = 15 and 45.
        const StateTimelinePainter painter(paintInputs(lanes, dpr));
        const QImage image = paintImage(painter, QSize(264, 60), dpr);
        // Rounding down finds the device pixel that contains a logical point: (62, 15) is pixel
        // (124, 30) at ratio 2.
        const auto at = [&](double x, double y) { return image.pixel(qFloor(x * dpr), qFloor(y * dpr)); };
        EXPECT_EQ(at(100, 15), kPaintNeutralA.rgba()) << dpr;
        EXPECT_EQ(at(250, 15), kPaintAlarm.rgba()) << dpr;
        EXPECT_EQ(at(70, 45), kPaintWarnA.rgba()) << dpr;
        EXPECT_EQ(qAlpha(at(100, 1)), 0) << dpr; // the gap above the first bar
        EXPECT_EQ(qAlpha(at(100, 30)), 0) << dpr; // between the lanes
        EXPECT_EQ(qAlpha(at(62, 15)), 0) << dpr; // the label column's right edge
        // The label's glyphs in the label column, the segment text on the warning bar.
        bool label = false;
        // Bars start at x = 64, so anything drawn in the first 40 px belongs to the label.
        for (int x = 0; x < 40 * dpr && !label; ++x) {
            for (int y = 0; y < 30 * dpr && !label; ++y)
                label = qAlpha(image.pixel(x, y)) > 0;
        }
        EXPECT_TRUE(label) << dpr;
        bool text = false;
        // The text is centred on the bar, around x = 164, inside the searched range. The fill's
        // red is 0xFF, so a red below 0x40 can only come from the text.
        for (int x = static_cast<int>(140 * dpr); x < 190 * dpr && !text; ++x) {
            for (int y = static_cast<int>(36 * dpr); y < 54 * dpr && !text; ++y)
                text = qRed(image.pixel(x, y)) < 0x40; // the dark on-colour text on yellow
        }
        EXPECT_TRUE(text) << dpr;
    }
}

} // namespace
} // namespace korvo
