// The summary strip: its form, head, reading line, severity word, suffixes,
// the fit among its shorter lines, its spans, and the body drawn as a
// button (taps, spoken label, pictures).
#include "features/dashboard_viewer/state/summarystrip.h"
#include "features/dashboard_viewer/ui/summaryring.h"
#include "features/dashboard_viewer/ui/summarystripbody.h"

#include "design_system/tokens/appearancemode.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>
#include <limits>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The tallies are positional, in the order alarm, warning, stale, no data, no limits, readings.
// Swapping two ints still compiles, so check the order when reading the tables below: (0, 0, 1, 0,
// 3, 12) is 12 readings, of which 1 is stale and 3 have no limits.
SectionCounts sstripCounts(int alarm, int warning, int stale, int noData, int noLimits, int readings)
{
    return SectionCounts{alarm, warning, stale, noData, noLimits, readings};
}

ReadingState sstripState(const QString &label, SafetyFamily family, const QString &display,
                         std::optional<QString> suffix, ReadingDirection direction, bool outer = false)
{
    ReadingState state;
    state.label = label;
    state.displayText = display;
    state.suffix = std::move(suffix);
    state.text = display + state.suffix.value_or(QString());
    state.value = display.toDouble();
    state.family = family;
    state.direction = direction;
    state.outer = outer;
    return state;
}

// The id matters more than the rest of the panel: it is the number the strip's jump signal is
// expected to carry when the line is tapped.
DashboardPanelReading sstripReading(int id, ReadingState state)
{
    Panel panel;
    panel.id = id;
    panel.type = u"stat"_s;
    panel.title = state.label;
    return DashboardPanelReading{panel, std::nullopt, std::move(state)};
}

// An abnormal page with 2 alarms and 1 warning among 3 readings. The worst one is high and outer,
// which makes its severity word HIHI. Pending and stale only add suffixes; the page stays abnormal
// with them.
DashboardPageSummary sstripBoiler(int pending = 0, int stale = 0)
{
    return DashboardPageSummary{
        sstripCounts(2, 1, stale, 0, 0, 3),
        sstripReading(7, sstripState(u"Boiler pressure"_s, SafetyFamily::alarm, u"12.5"_s, u" kPa"_s,
                                     ReadingDirection::high, true)),
        pending, 0, 0};
}

// No worst reading and no alarm or warning tally. One stale reading and three without limits do
// not take the page out of "All normal"; they only appear as suffixes.
DashboardPageSummary sstripAllNormal()
{
    return DashboardPageSummary{sstripCounts(0, 0, 1, 0, 3, 12), std::nullopt, 0, 0, 0};
}

// The total in the loading line is the sum of three numbers: 4 readings in, 7 pending and 1
// unavailable give "4 of 12 readings".
DashboardPageSummary sstripLoading()
{
    return DashboardPageSummary{sstripCounts(0, 0, 0, 0, 0, 4), std::nullopt, 7, 1, 0};
}

// Charts are counted apart from readings, so a page of three charts has no readings and still has
// something to say in its head.
DashboardPageSummary sstripOnlyCharts()
{
    return DashboardPageSummary{{}, std::nullopt, 0, 0, 3};
}

// 7 px a character: easy sums for the fit.
double sstripMeasure(const QString &text)
{
    return 7.0 * static_cast<double>(text.size());
}

} // namespace

