/*
 * Checks the helpers that decide how an instrument reading is shown and spoken: label shortening,
 * line measuring with its memo, value sizes, state indicators, colours, mapped words and the
 * spoken sentence. A test fills a PaintReadingSpec, turns it into an InstrumentReading with
 * make(), and passes that to Paint, InstrumentIndicator, InstrumentMappedPaint or
 * instrumentSemanticsOf. Label shortening is tested with a fake measure of ten pixels a grapheme,
 * so its expected widths can be worked out by counting. Tests that measure real text belong to the
 * InstrumentPaintTest fixture, which registers the fonts before they run. The line memo is shared
 * by calls to measure(), so the test that counts its entries clears it first.
 */
#include "design_system/components/instruments/instrumentpaint.h"
#include "design_system/components/rows/statusrecipe.h"
#include "design_system/fonts/korvofonts.h"

#include <gtest/gtest.h>

#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;
using namespace korvo::ds::instrumentdetail;

namespace {

// A reading with sensible defaults; tests change what they look at.
struct PaintReadingSpec {
    QString label = u"Feed pressure"_s;
    // Only the shown text: make() passes the number 42.5 whatever stands here, so a test that sets
    // "ok" or "n/a" still has a numeric value behind it.
    QString text = u"42.5"_s;
    // A null text stands for an absent one.
    QString suffix = u" bar"_s;
    InstrumentFamily family = InstrumentFamily::neutral;
    InstrumentDirection direction = InstrumentDirection::none;
    bool outer = false;
    bool mapped = false;
    QString mappedText;
    // Has a visible effect in the mapped neutral checks below, where an unlit state gets weight
    // 600 and a lit one 700.
    bool mappedLit = true;
    bool stale = false;
    bool noData = false;
    QString limitText;
    bool isPrimary = false;

    // Builds a new reading from the current fields on each call, so a test can change a field and
    // call it again without touching readings made earlier.
    [[nodiscard]] InstrumentReading make() const
    {
        // Tests for null, not for empty: a default QString() becomes nullopt. Label and text do
        // not pass through here, so a null one reaches the reading as a null string.
        const auto opt = [](const QString &t) { return t.isNull() ? std::nullopt : std::optional(t); };
        // Without data the value is NaN rather than 42.5; the text is left alone, which is why
        // tests of missing data usually clear it themselves.
        return InstrumentReading(label, text, std::nullopt, opt(suffix), noData ? std::nan("") : 42.5, family, direction,
                                 outer, mapped, opt(mappedText), mappedLit, 0.0, 100.0, {}, std::nullopt, false,
                                 stale, noData, opt(limitText), isPrimary, {});
    }
};

// Ten pixels a grapheme, and every measured text recorded.
struct PaintGraphemeMeasure {
    QStringList seen;
    double operator()(const QString &text)
    {
        seen.append(text);
        // Steps from boundary to boundary: "ABC" stops at 1, 2 and 3, then returns −1, so n is 3
        // and the width 30. A flag spans four code units but is one step. An empty text ends at
        // once and measures 0.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        int n = 0;
        while (finder.toNextBoundary() != -1 && finder.position() > 0)
            ++n;
        return 10.0 * n;
    }
};

class InstrumentPaintTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Suites declared with plain TEST do without it
    // because they measure no real text.
    static void SetUpTestSuite() { registerDesignSystemFonts(); }
};

