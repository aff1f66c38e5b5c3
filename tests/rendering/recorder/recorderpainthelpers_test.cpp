/*
 * Exercises the recorder's free helper functions: axis, clock and duration text, the sample
 * nearest to a time, history readings at a cursor time, dashed lines, clamping and blending. The
 * test that turns instants into local text runs on a fixture that pins the process time zone; the
 * others need no set-up. Many cases sit right at a limit, where a changed comparison operator
 * shows.
 */
#include "rendering/recorder/recorderpainthelpers.h"

#include "recorderpaintfixture.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace korvo {
namespace {

using namespace korvo::testing;
using namespace Qt::StringLiterals;

// Local time is UTC while a test runs.
class RecorderHelpersUtc : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copy the old value before setenv, which may invalidate the text getenv points to. An
        // unset TZ stays nullopt, which keeps it apart from an empty one.
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override
    {
        // Put back the exact earlier state, unset included, and call tzset so that the C library
        // rereads it for later tests.
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

// Built in UTC explicitly, so the instant does not depend on TZ; months count from 1.
std::int64_t helpersUtc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toMSecsSinceEpoch();
}

TEST_F(RecorderHelpersUtc, TimeAxisLabelsByViewSpan)
{
    // Month, day and hour are single digits, which shows that the hour is padded and the date is
    // not.
    const std::int64_t t = helpersUtc(2025, 7, 4, 9, 5);
    const struct {
        double span;
        QString text;
    } cases[] = {
        {3'600'000, u"09:05"_s},
        {86'400'000, u"09:05"_s},             // exactly one day: times only
        {86'400'001, u"7/4 09:05"_s},         // a millisecond more adds the date
        {1'209'599'999, u"7/4 09:05"_s},
        {1'209'600'000, u"7/4"_s},            // from 14 days
        {31'535'999'999, u"7/4"_s},
        {31'536'000'000, u"7/25"_s},          // from 365 days: month and two-digit year
    };
    for (const auto &c : cases)
        EXPECT_EQ(recorderAxisLabel(t, c.span), c.text) << c.span;
    // A span of 4e10 ms is beyond the 365-day limit of 31,536,000,000. The year 2007 must keep its
    // leading zero.
    EXPECT_EQ(recorderAxisLabel(helpersUtc(2007, 12, 1, 0, 0), 4e10), u"12/07"_s);
    EXPECT_EQ(recorderClockText(helpersUtc(2025, 7, 4, 9, 5, 7)), u"09:05:07"_s);
}

TEST(RecorderHelpers, DurationsAndCursorValues)
{
    // The two largest units are shown: 5,410 s gives 1h 30m and drops the 10 s. Hours do not roll
    // over into days, and the sign is ignored.
    const struct {
        std::int64_t ms;
        QString text;
    } cases[] = {
        {(3600 + 30 * 60 + 10) * 1000, u"1h 30m"_s},
        {59'000, u"59s"_s},
        {61'000, u"1m 1s"_s},
        {0, u"0s"_s},
        {-61'000, u"1m 1s"_s},
        {(26 * 3600 + 5 * 60) * 1000, u"26h 5m"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recorderDurationText(c.ms), c.text) << c.ms;

    RecorderSeries pen = paintPen({1});
    EXPECT_EQ(recorderCursorValue(pen, 2.26), u"2.3"_s) << "one decimal when the pen sets none";
    pen.decimals = 0;
    EXPECT_EQ(recorderCursorValue(pen, 2.26), u"2"_s);
}

TEST(RecorderHelpers, NearestSampleSkipsGapsAndPrefersTheEarlierOnATie)
{
    // Samples at 0, 10, 20, 30, 30, 40 (relative); 20 has no value; the
    // first of the two at 30 has none either.
    std::vector<RecorderPoint> points;
    const std::array<std::pair<std::int64_t, double>, 7> raw{
        {{0, 1}, {10, 2}, {20, kPaintGap}, {30, kPaintGap}, {30, 4}, {30, 5}, {40, 6}}};
    for (const auto &[t, v] : raw) {
        RecorderPoint p;
        p.timeMs = t;
        p.value = v;
        points.push_back(p);
    }
    RecorderSeries pen = paintPen({});
    // Set directly, because paintPen can only space samples evenly.
    pen.points = RecorderPoints(points);
    const struct {
        std::int64_t at;
        std::optional<std::int64_t> time;
        std::optional<double> value;
    } cases[] = {
        {-100, 0, 1},
        {4, 0, 1},
        {5, 0, 1},   // equally near: the earlier
        {6, 10, 2},
        {19, 10, 2}, // 20 has no value; 10 is nearer than 30
        {21, 30, 4}, // the first sample at 30 that has a value
        {35, 30, 4}, // a tie between 30 and 40: the earlier, the first of 30 with a value
        {36, 40, 6},
        {1000, 40, 6},
    };
    for (const auto &c : cases) {
        const std::optional<RecorderPoint> s = recorderNearestSample(pen, c.at);
        // Stops the test here on an empty result, since the next lines dereference it.
        ASSERT_TRUE(s.has_value()) << c.at;
        EXPECT_EQ(s->timeMs, *c.time) << c.at;
        EXPECT_EQ(s->value, *c.value) << c.at;
    }
    // With no samples, or only gaps, there is nothing to return.
    EXPECT_FALSE(recorderNearestSample(paintPen({}), 5));
    EXPECT_FALSE(recorderNearestSample(paintPen({kPaintGap, kPaintGap}), 5));
}

TEST(RecorderHelpers, HistoryCellsWithinThreeMeanSpacings)
{
    const RecorderSeries live = paintPen({1, 2, 3}, Qt::red, 60'000);
    // Starts one day earlier, so old sample i lines up with live sample i once shifted by the
    // track's 86,400,000 ms.
    RecorderSeries old = paintPen({10, 20, 30, 40}, Qt::red, 60'000, kPaintT0 - 86'400'000);
    // Shares the values and short name of old and differs only in its label, so the empty cell for
    // the track that holds it alone shows that the label decides the match.
    RecorderSeries other = old;
    other.label = u"Pressure"_s;
    const RecorderHistoryTrack day{u"1d"_s, std::chrono::milliseconds(86'400'000), {other, old}};
    const RecorderHistoryTrack missing{u"30d"_s, std::chrono::milliseconds(30LL * 86'400'000), {other}};
    // Three spacings of 60,000 ms make 180,000. A single sample has no spacing, hence 0.
    EXPECT_DOUBLE_EQ(recorderHistoryToleranceMs(old), 3 * 60'000);
    EXPECT_DOUBLE_EQ(recorderHistoryToleranceMs(paintPen({1})), 0);

    const QList<RecorderHistoryTrack> tracks{day, missing};
    const auto cells = recorderHistoryCells(kPaintT0 + 60'000, tracks, live);
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0], u"20.0"_s) << "in the live pen's format";
    EXPECT_FALSE(cells[1]) << "a track without the pen";
    // Three spacings past the last old sample still reads it; further does not.
    EXPECT_EQ(recorderHistoryCells(kPaintT0 + 6 * 60'000, tracks, live)[0], u"40.0"_s);
    // Shifted by a day, the last old sample falls at minute 3. Minute 6 is 180,000 ms away,
    // exactly the tolerance, and one more millisecond is outside.
    EXPECT_FALSE(recorderHistoryCells(kPaintT0 + 6 * 60'000 + 1, tracks, live)[0]);
}

TEST(RecorderHelpers, DashedLinesFollowTheirPattern)
{
    QImage image(40, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The enclosing block ends the painter before the pixels are read.
        QPainter p(&image);
        const std::array<double, 2> pattern{4, 3};
        recorderDashLine(p, QPointF(0, 1.5), QPointF(40, 1.5), Qt::white, pattern, 1);
        recorderDashLine(p, QPointF(5, 1.5), QPointF(5, 1.5), Qt::white, pattern, 1); // a point: nothing
    }
    QString row;
    for (int x = 0; x < 40; ++x)
        row += qAlpha(image.pixel(x, 1)) > 128 ? u'#' : u'.';
    EXPECT_EQ(row, u"####...####...####...####...####...####."_s);
    // The limits are reversed here, which std::clamp leaves undefined; the helper must return the
    // first one.
    EXPECT_DOUBLE_EQ(recorderClampSafe(5, 10, 0), 10);
    EXPECT_DOUBLE_EQ(recorderClampSafe(15, 0, 10), 10);
    EXPECT_EQ(recorderAlphaBlend(recorderWithOpacity(Qt::white, 0.5), Qt::black), QColor(128, 128, 128));
}

} // namespace
} // namespace korvo