TEST(SummaryStripTest, LinesOfEachForm)
{
    // The suffix "%" has no leading space, yet the expected line is "81 % WARN": outside the
    // mapped case the line joins display and suffix with a space of its own and does not use the
    // state's text.
    const DashboardPageSummary warning{
        sstripCounts(0, 1, 0, 0, 0, 1),
        sstripReading(3, sstripState(u"Tank level"_s, SafetyFamily::warning, u"81"_s, u"%"_s, ReadingDirection::none)),
        0, 0, 0};
    // A mapped value speaks for itself: the line shows "Tripped" in place of the text "1", and no
    // severity word follows although the family is alarm.
    ReadingState tripped = sstripState(u"Pump 3"_s, SafetyFamily::alarm, u"1"_s, std::nullopt, ReadingDirection::none);
    tripped.mapped = true;
    tripped.mappedText = u"Tripped"_s;
    const DashboardPageSummary mapped{sstripCounts(1, 0, 0, 0, 0, 1), sstripReading(4, tripped), 0, 0, 0};

    const struct {
        const char *name;
        DashboardPageSummary summary;
        SummaryForm form;
        // The phone flag drops the worst reading's value and severity word but keeps its label;
        // the suffixes flag drops the trailing counts such as "1 stale". The two are independent
        // arguments of summaryLine.
        bool phone;
        bool suffixes;
        QString line;
    } cases[] = {
        {"only charts", sstripOnlyCharts(), SummaryForm::noReadings, false, true, u"No readings · 3 charts"_s},
        {"one chart", {{}, std::nullopt, 0, 0, 1}, SummaryForm::noReadings, false, true, u"No readings · 1 chart"_s},
        {"nothing", {}, SummaryForm::noReadings, false, true, u"No readings"_s},
        {"all normal", sstripAllNormal(), SummaryForm::allNormal, false, true,
         u"All normal · 12 readings · 3 without limits · 1 stale"_s},
        {"all normal, short", sstripAllNormal(), SummaryForm::allNormal, false, false, u"All normal · 12 readings"_s},
        {"one normal", {sstripCounts(0, 0, 0, 0, 0, 1), std::nullopt, 0, 0, 0}, SummaryForm::allNormal, false, true,
         u"All normal · 1 reading"_s},
        {"loading", sstripLoading(), SummaryForm::loading, false, true, u"Loading · 4 of 12 readings · 1 unavailable"_s},
        {"loading one", {{}, std::nullopt, 1, 0, 0}, SummaryForm::loading, false, true, u"Loading · 0 of 1 reading"_s},
        {"abnormal", sstripBoiler(), SummaryForm::abnormal, false, true,
         u"2 alarms · 1 warning: Boiler pressure 12.5 kPa HIHI"_s},
        {"abnormal, phone", sstripBoiler(), SummaryForm::abnormal, true, true, u"2 alarms · 1 warning: Boiler pressure"_s},
        {"abnormal with suffixes", sstripBoiler(2, 1), SummaryForm::abnormal, false, true,
         u"2 alarms · 1 warning: Boiler pressure 12.5 kPa HIHI · 1 stale · 2 loading"_s},
        {"one warning", warning, SummaryForm::abnormal, false, true, u"1 warning: Tank level 81 % WARN"_s},
        {"mapped", mapped, SummaryForm::abnormal, false, true, u"1 alarm: Pump 3 Tripped"_s},
        // A worst reading without an alarm or warning tally is not abnormal.
        {"worst without tallies", {sstripCounts(0, 0, 0, 0, 0, 1), sstripBoiler().worst, 0, 0, 0},
         SummaryForm::allNormal, false, true, u"All normal · 1 reading"_s},
    };
    for (const auto &c : cases) {
        // The form and the line are checked from the same summary, so a change to the order in
        // which forms are chosen shows up in both. Abnormal comes before loading: the boiler page
        // with 2 pending still leads with its alarms.
        EXPECT_EQ(summaryFormOf(c.summary), c.form) << c.name;
        EXPECT_EQ(summaryLine(c.summary, c.phone, c.suffixes), c.line) << c.name;
    }
    // The chart count belongs to the head, not to the suffixes, which is why it survives in the
    // short line.
    EXPECT_TRUE(summarySuffixes(sstripOnlyCharts()).isEmpty());
    // The head stops before "1 unavailable", which is a suffix even while the page is loading.
    EXPECT_EQ(summaryHead(sstripLoading()), u"Loading · 4 of 12 readings"_s);
}