TEST(InstrumentLabelFit, FitsByMiddleThenEndEllipsisDownToTheFloor)
{
    struct Case { QString label; double maxWidth; QString fitted; };
    // Widths follow from the count: "Boile…charge" is 5 + 1 + 6 = 12 graphemes, exactly 120. In
    // "Tank…evel 12" the tail holds six non-blank characters plus a blank, 4 + 1 + 7 = 12 or 120;
    // the longer head "Tank A" would need 140 and miss 130. The shortest middle form takes 3 + 1 +
    // 6 = 10, so at 60 only an end cut is left. The floor is returned even where it is wider than
    // the limit.
    const Case cases[] = {
        {u""_s, 0, u""_s},
        {u"ABC"_s, 5, u"ABC"_s},                          // three or fewer: never shortened
        {u"ABCDEFGHIJ"_s, 100, u"ABCDEFGHIJ"_s},          // fits exactly
        {u"ABCDEFGHIJ"_s, 99.9995, u"ABCDEFGHIJ"_s},      // within the 0.001 allowance
        {u"Boiler feed pump discharge"_s, 120, u"Boile…charge"_s},
        {u"Pump 1 discharge"_s, 120, u"Pump…charge"_s},   // blanks before the ellipsis dropped
        {u"Tank A level 12"_s, 130, u"Tank…evel 12"_s},   // the tail keeps its blanks
        {u"Boiler feed pump discharge"_s, 60, u"Boile…"_s}, // no middle form fits: cut at the end
        {u"Boiler feed pump discharge"_s, 10, u"Boi…"_s}, // the floor
        {u"ABCDEFGHI"_s, 85, u"ABCDEFG…"_s},              // nine characters: no middle form
        {u"Flow"_s, 0, u"Flo…"_s},
    };
    for (const Case &c : cases) {
        PaintGraphemeMeasure m;
        // std::ref hands over this object instead of a copy, so the texts measured are recorded in
        // m itself.
        EXPECT_EQ(fitInstrumentLabel(c.label, std::ref(m), c.maxWidth), c.fitted) << c.label.toStdString();
    }
}

TEST(InstrumentLabelFit, TriesTheHeadOfThreeWithTheLastSixFirstForTenCharacters)
{
    PaintGraphemeMeasure m;
    // The whole label and both first attempts are ten graphemes, 100 px, and miss 95. Cutting one
    // more from the end gives eight letters and the ellipsis, 90 px.
    EXPECT_EQ(fitInstrumentLabel(u"ABCDEFGHIJ"_s, std::ref(m), 95), u"ABCDEFGH…"_s);
    // Must stop the test here when too few texts were measured, as at(1) and at(2) below would be
    // out of range.
    ASSERT_GE(m.seen.size(), 3);
    EXPECT_EQ(m.seen.at(1), u"ABC…EFGHIJ"_s);
    EXPECT_EQ(m.seen.at(2), u"ABCDEFGHI…"_s);
}

TEST(InstrumentLabelFit, CountsGraphemesNotCodeUnits)
{
    const QString flags = u"🇩🇪🇫🇷🇮🇹🇪🇸"_s;   // four flags, sixteen code units
    const QString threeFlags = u"🇩🇪🇫🇷🇮🇹"_s;
    const QString accents = u"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"_s; // six é of two code points
    PaintGraphemeMeasure m;
    // Three graphemes are returned whole even at 1 px, although they are twelve code units; a
    // count by code units would cut a flag in half.
    EXPECT_EQ(fitInstrumentLabel(threeFlags, std::ref(m), 1), threeFlags);
    EXPECT_EQ(fitInstrumentLabel(flags, std::ref(m), 1), u"🇩🇪🇫🇷🇮🇹…"_s);
    EXPECT_EQ(instrumentLabelFloorText(accents), u"e\u0301e\u0301e\u0301…"_s);
    // Six graphemes need 60 px and five with the ellipsis need 60 as well, so 55 leaves four and
    // the ellipsis, 50 px.
    EXPECT_EQ(fitInstrumentLabel(accents, std::ref(m), 55), u"e\u0301e\u0301e\u0301e\u0301…"_s);
    // The last six graphemes are the whole label, so no head would remain to put before the
    // ellipsis.
    EXPECT_EQ(instrumentLabelTail(accents), std::nullopt);
    // An emoji with a skin-tone modifier and a joiner sequence count once each.
    const QString mixed = u"Pump 👍🏽 line 👩‍🔧 A1B2"_s;
    // Counted from the end, the six non-blank graphemes are 2, B, 1, A, the joiner sequence and
    // the "e" of "line"; the blanks between them come along uncounted.
    EXPECT_EQ(instrumentLabelTail(mixed), u"e 👩‍🔧 A1B2"_s);
    EXPECT_EQ(instrumentLabelFloorText(u"👍🏽👩‍🔧🇩🇪🇫🇷"_s), u"👍🏽👩‍🔧🇩🇪…"_s);
}