// A page where nothing pending is left and no reading came with data is
// never "All normal": it says what is known beside the neutral ring.
TEST(SummaryStripTest, APageWithNothingReadIsNeverAllNormal)
{
    // The short line is the one without suffixes. In the third case all 3 readings lack data, so
    // the head says "No readings" and keeps its 4 charts, while stale, no data and unavailable
    // follow in that order and are dropped when short.
    const struct {
        const char *name;
        DashboardPageSummary summary;
        QString line;
        QString shortLine;
    } cases[] = {
        {"every query failed", {{}, std::nullopt, 0, 5, 0}, u"No readings · 5 unavailable"_s, u"No readings"_s},
        {"every reading without data", {sstripCounts(0, 0, 0, 9, 0, 9), std::nullopt, 0, 0, 0},
         u"No readings · 9 no data"_s, u"No readings"_s},
        {"both, stale, with charts", {sstripCounts(0, 0, 2, 3, 0, 3), std::nullopt, 0, 2, 4},
         u"No readings · 4 charts · 2 stale · 3 no data · 2 unavailable"_s, u"No readings · 4 charts"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(summaryFormOf(c.summary), SummaryForm::allNormal);
        EXPECT_EQ(summaryLine(c.summary, false, true), c.line);
        EXPECT_EQ(summaryLine(c.summary, false, false), c.shortLine);
        const ds::FernloColors &colors = ds::FernloColors::forAppearance(ds::AppearanceMode::dark);
        const QList<SummarySpan> spans = SummaryStripBody::spans(c.summary, {false, true}, colors);
        // The size is asserted before the spans are indexed, since reading past the end of the
        // list would stop the whole test program. A failure here ends the test, so later cases do
        // not run.
        ASSERT_EQ(spans.size(), 2);
        EXPECT_EQ(spans[0].kind, SummarySpan::Kind::ring);
        EXPECT_EQ(spans[0].color, colors.textSecondary);
        EXPECT_EQ(spans[1].text, c.line);
        // At scale 1 the ring takes 8 and its gap 4, hence the 12. "No readings · 5 unavailable"
        // has 27 characters, so its width is 27 × 7 + 12 = 201.
        EXPECT_EQ(SummaryStripBody::width(c.summary, {false, true}, sstripMeasure, 1), 7.0 * c.line.size() + 12);
    }
    // One reading with data beside failed ones is told as it is, never as
    // "All normal".
    EXPECT_EQ(summaryLine({sstripCounts(0, 0, 0, 0, 0, 1), std::nullopt, 0, 4, 0}, false, true),
              u"1 reading · 4 unavailable"_s);
    // Anything still pending makes the page loading, even beside failed queries. The failed ones
    // count in the total: 0 readings, 2 pending and 3 unavailable give "0 of 5 readings".
    EXPECT_EQ(summaryLine({{}, std::nullopt, 2, 3, 0}, false, true), u"Loading · 0 of 5 readings · 3 unavailable"_s);
}

// Readings beside tiles that could not be shown (failed, or refused when the
// dashboard was read): the readings with the unavailable count, the neutral
// ring, and "All normal" only when every panel was read.
TEST(SummaryStripTest, ReadingsBesideUnavailableTilesAreNeverAllNormal)
{
    // Readings without data still count in a partly read head: 3 readings with 1 lacking data is
    // told as "3 readings · … · 1 no data". Only when none of them has data does the head become
    // "No readings".
    const struct {
        const char *name;
        DashboardPageSummary summary;
        SummaryForm form;
        QString line;
        QString shortLine;
    } cases[] = {
        {"5 refused beside 7 readings", {sstripCounts(0, 0, 0, 0, 5, 7), std::nullopt, 0, 5, 0},
         SummaryForm::partlyRead, u"7 readings · 5 without limits · 5 unavailable"_s, u"7 readings"_s},
        {"7 of 8 refused", {sstripCounts(0, 0, 0, 0, 0, 1), std::nullopt, 0, 7, 0}, SummaryForm::partlyRead,
         u"1 reading · 7 unavailable"_s, u"1 reading"_s},
        {"refused, stale and no data", {sstripCounts(0, 0, 1, 1, 0, 3), std::nullopt, 0, 2, 2},
         SummaryForm::partlyRead, u"3 readings · 1 stale · 1 no data · 2 unavailable"_s, u"3 readings"_s},
        {"all refused", {{}, std::nullopt, 0, 4, 0}, SummaryForm::nothingRead, u"No readings · 4 unavailable"_s,
         u"No readings"_s},
        {"every panel read", {sstripCounts(0, 0, 0, 0, 0, 7), std::nullopt, 0, 0, 0}, SummaryForm::allNormal,
         u"All normal · 7 readings"_s, u"All normal · 7 readings"_s},
    };
    const ds::FernloColors &colors = ds::FernloColors::forAppearance(ds::AppearanceMode::dark);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summaryFormOf(c.summary), c.form);
        EXPECT_EQ(summaryLine(c.summary, false, true), c.line);
        EXPECT_EQ(summaryLine(c.summary, false, false), c.shortLine);
        const QList<SummarySpan> spans = SummaryStripBody::spans(c.summary, {false, true}, colors);
        ASSERT_EQ(spans.size(), 2);
        // The ring is the same kind of span for nothing read, partly read and all normal, so the
        // words alone tell these forms apart.
        EXPECT_EQ(spans[0].kind, SummarySpan::Kind::ring);
        EXPECT_EQ(spans[1].text, c.line);
    }
}

TEST(SummaryStripTest, ReadingLinesAndSeverityWords)
{
    // The suffix has a space on both sides on purpose. Lines built from display and suffix must
    // trim it, giving "3 m³/h HI" with single spaces, while a mapped line takes the text untouched
    // and keeps the trailing space.
    const auto state = [](SafetyFamily family, ReadingDirection direction, bool outer = false) {
        return sstripState(u"Flow"_s, family, u"3"_s, u" m³/h "_s, direction, outer);
    };
    // Alarm and high are kept on the mapped state to prove that mapping wins over both: without
    // that rule the word would be HI.
    ReadingState mapped = state(SafetyFamily::alarm, ReadingDirection::high);
    mapped.mapped = true;
    ReadingState mappedNoText = mapped;
    // With neither mapped text nor text the line is the bare label, with no space left hanging
    // after it.
    mappedNoText.text.clear();
    // No data is neutral in family but still gets a word, so that check has to come before the
    // neutral case, which otherwise yields none.
    ReadingState noData = state(SafetyFamily::neutral, ReadingDirection::none);
    noData.noData = true;
    noData.text = u"No data"_s;
    ReadingState stale = state(SafetyFamily::neutral, ReadingDirection::none);
    stale.isStale = true;
    ReadingState prefixed = state(SafetyFamily::neutral, ReadingDirection::none);
    // The prefix sits directly against the displayed value, "≈3", while the unit keeps its space.
    prefixed.prefix = u"≈"_s;

    const struct {
        const char *name;
        ReadingState state;
        std::optional<QString> word;
        QString line;
    } cases[] = {
        {"mapped, text", mapped, std::nullopt, u"Flow 3 m³/h "_s},
        {"mapped, no text", mappedNoText, std::nullopt, u"Flow"_s},
        {"no data", noData, u"NO DATA"_s, u"Flow No data NO DATA"_s},
        {"low outer", state(SafetyFamily::alarm, ReadingDirection::low, true), u"LOLO"_s, u"Flow 3 m³/h LOLO"_s},
        {"low", state(SafetyFamily::warning, ReadingDirection::low), u"LO"_s, u"Flow 3 m³/h LO"_s},
        {"high outer", state(SafetyFamily::alarm, ReadingDirection::high, true), u"HIHI"_s, u"Flow 3 m³/h HIHI"_s},
        {"high", state(SafetyFamily::warning, ReadingDirection::high), u"HI"_s, u"Flow 3 m³/h HI"_s},
        {"warning", state(SafetyFamily::warning, ReadingDirection::none), u"WARN"_s, u"Flow 3 m³/h WARN"_s},
        {"alarm", state(SafetyFamily::alarm, ReadingDirection::none), u"ALARM"_s, u"Flow 3 m³/h ALARM"_s},
        {"neutral, stale", stale, u"STALE"_s, u"Flow 3 m³/h STALE"_s},
        {"neutral", state(SafetyFamily::neutral, ReadingDirection::high), std::nullopt, u"Flow 3 m³/h"_s},
        {"prefix", prefixed, std::nullopt, u"Flow ≈3 m³/h"_s},
    };
    for (const auto &c : cases) {
        // Direction is more exact than family, so a low warning reads LO and not WARN; WARN and
        // ALARM remain for states without a direction. A neutral state that is high gets no word,
        // so direction counts only once the family is abnormal.
        EXPECT_EQ(severityWordOf(c.state), c.word) << c.name;
        EXPECT_EQ(summaryReadingLine(c.state), c.line) << c.name;
    }
}