TEST(InstrumentLabelFit, TailAndFloor)
{
    EXPECT_EQ(instrumentLabelTail(u"ABCDEF"_s), std::nullopt);      // the whole label
    EXPECT_EQ(instrumentLabelTail(u"A B C D E"_s), std::nullopt);   // five non-blank
    EXPECT_EQ(instrumentLabelTail(u"xABCDEF"_s), u"ABCDEF"_s);
    EXPECT_EQ(instrumentLabelTail(u"Level A B C 1 2 3"_s), u"A B C 1 2 3"_s);
    // Three graphemes count as short enough, blank included, so the text stays as it is. In "Ab
    // cd" the first three are cut off as "Ab " and the blank is dropped before the ellipsis.
    EXPECT_EQ(instrumentLabelFloorText(u"Ab "_s), u"Ab "_s);
    EXPECT_EQ(instrumentLabelFloorText(u"Ab cd"_s), u"Ab…"_s);
}

TEST_F(InstrumentPaintTest, MemoIsClearedWhenANewEntryFindsMoreThan4096)
{
    const InstrumentPaintContext ctx = InstrumentPaintContext::forAppearance(AppearanceMode::dark);
    const InstrumentTextStyle style{ctx.type.caption, Qt::white, kInstrumentLineHeight76};
    clearLineMemo();
    const Line first = measure(ctx.text, u"m0"_s, style);
    // With "m0" this makes 4097 entries. The last insertion finds 4096, which is not more than
    // 4096, so nothing is cleared yet.
    for (int i = 1; i < 4097; ++i)
        (void)measure(ctx.text, u"m"_s + QString::number(i), style);
    EXPECT_EQ(lineMemoSize(), 4097);

    // A text seen before comes from the memo.
    const qint64 layouts = lineMemoLayouts();
    // A hit inserts nothing, so it leaves the memo alone even though it is already above the
    // threshold.
    EXPECT_EQ(measure(ctx.text, u"m0"_s, style), first);
    EXPECT_EQ(lineMemoLayouts(), layouts);

    (void)measure(ctx.text, u"fresh"_s, style);
    // This miss finds 4097 entries, empties the memo and then stores its own line, leaving one.
    EXPECT_EQ(lineMemoSize(), 1);
    EXPECT_EQ(measure(ctx.text, u"m0"_s, style), first);
    // One layout for "fresh" and one for "m0", which went with the clearing and had to be laid out
    // again; the new line must equal the old one.
    EXPECT_EQ(lineMemoLayouts(), layouts + 2);
    EXPECT_EQ(lineMemoSize(), 2);

    // Everything that changes the line is part of the key.
    InstrumentTextStyle tighter = style;
    tighter.lineHeight = 1.0;
    InstrumentTextStyle bolder = style;
    bolder.base.fontWeight = 700;
    TextEnvironment bold = ctx.text;
    bold.boldText = true;
    (void)measure(ctx.text, u"m0"_s, tighter);
    (void)measure(ctx.text, u"m0"_s, bolder);
    (void)measure(bold, u"m0"_s, style);
    // The two entries from before plus one each for the line height, the weight and the bold-text
    // setting. A setting left out of the key would return a stale line and give a smaller count.
    EXPECT_EQ(lineMemoSize(), 5);
    clearLineMemo();
}