TEST(SummaryStripTest, FitTakesTheFirstCandidateThatFits)
{
    // One stale reading gives the line a suffix. Without it the first two candidates would be
    // equally wide and the step between them could not be tested.
    const DashboardPageSummary summary = sstripBoiler(0, 1);
    // Two glyphs of 10 and their gaps of 4.
    const double full = 7.0 * summaryLine(summary, false, true).size() + 28;
    // With 7 px a character the three lines of 61, 51 and 37 characters measure 455, 385 and 287,
    // marks included. The table below steps over each of these edges by one pixel.
    const double noSuffix = 7.0 * summaryLine(summary, false, false).size() + 28;
    const double phone = 7.0 * summaryLine(summary, true, false).size() + 28;
    EXPECT_DOUBLE_EQ(SummaryStripBody::width(summary, {false, true}, sstripMeasure, 1.0), full);

    // A width equal to the line's still fits, so 455 takes the full line and 454 the next one.
    // Infinity and NaN count as no limit; NaN needs care because every ordered comparison with it
    // is false, which would otherwise end at the last candidate.
    const struct {
        double width;
        SummaryFitChoice choice;
    } cases[] = {
        {std::numeric_limits<double>::infinity(), {false, true}},
        {std::nan(""), {false, true}},
        {full, {false, true}},
        {full - 1, {false, false}},
        {noSuffix, {false, false}},
        {noSuffix - 1, {true, false}},
        {phone, {true, false}},
        {10, {true, false}}, // nothing fits: the last, cut
    };
    for (const auto &c : cases)
        EXPECT_EQ(SummaryStripBody::fit(summary, false, c.width, sstripMeasure, 1.0), c.choice) << c.width;
    // Given the phone flag there is no third candidate.
    EXPECT_EQ(SummaryStripBody::fit(summary, true, 10, sstripMeasure, 1.0), (SummaryFitChoice{true, false}));
    // The flag only narrows the list: on a phone the lines with the reading's value are never
    // tried, and a width too small for both ends at the one without suffixes.
    EXPECT_EQ(summaryFitCandidates(true).size(), 2);

    // The ring of 8 × scale; loading adds no mark.
    EXPECT_DOUBLE_EQ(SummaryStripBody::width(sstripAllNormal(), {false, false}, sstripMeasure, 1.2),
                     7.0 * 24 + 8 * 1.2 + 4);
    // "Loading · 4 of 12 readings" has 26 characters, so 182 at every scale as there is no mark to
    // grow. The all normal line above does change with scale: 168 of text, a ring of 9.6 and a gap
    // that stays 4.
    EXPECT_DOUBLE_EQ(SummaryStripBody::width(sstripLoading(), {false, false}, sstripMeasure, 1.2), 7.0 * 26);
}

// Real font widths differ between machines, so only the style's size and weight are pinned as
// numbers; the measure itself is tested by comparison, a longer line and a larger type scale both
// being wider.
TEST(SummaryStripTest, MeasureUsesTheStripStyle)
{
    const ds::FernloTypography type = ds::FernloTypography::scaled(1.0);
    EXPECT_EQ(summaryStripTextStyle(type).fontSize, 14);
    EXPECT_EQ(summaryStripTextStyle(type).fontWeight, 500);
    const SummaryTextMeasure measure = summaryTextMeasure(ds::TextEnvironment{}, type);
    const SummaryTextMeasure larger = summaryTextMeasure(ds::TextEnvironment{}, ds::FernloTypography::scaled(1.2));
    const QString line = summaryLine(sstripBoiler(), false, true);
    EXPECT_GT(measure(line), measure(u"2 alarms"_s));
    EXPECT_GT(larger(line), measure(line));
}

TEST(SummaryStripTest, SpansCarryMarksAndColours)
{
    using Kind = SummarySpan::Kind;
    const ds::FernloColors &colors = ds::FernloColors::dark();
    const QList<SummarySpan> abnormal = SummaryStripBody::spans(sstripBoiler(0, 1), {false, true}, colors);
    // Each span lists kind, text, colour, weight and the gap after it. Marks carry no text and no
    // colour here, and have a gap of 4; text spans have none because their separators are text.
    // Joined, the texts must equal the line that was measured, or the fit would be wrong.
    const QList<SummarySpan> expected{
        {Kind::alarmGlyph, {}, {}, 500, 4},
        {Kind::text, u"2 alarms"_s, colors.criticalText, 500, 0},
        {Kind::text, u" · "_s, colors.textSecondary, 500, 0},
        {Kind::warningGlyph, {}, {}, 500, 4},
        {Kind::text, u"1 warning"_s, colors.warningText, 500, 0},
        {Kind::text, u": "_s, colors.textSecondary, 500, 0},
        {Kind::text, u"Boiler pressure 12.5 kPa HIHI"_s, colors.textPrimary, 600, 0},
        {Kind::text, u" · 1 stale"_s, colors.textSecondary, 500, 0},
    };
    EXPECT_EQ(abnormal, expected);
    const QList<SummarySpan> phone = SummaryStripBody::spans(sstripBoiler(0, 1), {true, false}, colors);
    // Seven spans are the eight above less the suffix. The reading span stays but holds only the
    // label.
    ASSERT_EQ(phone.size(), 7);
    EXPECT_EQ(phone.last().text, u"Boiler pressure"_s);

    const QList<SummarySpan> normal = SummaryStripBody::spans(sstripAllNormal(), {false, true}, colors);
    ASSERT_EQ(normal.size(), 2);
    EXPECT_EQ(normal[0], (SummarySpan{Kind::ring, {}, colors.textSecondary, 500, 4}));
    EXPECT_EQ(normal[1].text, u"All normal · 12 readings · 3 without limits · 1 stale"_s);
    const QList<SummarySpan> loading = SummaryStripBody::spans(sstripLoading(), {false, true}, colors);
    // Without a mark the loading line is a single span: head and suffix share one colour and
    // weight, so there is nothing to split.
    ASSERT_EQ(loading.size(), 1);
    EXPECT_EQ(loading[0].kind, Kind::text);
}

TEST(SummaryStripTest, PlacesCutTheTextCrossingTheEnd)
{
    using Kind = SummarySpan::Kind;
    const QList<SummarySpan> spans{{Kind::alarmGlyph, {}, {}, 500, 4},
                                   {Kind::text, u"2 alarms"_s, {}, 500, 0},
                                   {Kind::text, u": Boiler"_s, {}, 600, 0},
                                   {Kind::text, u" · 1 stale"_s, {}, 500, 0}};
    // Ten for a mark is the same glyph size the fit test uses; the gap is not part of this width,
    // as the placing adds it from the span.
    const auto widthOf = [](const SummarySpan &span) {
        return span.kind == Kind::text ? sstripMeasure(span.text) : 10.0;
    };
    // Glyph 0..10, gap, "2 alarms" 14..70, ": Boiler" 70..126, rest 126..196.
    const QList<SummarySpanPlace> wide = placeSummarySpans(spans, 500, widthOf);
    // A place is the start, the width, whether it is shown and whether it is cut. The last text
    // starts at 126 and its 10 characters take 70, well inside 500.
    EXPECT_EQ(wide[3], (SummarySpanPlace{126, 70, true, false}));
    const QList<SummarySpanPlace> narrow = placeSummarySpans(spans, 100, widthOf);
    EXPECT_EQ(narrow[1], (SummarySpanPlace{14, 56, true, false}));
    // ": Boiler" would run from 70 to 126, so in a line of 100 it keeps 30 and is marked as cut.
    // The next span would start beyond the end and is hidden, so no text follows a cut one.
    EXPECT_EQ(narrow[2], (SummarySpanPlace{70, 30, true, true}));
    EXPECT_FALSE(narrow[3].visible);
    const QList<SummarySpanPlace> tiny = placeSummarySpans(spans, 5, widthOf);
    EXPECT_TRUE(tiny[0].visible); // clipped by the line
    // The text would start at 14, past the end at 5, so it is hidden and not given a zero or
    // negative width.
    EXPECT_FALSE(tiny[1].visible);
}

TEST(SummaryStripTest, RingPaintsACircleOnlyInABox)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared before its alpha values can
    // prove what was painted.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read; an image should not be
        // inspected while a painter is still active on it.
        QPainter painter(&image);
        RingPainter(Qt::red).paint(painter, QSizeF(16, 16));
    }
    EXPECT_GT(qAlpha(image.pixel(8, 1)), 0);  // on the circle
    EXPECT_EQ(qAlpha(image.pixel(8, 8)), 0);  // hollow
    QImage empty(4, 4, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    {
        QPainter painter(&empty);
        // A box with no width must paint nothing, not a dot or a line.
        RingPainter(Qt::red).paint(painter, QSizeF(0, 4));
    }
    EXPECT_EQ(qAlpha(empty.pixel(2, 2)), 0);
    // Colours are compared by value, so the named red and its RGB form ask for no repaint, while a
    // real change of colour does.
    EXPECT_FALSE(RingPainter(Qt::red).shouldRepaint(RingPainter(QColor(255, 0, 0))));
    EXPECT_TRUE(RingPainter(Qt::red).shouldRepaint(RingPainter(Qt::blue)));
}