TEST_F(InstrumentPaintTest, LinesFollowTheStylesLineBox)
{
    const InstrumentPaintContext ctx = InstrumentPaintContext::forAppearance(AppearanceMode::dark);
    const InstrumentTextStyle label{ctx.type.caption, Qt::white, kInstrumentLineHeight76};
    const Line line = measure(ctx.text, u"Flow"_s, label);
    EXPECT_GT(line.width, 0);
    EXPECT_GE(line.height, 14.0);   // 12 px × 7/6
    EXPECT_LT(line.height, 15.01);
    EXPECT_GT(line.baseline, 0);
    EXPECT_LT(line.baseline, line.height);
    EXPECT_DOUBLE_EQ(rowHeight({}), 0);
    // Lines share one baseline, so the row is the largest baseline plus the largest depth below
    // it, not the tallest line. Here that is 15 from the first line and 10 − 4 = 6 from the third:
    // 21, although the tallest line is 20.
    EXPECT_DOUBLE_EQ(rowHeight({{10, 20, 15}, {5, 14, 12}, {5, 10, 4}}), 15 + 6);
    EXPECT_TRUE(hasNoDescender(u"-12.5 °C"_s));
    EXPECT_FALSE(hasNoDescender(u"12 kg"_s));
    // Accents rise above the letters and do not count as descenders; the "g" in "12 kg" above
    // does.
    EXPECT_TRUE(hasNoDescender(u"NÄN É"_s));
}

TEST_F(InstrumentPaintTest, ValueCandidatesByFormPrimaryAndText)
{
    using F = InstrumentForm;
    struct Case { F form; bool primary; QString text; AppearanceMode mode; QList<ValueCandidate> expected; };
    // Candidates run from the largest to the smallest, and the tighter line height 1.0 comes after
    // 1.1 at the same size. The two phone rows differ only in their text: "100" is offered 1.0,
    // "n/a" is not. In the ledger form a primary reading gets 24 put before the ordinary 20.
    const Case cases[] = {
        {F::ledger, false, u"42.5"_s, AppearanceMode::dark, {{20, 1.1}, {20, 1.0}}},
        {F::ledger, true, u"42.5"_s, AppearanceMode::dark, {{24, 1.1}, {20, 1.1}, {20, 1.0}}},
        {F::stacked, true, u"ok"_s, AppearanceMode::dark, {{28.8, 1.1}, {24, 1.1}}},
        {F::stacked, false, u"ok"_s, AppearanceMode::dark, {{24, 1.1}}},
        {F::comfortable, true, u"-3 °C"_s, AppearanceMode::dark, {{40, 1.1}, {32, 1.1}, {32, 1.0}}},
        {F::phone, true, u"100"_s, AppearanceMode::dark, {{28, 1.1}, {28, 1.0}}},
        {F::phone, true, u"n/a"_s, AppearanceMode::dark, {{28, 1.1}}},
        {F::ledger, false, u"7"_s, AppearanceMode::highContrast, {{24, 1.1}, {24, 1.0}}},
    };
    for (const Case &c : cases) {
        PaintReadingSpec spec;
        spec.text = c.text;
        spec.isPrimary = c.primary;
        const Paint paint(InstrumentPaintContext::forAppearance(c.mode), spec.make(), c.form);
        const QList<ValueCandidate> got = paint.valueCandidates();
        // A wrong count ends the whole test, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(got.size(), c.expected.size()) << toString(c.form).toStdString() << " " << c.text.toStdString();
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got.at(i).fontSize, c.expected.at(i).fontSize, 1e-9) << i;
            EXPECT_DOUBLE_EQ(got.at(i).lineHeight, c.expected.at(i).lineHeight) << i;
        }
    }
}