namespace {

// The root counts the jumps and keeps the last panel id, so a test can tell no jump (0 and -1)
// from a wrong one. The body leaves 16 on each side: a root of 900 gives it 868, one of 200 only
// 168.
constexpr auto sstripDocument = R"qml(
import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardViewer

Rectangle {
    property alias body: body
    property int jumps: 0
    property int jumpedTo: -1
    color: Fernlo.colors.surface
    SummaryStripBody {
        id: body
        objectName: "body"
        x: 16
        width: parent.width - 32
        anchors.verticalCenter: parent.verticalCenter
        onJump: (panelId) => { jumps += 1; jumpedTo = panelId }
    }
}
)qml";

// The QML property takes this wrapper type inside a QVariant, so tests wrap a plain summary before
// setting it.
DashboardSummaryValue sstripValue(const DashboardPageSummary &summary)
{
    DashboardSummaryValue value;
    value.value = summary;
    return value;
}

} // namespace

TEST(SummaryStripTest, TappingJumpsOnlyToAWorstReading)
{
    korvo::testing::QmlFixture qml({.appFonts = true});
    qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    QQuickItem *root = qml.showSource(sstripDocument, QSize(900, 64));
    ASSERT_TRUE(root);
    QQuickItem *body = qml.item(u"body"_s);
    auto *line = qobject_cast<SummaryStripBodyItem *>(qml.item(u"summary-strip-line"_s));
    // The cast gives null both when the item is missing and when it has another type; either must
    // stop the test before the pointers are used.
    ASSERT_TRUE(body && line);

    body->setProperty("summary", QVariant::fromValue(sstripValue(sstripAllNormal())));
    qml.settle();
    // Without a worst reading there is no panel to jump to, so the whole button is disabled and
    // the click below must leave the counter at 0.
    EXPECT_FALSE(body->isEnabled());
    qml.click(qml.item(u"summary-strip-tap"_s));
    EXPECT_EQ(root->property("jumps").toInt(), 0);
    EXPECT_EQ(line->spokenLabel(), u"All normal · 12 readings · 3 without limits · 1 stale"_s);
    EXPECT_TRUE(qml.visibleItem(u"summary-ring"_s));

    // The changed line is raised for screen readers; a refit to the same
    // line is not.
    QSignalSpy announced(line, &SummaryStripBodyItem::announced);
    // The spy was made after the first summary had settled, so the count of 1 belongs to this
    // change alone.
    body->setProperty("summary", QVariant::fromValue(sstripValue(sstripBoiler())));
    qml.settle();
    EXPECT_EQ(announced.count(), 1);
    // One more pixel forces a new fit that ends in the same choice. Raising the line on every fit
    // would make a screen reader repeat it during a resize.
    line->setWidth(line->width() + 1);
    EXPECT_EQ(announced.count(), 1);

    EXPECT_TRUE(body->isEnabled());
    EXPECT_EQ(line->spokenLabel(), u"2 alarms · 1 warning: Boiler pressure 12.5 kPa HIHI"_s);
    qml.click(qml.item(u"summary-strip-tap"_s));
    EXPECT_EQ(root->property("jumps").toInt(), 1);
    // 7 is the panel id given to the boiler reading, carried from the summary through the tap to
    // the signal.
    EXPECT_EQ(root->property("jumpedTo").toInt(), 7);

    // A narrow strip speaks the shorter line it shows.
    qml.window->resize(200, 64);
    root->setWidth(200);
    qml.settle();
    // The label follows the choice made by the fit, so value, severity word and suffixes leave the
    // spoken line together with the drawn one.
    EXPECT_EQ(line->choice(), (SummaryFitChoice{true, false}));
    EXPECT_EQ(line->spokenLabel(), u"2 alarms · 1 warning: Boiler pressure"_s);
}

// A push that changes the worst reading's value keeps the line's items:
// the spans are read again in place, and only the text that changed is laid
// out again (the others keep their text and size).
TEST(SummaryStripTest, ANewReadingKeepsTheLinesItems)
{
    korvo::testing::QmlFixture qml({.appFonts = true});
    qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    QQuickItem *root = qml.showSource(sstripDocument, QSize(900, 64));
    ASSERT_TRUE(root);
    QQuickItem *body = qml.item(u"body"_s);
    auto *line = qobject_cast<SummaryStripBodyItem *>(qml.item(u"summary-strip-line"_s));
    ASSERT_TRUE(body && line);
    // Walks the item tree level by level and keeps the visible text items. The type is matched by
    // class name, which also accepts types derived from it, so the test needs no private Qt Quick
    // header.
    const auto texts = [&] {
        QList<QQuickItem *> found;
        QList<QQuickItem *> open{line};
        while (!open.isEmpty()) {
            QQuickItem *item = open.takeFirst();
            open.append(item->childItems());
            if (item->inherits("QQuickText") && item->isVisible())
                found.append(item);
        }
        return found;
    };
    body->setProperty("summary", QVariant::fromValue(sstripValue(sstripBoiler())));
    qml.settle();
    const QList<QQuickItem *> before = texts();
    ASSERT_FALSE(before.isEmpty());
    // The words are copied now because the same items are expected to change in place; read later
    // they would already show the new value.
    QStringList wordsBefore;
    for (QQuickItem *text : before)
        wordsBefore.append(text->property("text").toString());
    // Makes sure the old value is among the texts found, otherwise the count of changed items
    // below would prove nothing.
    ASSERT_TRUE(wordsBefore.join(QString()).contains(u"12.5"_s));

    DashboardPageSummary next = sstripBoiler();
    // Only the value differs, 12.5 against 12.7. Label, family, direction, panel id and tallies
    // stay, so the form and the number of spans cannot change.
    next.worst = sstripReading(7, sstripState(u"Boiler pressure"_s, SafetyFamily::alarm, u"12.7"_s, u" kPa"_s,
                                              ReadingDirection::high, true));
    body->setProperty("summary", QVariant::fromValue(sstripValue(next)));
    qml.settle();
    const QList<QQuickItem *> after = texts();
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (qsizetype i = 0; i < after.size(); ++i) {
        EXPECT_TRUE(after.contains(before[i])) << "the line's text items stay";
        // Each old item is compared with its own earlier words. The bounds below ask for at least
        // one change, so the push arrived, and fewer than all, so the unchanged spans kept their
        // text.
        changed += before[i]->property("text").toString() != wordsBefore[i] ? 1 : 0;
    }
    EXPECT_GE(changed, 1);
    EXPECT_LT(changed, after.size());
    EXPECT_EQ(line->spokenLabel(), u"2 alarms · 1 warning: Boiler pressure 12.7 kPa HIHI"_s);
}

TEST(SummaryStripTest, PicturesOfEachForm)
{
    // The name becomes part of the picture's name, so renaming a form also renames its pictures.
    const struct {
        const char *name;
        DashboardPageSummary summary;
    } forms[] = {
        {"abnormal", sstripBoiler(2, 1)},
        {"loading", sstripLoading()},
        {"allnormal", sstripAllNormal()},
        {"noreadings", sstripOnlyCharts()},
    };
    korvo::testing::QmlFixture qml({.appFonts = true});
    qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    for (const int width : {360, 900}) {
        for (const auto &form : forms) {
            // The document is loaded anew for each form and width, so no earlier choice or line
            // carries over into a picture. The two appearances then share one scene, which also
            // exercises the change of colours.
            QQuickItem *root = qml.showSource(sstripDocument, QSize(width, 64));
            ASSERT_TRUE(root);
            qml.item(u"body"_s)->setProperty("summary", QVariant::fromValue(sstripValue(form.summary)));
            for (const auto mode : {ds::AppearanceMode::dark, ds::AppearanceMode::light}) {
                // Gives names such as "abnormal-360-dark". Form, width and appearance are all in
                // it, so the 16 pictures of these loops do not overwrite one another.
                const QString name = u"%1-%2-%3"_s.arg(QString::fromLatin1(form.name)).arg(width).arg(
                    mode == ds::AppearanceMode::dark ? u"dark"_s : u"light"_s);
                qml.picture(u"png-summary"_s, name, mode);
            }
        }
    }
    // Too narrow for every line: the last one, cut with an ellipsis.
    ASSERT_TRUE(qml.showSource(sstripDocument, QSize(220, 64)));
    // Pending and stale are both set so that the full line is at its longest, while the body has
    // only 188 left of the 220.
    qml.item(u"body"_s)->setProperty("summary", QVariant::fromValue(sstripValue(sstripBoiler(2, 1))));
    qml.picture(u"png-summary"_s, u"abnormal-cut-220-dark"_s, ds::AppearanceMode::dark);
}