TEST(InstrumentIndicatorOf, FollowsTheRowsTopToBottom)
{
    using F = InstrumentFamily;
    using D = InstrumentDirection;
    struct Case { PaintReadingSpec spec; InstrumentIndicator expected; };
    // The four flags are positional: outer, mapped, stale, noData. Swapping two still compiles, so
    // keep this order in the rows below.
    const auto spec = [](F family, D direction, bool outer, bool mapped, bool stale, bool noData) {
        PaintReadingSpec s;
        s.family = family;
        s.direction = direction;
        s.outer = outer;
        s.mapped = mapped;
        s.stale = stale;
        s.noData = noData;
        return s;
    };
    // Expected values are family, word and whether a glyph is drawn. Unmapped, missing data wins
    // over everything and even turns an alarm neutral; next come the limit words, so a stale alarm
    // still says LOLO, and STALE shows only on a neutral reading. Mapped, missing data is ignored
    // and limit words disappear, while STALE may stand beside the alarm glyph.
    const Case cases[] = {
        {spec(F::alarm, D::high, true, false, true, true), {F::neutral, u"NO DATA"_s, false}},
        {spec(F::neutral, D::none, false, false, true, false), {F::neutral, u"STALE"_s, false}},
        {spec(F::neutral, D::none, false, false, false, false), {F::neutral, std::nullopt, false}},
        {spec(F::warning, D::low, false, false, false, false), {F::warning, u"LO"_s, true}},
        {spec(F::alarm, D::low, true, false, true, false), {F::alarm, u"LOLO"_s, true}},
        {spec(F::warning, D::high, false, false, false, false), {F::warning, u"HI"_s, true}},
        {spec(F::alarm, D::high, true, false, false, false), {F::alarm, u"HIHI"_s, true}},
        {spec(F::warning, D::none, false, false, false, false), {F::warning, u"WARN"_s, true}},
        {spec(F::alarm, D::none, false, false, false, false), {F::alarm, u"ALARM"_s, true}},
        {spec(F::alarm, D::high, false, true, false, true), {F::alarm, std::nullopt, true}},
        // A state word from stale data is marked as a number is.
        {spec(F::neutral, D::none, false, true, true, false), {F::neutral, u"STALE"_s, false}},
        {spec(F::alarm, D::none, false, true, true, false), {F::alarm, u"STALE"_s, true}},
        {spec(F::neutral, D::none, false, true, false, false), {F::neutral, std::nullopt, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InstrumentIndicator::of(c.spec.make()), c.expected) << c.spec.make().toString().toStdString();
}

TEST_F(InstrumentPaintTest, PaintRecordPerFamilyAndMappedState)
{
    const InstrumentPaintContext ctx = InstrumentPaintContext::forAppearance(AppearanceMode::light);
    const FernloColors &c = ctx.colors;
    using F = InstrumentFamily;

    PaintReadingSpec alarm;
    alarm.family = F::alarm;
    alarm.direction = InstrumentDirection::high;
    const Paint alarmPaint(ctx, alarm.make(), InstrumentForm::ledger);
    // An unmapped alarm colours its word and glyph only; label and value keep their ordinary text
    // colours.
    EXPECT_EQ(alarmPaint.wordColor(), c.criticalText);
    EXPECT_EQ(alarmPaint.labelColor(), c.textSecondary);
    EXPECT_EQ(alarmPaint.valueColor(), c.textPrimary);
    EXPECT_FALSE(alarmPaint.mapped());
    EXPECT_EQ(alarmPaint.glyph().size, 10);
    EXPECT_EQ(alarmPaint.glyph().baseline, 10);
    EXPECT_EQ(alarmPaint.glyph().color, c.criticalText);
    EXPECT_DOUBLE_EQ(alarmPaint.indicatorWidth(false), 10);
    // Glyph 10, gap 4, then the word at its measured width.
    EXPECT_DOUBLE_EQ(alarmPaint.indicatorWidth(true),
                     10 + 4 + alarmPaint.measure(u"HI"_s, alarmPaint.wordStyle()).width);
    EXPECT_EQ(alarmPaint.wordStyle().base.fontSize, 11);
    EXPECT_EQ(alarmPaint.wordStyle().base.fontWeight, 600);

    PaintReadingSpec warning = alarm;
    warning.family = F::warning;
    EXPECT_EQ(Paint(ctx, warning.make(), InstrumentForm::ledger).wordColor(), c.warningText);

    PaintReadingSpec neutral;
    neutral.stale = true;
    const Paint stalePaint(ctx, neutral.make(), InstrumentForm::comfortable);
    EXPECT_EQ(stalePaint.wordColor(), c.textSecondary);
    EXPECT_EQ(stalePaint.valueColor(), c.neutral);
    EXPECT_EQ(stalePaint.unit().color, c.neutral);
    EXPECT_EQ(stalePaint.unit().base.fontSize, 14);  // style 11 in the large forms
    EXPECT_EQ(stalePaint.unit().base.fontWeight, 400);
    // A neutral reading has no glyph, so without the word nothing takes up room.
    EXPECT_DOUBLE_EQ(stalePaint.indicatorWidth(false), 0);
    EXPECT_GT(stalePaint.indicatorWidth(true), 0);  // "STALE" only, without a gap
    EXPECT_DOUBLE_EQ(stalePaint.indicatorWidth(true),
                     stalePaint.measure(u"STALE"_s, stalePaint.wordStyle()).width);

    // Mapped alarm: the flooded critical recipe, the label at 80 % of its colour.
    PaintReadingSpec mappedAlarm;
    mappedAlarm.mapped = true;
    mappedAlarm.family = F::alarm;
    mappedAlarm.mappedText = u"TRIPPED"_s;
    const Paint mapped(ctx, mappedAlarm.make(), InstrumentForm::phone);
    const StatusRecipe critical = StatusRecipe::resolve(c, ctx.effects, c.critical);
    // The optional must hold a value before the lines below dereference it.
    ASSERT_TRUE(mapped.mapped());
    EXPECT_EQ(mapped.mapped()->fill, critical.fill);
    EXPECT_EQ(mapped.mapped()->textColor, critical.foreground);
    EXPECT_EQ(mapped.mapped()->weight, 700);
    EXPECT_EQ(mapped.wordColor(), critical.foreground);
    // QColor stores its channels as integers, so the scaled alpha is rounded and needs a
    // tolerance.
    EXPECT_NEAR(mapped.labelColor().alphaF(), critical.foreground.alphaF() * 0.8, 1e-3);
    // rgb() leaves alpha out, so this checks that fading changed nothing but the opacity.
    EXPECT_EQ(mapped.labelColor().rgb(), critical.foreground.rgb());
    // The phone form scales the base of 14 by 1.4 to 19.6; the comfortable form tested further
    // down uses 1.6.
    EXPECT_DOUBLE_EQ(mapped.mappedWordSize(), 14 * 1.4);
    EXPECT_EQ(mapped.mappedWord().base.fontWeight, 700);
    EXPECT_EQ(mapped.mappedTextValue(), u"TRIPPED"_s);

    // Mapped warning: the recipe's tint laid over the card surface, so opaque.
    PaintReadingSpec mappedWarning = mappedAlarm;
    mappedWarning.family = F::warning;
    const InstrumentMappedPaint warn = InstrumentMappedPaint::resolve(ctx, mappedWarning.make());
    const StatusRecipe amber = StatusRecipe::resolve(c, ctx.effects, c.warning);
    ASSERT_TRUE(warn.fill);
    EXPECT_EQ(warn.fill->alpha(), 255);
    EXPECT_EQ(warn.textColor, amber.foreground);
    EXPECT_EQ(warn.border.has_value(), amber.border.has_value());

    // Mapped neutral: unlit 600 in the secondary text, stale in the strong grey.
    PaintReadingSpec unlit = mappedAlarm;
    unlit.family = F::neutral;
    unlit.mappedLit = false;
    const InstrumentMappedPaint dim = InstrumentMappedPaint::resolve(ctx, unlit.make());
    EXPECT_EQ(dim.weight, 600);
    EXPECT_FALSE(dim.border);
    EXPECT_EQ(dim.textColor, StatusRecipe::neutral(c, ctx.elevation, false).foreground);
    // Lit and stale together: the weight follows the lit state, the colour follows staleness.
    unlit.mappedLit = true;
    unlit.stale = true;
    const InstrumentMappedPaint staleLit = InstrumentMappedPaint::resolve(ctx, unlit.make());
    EXPECT_EQ(staleLit.weight, 700);
    EXPECT_EQ(staleLit.textColor, c.neutral);
    EXPECT_FALSE(InstrumentIndicator::of(unlit.make()).hasGlyph);
}

TEST_F(InstrumentPaintTest, ValueUnitAndLabelMeasures)
{
    const InstrumentPaintContext ctx = InstrumentPaintContext::forAppearance(AppearanceMode::dark);
    PaintReadingSpec spec;
    spec.suffix = QString();
    const Paint plain(ctx, spec.make(), InstrumentForm::ledger);
    const double zero = plain.measure(u"0"_s, plain.unit()).width;
    EXPECT_GT(zero, 0);
    EXPECT_DOUBLE_EQ(plain.unitSlot(), 3 * zero);  // an empty unit still reserves three digits
    EXPECT_EQ(plain.unit().base.fontSize, 12);
    EXPECT_EQ(plain.unit().base.letterSpacing, 0);
    const InstrumentTextStyle value = plain.valueStyle(plain.valueCandidates().front());
    // The lockup is the value, a gap of 4 and the unit slot, so an absent unit still takes the
    // width of three zeros.
    EXPECT_DOUBLE_EQ(plain.valueLockupWidth(value), plain.measure(u"42.5"_s, value).width + 4 + 3 * zero);

    spec.suffix = u" m³/h per pump"_s;
    const Paint wide(ctx, spec.make(), InstrumentForm::ledger);
    // A unit wider than three zeros sets the slot itself. The suffix's leading blank is not
    // measured, since the gap already separates unit and value.
    EXPECT_DOUBLE_EQ(wide.unitSlot(), wide.measure(u"m³/h per pump"_s, wide.unit()).width);

    // Without data: an em dash, no unit, the secondary text colour.
    spec.noData = true;
    spec.text = QString();
    const Paint empty(ctx, spec.make(), InstrumentForm::ledger);
    EXPECT_EQ(empty.valueText(), u"—"_s);
    EXPECT_EQ(empty.unitText(), QString());
    EXPECT_EQ(empty.valueColor(), ctx.colors.textSecondary);

    // Label: style 16 without its letter spacing; the floor is "Fee…".
    const Paint labelled(ctx, PaintReadingSpec().make(), InstrumentForm::ledger);
    EXPECT_EQ(labelled.label().base.letterSpacing, 0);
    EXPECT_EQ(labelled.label().base.fontSize, 12);
    EXPECT_DOUBLE_EQ(labelled.labelFloor(), labelled.measure(u"Fee…"_s, labelled.label()).width);
    EXPECT_EQ(labelled.fitLabel(1000), u"Feed pressure"_s);
    EXPECT_EQ(labelled.fitLabel(0), u"Fee…"_s);
    // One pixel short of the full width forces a cut but leaves room for a middle form, so the
    // last six letters survive.
    const QString fitted = labelled.fitLabel(labelled.measure(u"Feed pressure"_s, labelled.label()).width - 1);
    EXPECT_TRUE(fitted.endsWith(u"essure"_s)) << fitted.toStdString();
    PaintReadingSpec unlabelled;
    unlabelled.label = QString();
    EXPECT_DOUBLE_EQ(Paint(ctx, unlabelled.make(), InstrumentForm::ledger).labelFloor(), 0);
}

TEST_F(InstrumentPaintTest, MappedWordShrinksInHalfPixelSteps)
{
    const InstrumentPaintContext ctx = InstrumentPaintContext::forAppearance(AppearanceMode::dark);
    PaintReadingSpec spec;
    spec.mapped = true;
    spec.mappedText = u"RUNNING"_s;
    const Paint paint(ctx, spec.make(), InstrumentForm::comfortable);  // 14 × 1.6 = 22.4

    const MappedFit roomy = paint.fitMappedWord(1000);
    EXPECT_DOUBLE_EQ(roomy.style.fontSize(), 22.4);
    EXPECT_DOUBLE_EQ(roomy.maxWidth, 1000);

    // A negative width is treated as 0. The size stops at the base of 14 even though the word
    // cannot fit there.
    const MappedFit none = paint.fitMappedWord(-5);
    EXPECT_DOUBLE_EQ(none.maxWidth, 0);
    EXPECT_DOUBLE_EQ(none.style.fontSize(), 14);

    // Just under the full size's width: some smaller size on the 0.5 grid fits.
    const double full = roomy.line.width;
    const MappedFit squeezed = paint.fitMappedWord(full - 1);
    EXPECT_LT(squeezed.style.fontSize(), 22.4);
    EXPECT_GT(squeezed.style.fontSize(), 14);
    // Sizes step down from the full one: 22.4, 21.9, 21.4 and so on. std::remainder gives the
    // signed distance to the nearest multiple of 0.5, so a tiny rounding error on either side
    // stays near 0. The minimum of 14 lies off this grid (22.4 − 14 = 8.4), which is why the size
    // must first be shown to be above it.
    EXPECT_NEAR(std::remainder(22.4 - squeezed.style.fontSize(), 0.5), 0, 1e-9);
    EXPECT_LE(squeezed.line.width, full - 1);

    // Without a mapped text the value text stands in.
    spec.mappedText = QString();
    EXPECT_EQ(Paint(ctx, spec.make(), InstrumentForm::ledger).mappedTextValue(), u"42.5"_s);
}

TEST(InstrumentSemantics, SpeaksLabelValueStateLimitAndStaleness)
{
    using F = InstrumentFamily;
    using D = InstrumentDirection;
    struct Case { PaintReadingSpec spec; QString spoken; };
    QList<Case> cases;
    // Each call starts from a fresh spec, so one case's changes cannot leak into the next.
    const auto add = [&](auto change, const QString &spoken) {
        PaintReadingSpec s;
        change(s);
        cases.append({s, spoken});
    };
    add([](PaintReadingSpec &) {}, u"Feed pressure, 42.5 bar"_s);
    add([](PaintReadingSpec &s) { s.noData = true; s.text = QString(); }, u"Feed pressure, no data"_s);
    // A missing label takes its comma with it, so the sentence starts at the value.
    add([](PaintReadingSpec &s) { s.suffix = QString(); s.label = QString(); }, u"42.5"_s);
    // Direction picks the preposition, "above" for high and "below" for low; outer doubles the
    // word to "high-high" or "low-low".
    add([](PaintReadingSpec &s) { s.family = F::alarm; s.direction = D::high; s.outer = true; s.limitText = u"40 bar"_s; },
        u"Feed pressure, 42.5 bar, high-high alarm, above 40 bar"_s);
    add([](PaintReadingSpec &s) { s.family = F::warning; s.direction = D::low; s.limitText = u"45 bar"_s; },
        u"Feed pressure, 42.5 bar, low warning, below 45 bar"_s);
    add([](PaintReadingSpec &s) { s.family = F::alarm; s.direction = D::low; s.outer = true; },
        u"Feed pressure, 42.5 bar, low-low alarm"_s);
    add([](PaintReadingSpec &s) { s.family = F::warning; s.direction = D::high; },
        u"Feed pressure, 42.5 bar, high warning"_s);
    // Without a direction there is neither "above" nor "below" to say, so the limit text is left
    // out although it is set.
    add([](PaintReadingSpec &s) { s.family = F::alarm; s.limitText = u"40 bar"_s; },
        u"Feed pressure, 42.5 bar, alarm"_s);
    add([](PaintReadingSpec &s) { s.stale = true; }, u"Feed pressure, 42.5 bar, stale"_s);
    // The mapped text replaces both number and unit, so " bar" is not spoken.
    add([](PaintReadingSpec &s) { s.mapped = true; s.mappedText = u"RUNNING"_s; s.stale = true; },
        u"Feed pressure, RUNNING, stale"_s);
    add([](PaintReadingSpec &s) { s.mapped = true; s.family = F::alarm; s.direction = D::high; s.limitText = u"1"_s; s.mappedText = u"TRIP"_s; },
        u"Feed pressure, TRIP, high alarm, above 1"_s);
    // With no mapped text the value text is spoken instead, and being mapped keeps "no data" from
    // being said.
    add([](PaintReadingSpec &s) { s.mapped = true; s.text = u"Open"_s; s.noData = true; },
        u"Feed pressure, Open"_s);
    for (const Case &c : cases)
        EXPECT_EQ(instrumentSemanticsOf(c.spec.make()), c.spoken);
}

} // namespace
