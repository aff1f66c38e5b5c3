/*
 * Checks a bank of instrument readings from its arithmetic up to the window. The helpers build
 * readings and a paint context; the layout tests pass these straight to the resolver, the chrome
 * and the layout function, and work out the expected numbers from widths and heights measured by
 * the same code, so no font metric is written down. The item tests load a panel from QML, set its
 * readings and look at the pieces, bands, tips and accessible name that come out. Fonts have to be
 * registered before anything is measured, and the panel has to settle after a change of size
 * before its children are read.
 */
#include "design_system/components/instruments/instrumentbanditem.h"
#include "design_system/components/instruments/instrumentbankitem.h"
#include "design_system/components/instruments/instrumentbanklayout.h"
#include "design_system/components/instruments/instrumentbankpanel.h"
#include "design_system/components/status/paintedtextpainter.h"
#include "design_system/fonts/korvofonts.h"

#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"
#include "settle/settle.h"
#include "settle/windowshown.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// Stands for a bank with no height limit: the height never forces a choice, so a test that passes
// it sees the effect of the width alone.
constexpr double kBankInf = std::numeric_limits<double>::infinity();

// The two ranges meet at 80 and together cover the 0 to 100 scale that bankTestReading gives each
// reading, so a value such as 96.1 lies in the red part.
QList<InstrumentSegment> bankTestSegments()
{
    return {{GaugeBand{0, 80, QColor(u"green"_s)}, InstrumentFamily::neutral},
            {GaugeBand{80, 100, QColor(u"red"_s)}, InstrumentFamily::alarm}};
}

using BankF = InstrumentFamily;
using BankD = InstrumentDirection;

InstrumentReading bankTestReading(const QString &label = u"Feed pressure"_s, const QString &text = u"42.5"_s,
                                  BankF family = BankF::neutral, BankD direction = BankD::none, bool outer = false,
                                  bool mapped = false, bool stale = false, bool noData = false,
                                  const std::optional<QString> &limit = std::nullopt)
{
    // The number is parsed from the text, so "42.5" gives 42.5 while a word such as "auto" gives
    // 0. No data needs an explicit NaN, because an empty text would also parse to 0 and look like
    // a real value.
    const double value = noData ? std::nan("") : text.toDouble();
    return InstrumentReading(label, noData ? QString() : text, std::nullopt,
                             mapped ? std::nullopt : std::optional(u" bar"_s), mapped ? 0.0 : value, family,
                             direction, outer, mapped, mapped ? std::optional(text) : std::nullopt, true, 0.0, 100.0,
                             bankTestSegments(), mapped || noData ? std::nullopt : std::optional(0), false, stale,
                             noData, limit, false, {});
}

// High direction together with the outer flag is what the tests below expect to see painted as
// HIHI and spoken as "high-high alarm"; the limit text is what is spoken as "above 90 bar".
InstrumentReading bankTestAlarm()
{
    return bankTestReading(u"Feed pump B"_s, u"96.1"_s, BankF::alarm, BankD::high, true, false, false, false,
                           u"90 bar"_s);
}

// The family can be chosen so that the colour test can compare an alarm word with a warning word.
// Direction, outer flag and limit stay unset.
InstrumentReading bankTestMapped(InstrumentFamily family = InstrumentFamily::alarm)
{
    return bankTestReading(u"Pump C"_s, u"TRIPPED"_s, family, BankD::none, false, true);
}

InstrumentPaintContext bankTestContext(AppearanceMode mode = AppearanceMode::dark)
{
    return InstrumentPaintContext::forAppearance(mode);
}

class InstrumentBankLayoutTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Each width and height here depends on the font
    // in use, so the fonts must be there before the first measurement.
    static void SetUpTestSuite() { registerDesignSystemFonts(); }
};

// The height decides, in order: bands at line height 1.1, bands at 1.0,
// no bands at 1.1, no bands at 1.0, then scrolling without bands at the last
// line height tried; 2 px are kept above and below while there is room.
TEST_F(InstrumentBankLayoutTest, HeightKeepsBandsThenDropsThemThenScrolls)
{
    // The four values 42.5, 96.1, TRIPPED and 77.0 hold no lower-case letter, which is what allows
    // line height 1.0. The labels and the unit do have lower-case letters and do not count.
    const auto context = bankTestContext();
    const QList<InstrumentReading> caps{bankTestReading(), bankTestAlarm(), bankTestMapped(),
                                        bankTestReading(u"Level"_s, u"77.0"_s)};
    QList<InstrumentReading> lower = caps;
    lower.append(bankTestReading(u"Mode"_s, u"auto"_s));
    // Serves only to measure the text pitch at both line heights; the heights in the table are
    // built from these two numbers.
    const InstrumentBankResolver probe(context, caps, 240, kBankInf);
    const double p11 = probe.textPitchAt(1.1);
    const double p10 = probe.textPitchAt(1.0);
    ASSERT_GT(p11, 0);
    const double n = caps.size();
    // The first choice that fits: with bands at 1.0 only when that is lower.
    const double withBands = n * (std::min(p11, p10) + 4);

    // Each height sits on an edge of one choice. With four rows, 10 px to spare gives the full 2
    // px above and below, 3 px to spare gives 3 / 2 = 1.5, and an exact fit gives 0. Half a pixel
    // under the lowest banded height drops the bands, which frees 4 × 4 = 16 px. Which line height
    // is then expected depends on the measured pitches, so the table compares them instead of
    // fixing a number.
    const struct {
        const char *name;
        double height;
        bool bands;
        double lineHeight;
        bool scrolls;
        double space;
    } cases[] = {
        {"unbounded", kBankInf, true, 1.1, false, 2},
        {"roomy", n * (p11 + 4) + 10, true, 1.1, false, 2},
        {"a little room", n * (p11 + 4) + 3, true, 1.1, false, 1.5},
        {"exact with bands", n * (p11 + 4), true, 1.1, false, 0},
        {"bands dropped", withBands - 0.5, false, p10 < p11 && n * p10 <= withBands - 0.5 && n * p11 > withBands - 0.5 ? 1.0 : 1.1, false,
         std::min(2.0, (withBands - 0.5 - n * (p10 < p11 ? p10 : p11)) / 2)},
        {"exact without bands", n * std::min(p11, p10), false, p10 < p11 ? 1.0 : 1.1, false, 0},
        {"scrolls", n * std::min(p11, p10) - 0.5, false, 1.0, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const InstrumentBankFit fit = InstrumentBankResolver(context, caps, 240, c.height).resolve();
        EXPECT_EQ(fit.bands, c.bands);
        EXPECT_DOUBLE_EQ(fit.lineHeight, c.lineHeight);
        EXPECT_EQ(fit.scrolls, c.scrolls);
        EXPECT_DOUBLE_EQ(fit.space, c.space);
        // The pitch is the text height at the chosen line height plus 4 px for the band, if there
        // is one.
        EXPECT_DOUBLE_EQ(fit.pitch, (c.lineHeight == 1.1 ? p11 : p10) + (c.bands ? 4 : 0));
        EXPECT_EQ(fit.rows.size(), caps.size());
        // Three rules for the content height: scrolling rows take just their pitches, a bank that
        // fits fills the height it was given, and an unbounded one adds its 2 px above and 2 px
        // below, hence the 4.
        if (c.scrolls)
            EXPECT_DOUBLE_EQ(fit.contentHeight, n * fit.pitch) << "no space around scrolling rows";
        else if (std::isfinite(c.height))
            EXPECT_DOUBLE_EQ(fit.contentHeight, c.height);
        else
            EXPECT_DOUBLE_EQ(fit.contentHeight, n * fit.pitch + 4);
    }

    // One value with a lower-case letter keeps the whole bank at 1.1, even
    // when it scrolls.
    const InstrumentBankResolver lowered(context, lower, 240, 10);
    // The list holds the line heights in the order they are tried, so its last entry is the one a
    // scrolling bank ends up with.
    EXPECT_EQ(lowered.lineHeights(), QList<double>{1.1});
    EXPECT_EQ(probe.lineHeights(), (QList<double>{1.1, 1.0}));
    const InstrumentBankFit tight = lowered.resolve();
    EXPECT_TRUE(tight.scrolls);
    EXPECT_FALSE(tight.bands);
    EXPECT_DOUBLE_EQ(tight.lineHeight, 1.1);

    // An empty bank needs no height, so the first choice already fits: bands stay on, nothing
    // scrolls, and the pitch is 0 instead of a measured one.
    const InstrumentBankFit none = InstrumentBankResolver(context, {}, 240, 30).resolve();
    EXPECT_TRUE(none.bands);
    EXPECT_FALSE(none.scrolls);
    EXPECT_DOUBLE_EQ(none.textPitch, 0);
    EXPECT_DOUBLE_EQ(none.space, 2);
}

// A row gives up the limit word first, then the label, and overflows only
// when indicator and value alone are wider than the bank.
TEST_F(InstrumentBankLayoutTest, RowDropsWordThenLabelThenOverflows)
{
    // Takes the widths from the same paint object type that measures a single instrument, so the
    // edges in the table hold whatever font is loaded.
    const auto context = bankTestContext();
    const InstrumentReading alarm = bankTestAlarm();
    const instrumentdetail::Paint paint(context, alarm, InstrumentForm::ledger);
    // The floor is the least width at which a label is still shown; below it the label is left
    // out, not squeezed further.
    const double floor = paint.labelFloor();
    const double withWord = paint.indicatorWidth(true);
    const double noWord = paint.indicatorWidth(false);
    const double lockup =
        paint.valueLockupWidth({context.type.figureSmall, paint.valueColor(), 1.1});
    ASSERT_GT(withWord, noWord);

    // A labelled row needs 8 + indicator + 6 + value + label floor. Exactly that keeps the word;
    // half a pixel less drops the word and its width goes to the label. Half a pixel under the sum
    // without the word drops the label too, and the word does not come back. From there the row
    // needs only indicator + 6 + value, without the 8, and half a pixel under that no longer fits.
    const struct {
        double width;
        bool showWord, labelShown, fits;
    } cases[] = {
        {8 + withWord + 6 + lockup + floor, true, true, true},
        {8 + withWord + 6 + lockup + floor - 0.5, false, true, true},
        {8 + noWord + 6 + lockup + floor - 0.5, false, false, true},
        {noWord + 6 + lockup, false, false, true},
        {noWord + 6 + lockup - 0.5, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        const InstrumentBankRow row = InstrumentBankResolver(context, {alarm}, c.width, kBankInf).rowOf(0, 1.1);
        EXPECT_EQ(row.showWord, c.showWord);
        EXPECT_EQ(row.labelShown, c.labelShown);
        EXPECT_EQ(row.fits, c.fits);
        EXPECT_DOUBLE_EQ(row.lockupWidth, lockup);
        // The label gets all the width that is left, not just its floor. In the first case that is
        // the floor exactly; in the second it is floor - 0.5 plus the width the word gave up.
        if (row.labelShown)
            EXPECT_DOUBLE_EQ(row.labelWidth, c.width - 8 - ((row.showWord ? withWord : noWord) + 6 + lockup));
        else
            EXPECT_EQ(row.labelWidth, 0);
    }

    // Without a label the word stays while indicator and value fit.
    const InstrumentBankResolver bare(context, {bankTestReading(QString(), u"96.1"_s, BankF::alarm, BankD::high, true)},
                                      withWord + 6 + lockup, kBankInf);
    // The width is indicator with word + 6 + value and nothing more. That is enough here because
    // an empty label reserves neither its floor nor the 8 px beside it.
    EXPECT_TRUE(bare.rowOf(0, 1.1).showWord);
    EXPECT_FALSE(bare.rowOf(0, 1.1).labelShown);

    // A mapped word: no limit word, the word fitted to the width first.
    const InstrumentBankResolver mapped(context, {bankTestMapped()}, 240, kBankInf);
    // The fit limits the width taken by the word: the row counts the width of the fitted line, but
    // never more than the maximum it was fitted to.
    const InstrumentBankRow word = mapped.rowOf(0, 1.1);
    ASSERT_TRUE(word.mappedFit);
    EXPECT_FALSE(word.showWord);
    EXPECT_TRUE(word.labelShown);
    EXPECT_TRUE(word.fits);
    EXPECT_DOUBLE_EQ(word.lockupWidth, std::min(word.mappedFit->line.width, word.mappedFit->maxWidth));
}

// The mapped alarm word is white for a red fill the bank does not paint: on
// a light card it takes the critical text colour; where it reads (dark, high
// contrast) it keeps its colour.
TEST_F(InstrumentBankLayoutTest, MappedWordStaysReadableOnTheCard)
{
    const struct {
        AppearanceMode mode;
        bool replaced;
    } cases[] = {{AppearanceMode::dark, false}, {AppearanceMode::light, true}, {AppearanceMode::highContrast, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.mode));
        const auto context = bankTestContext(c.mode);
        const InstrumentBankRow row =
            InstrumentBankResolver(context, {bankTestMapped()}, 240, kBankInf).rowOf(0, 1.1);
        // An unset ink means that the word is painted in the colour of its own fit; the ink is set
        // only where that colour has to be replaced.
        EXPECT_EQ(row.mappedInk.has_value(), c.replaced);
        if (row.mappedInk) {
            EXPECT_EQ(row.mappedInk->rgba(), context.colors.criticalText.rgba());
        }
        const InstrumentBankRow warning =
            InstrumentBankResolver(context, {bankTestMapped(InstrumentFamily::warning)}, 240, kBankInf).rowOf(0, 1.1);
        EXPECT_FALSE(warning.mappedInk) << "the warning word is graded for the card already";
    }
}

// Readings are joined with "; " and the parts of one reading with ", ". An empty title leaves no
// separator at the front, and a title without readings leaves none at the end. A reading without
// data says so in place of value and unit, while a stale one keeps both and adds the word.
TEST_F(InstrumentBankLayoutTest, SpokenSummaryJoinsTitleAndReadings)
{
    const QList<InstrumentReading> readings{bankTestReading(), bankTestAlarm(), bankTestMapped(),
                                            bankTestReading(u"Flow"_s, QString(), BankF::neutral, BankD::none, false, false, false, true),
                                            bankTestReading(u"Level"_s, u"61"_s, BankF::neutral, BankD::none, false, false, true)};
    EXPECT_EQ(instrumentBankSemanticsOf(u"Boiler house"_s, readings),
              u"Boiler house; Feed pressure, 42.5 bar; Feed pump B, 96.1 bar, high-high alarm, above 90 bar; "
              "Pump C, TRIPPED, alarm; Flow, no data; Level, 61 bar, stale"_s);
    EXPECT_EQ(instrumentBankSemanticsOf(QString(), readings.mid(0, 2)),
              u"Feed pressure, 42.5 bar; Feed pump B, 96.1 bar, high-high alarm, above 90 bar"_s);
    EXPECT_EQ(instrumentBankSemanticsOf(u"Pumps"_s, {}), u"Pumps"_s);
}

// Three rows take 3 × (text + 4) + 5 px, and the 5 px remain when there are no rows. A title adds
// at least 36 px, but only in the comfortable density and only when it is not empty; compact
// ignores both the title and the links flag.
TEST_F(InstrumentBankLayoutTest, NaturalHeightAddsTitleBlockRowsAndBands)
{
    for (const AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::highContrast}) {
        SCOPED_TRACE(int(mode));
        const auto context = bankTestContext(mode);
        const double rowText = InstrumentBankPanel::rowTextHeight(context);
        ASSERT_GT(rowText, 0);
        const double rows = 3 * (rowText + 4) + 5;
        const auto height = [&](InstrumentDensity density, bool links, const QString &title, double width) {
            return InstrumentBankPanel::naturalHeight(context, density, links, 3, title, width);
        };
        EXPECT_DOUBLE_EQ(height(InstrumentDensity::compact, false, u"Boiler house"_s, 240), rows);
        EXPECT_DOUBLE_EQ(height(InstrumentDensity::compact, true, QString(), 240), rows);
        EXPECT_DOUBLE_EQ(height(InstrumentDensity::comfortable, false, QString(), 240), rows);
        EXPECT_DOUBLE_EQ(height(InstrumentDensity::comfortable, false, u"Boiler house"_s, 240), 36 + rows);
        EXPECT_DOUBLE_EQ(InstrumentBankPanel::naturalHeight(context, InstrumentDensity::compact, false, 0, {}, 240), 5);

        // A long title in two lines, narrowed further by the chevron slot.
        const QString title = u"Boiler house north train feed water and condensate return"_s;
        for (const bool links : {false, true}) {
            // Of the 180 px the title gets 180 - 24 = 156, or 156 - 22 = 134 with links. In the
            // last check, 10 px with links would leave 10 - 46 = -36, which is why that case needs
            // a lower limit of 0.
            const double width = 180;
            // Lays out the same title with the same font and the same limit of two lines, so the
            // expected height follows the real wrapping. The block grows past 36 px only when that
            // text is taller.
            auto painter = paintedTextPainter(context.text, context.type.labelSmall.font(), title, 2);
            painter->layout(width - 24 - (links ? 4 + 18 : 0));
            EXPECT_DOUBLE_EQ(height(InstrumentDensity::comfortable, links, title, width),
                             std::max(36.0, painter->height()) + rows);
        }
        // No room at all still lays the title out (at width 0).
        EXPECT_GE(height(InstrumentDensity::comfortable, true, title, 10), 36 + rows);
    }
}

// The density alone decides about the title, and the readings alone decide about emphasis and
// flash. One unmapped alarm among the readings is enough for both, while a mapped reading of the
// alarm family sets neither.
TEST_F(InstrumentBankLayoutTest, ChromeTitlesComfortableAndFlashesForUnmappedAlarms)
{
    const auto context = bankTestContext();
    const InstrumentBankChrome calm = InstrumentBankChrome::resolve(context, InstrumentDensity::compact,
                                                                    {bankTestReading(), bankTestMapped()});
    EXPECT_FALSE(calm.showTitle);
    EXPECT_TRUE(calm.emphasis.isEmpty());
    EXPECT_FALSE(calm.flash) << "a mapped alarm does not flash the bank";
    const InstrumentBankChrome alarm =
        InstrumentBankChrome::resolve(context, InstrumentDensity::comfortable, {bankTestReading(), bankTestAlarm()});
    EXPECT_TRUE(alarm.showTitle);
    EXPECT_EQ(alarm.emphasis, context.effects.criticalEmphasis);
    EXPECT_TRUE(alarm.flash);
}

// Rows stand one pitch apart, each row's texts on one baseline in its text
// box and its band under it; tips cover the shown labels and the
// mapped word.
TEST_F(InstrumentBankLayoutTest, LayoutPlacesRowsOnePitchApart)
{
    // At a width of 260 the 8 px insets leave 260 - 16 = 244 for the bands and put the right edge
    // at 252.
    const auto context = bankTestContext();
    const QList<InstrumentReading> readings{bankTestReading(), bankTestAlarm(), bankTestMapped()};
    const InstrumentBankLayout layout = layoutInstrumentBank(context, readings, 260, kBankInf);
    const InstrumentBankFit &fit = layout.fit;
    ASSERT_TRUE(fit.bands);
    ASSERT_EQ(layout.bandRects.size(), 3);
    // Labels are recognised by their place: a text piece that starts exactly at the left inset.
    // This relies on all three labels being shown, which the count of 3 confirms before the list
    // is indexed.
    QList<double> labelBaselines;
    for (const InstrumentBankPiece &p : layout.pieces)
        if (p.origin.x() == 8 && !p.glyph)
            labelBaselines.append(p.origin.y());
    ASSERT_EQ(labelBaselines.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Row i starts after the upper space and i whole pitches. The pitch includes the band, so
        // the band of a row ends where the next row begins.
        const double top = fit.space + i * fit.pitch;
        EXPECT_EQ(layout.bandRects.at(i), QRectF(8, top + fit.textPitch, 244, 4));
        EXPECT_GT(labelBaselines.at(i), top);
        EXPECT_LE(labelBaselines.at(i), top + fit.textPitch);
    }
    // Every text of a row on the row's baseline; values end at the right inset.
    for (const InstrumentBankPiece &p : layout.pieces) {
        // A text's origin is already on its baseline, but a glyph's origin is its top edge, so the
        // glyph's own baseline offset has to be added. The lookup compares doubles exactly: pieces
        // of one row must get the very same baseline, not a nearly equal one.
        const double baseline = p.glyph ? p.origin.y() + p.glyphData.baseline : p.origin.y();
        EXPECT_TRUE(labelBaselines.contains(baseline)) << baseline;
        EXPECT_LE(p.origin.x() + (p.glyph ? p.glyphData.size : p.maxWidth), 252 + 0.01);
    }
    // Three labels and one mapped word give four tips, in row order with the label before the
    // word. Their areas must not overlap, or the pointer could be over two tips at once.
    ASSERT_EQ(layout.tips.size(), 4);
    EXPECT_EQ(layout.tips.at(2).text, u"Pump C"_s);
    EXPECT_EQ(layout.tips.at(3).text, u"TRIPPED"_s);
    EXPECT_FALSE(layout.tips.at(2).rect.intersects(layout.tips.at(3).rect));
}

// ---- the painted item and the panel ----

constexpr auto kBankDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 400; height: 600
    InstrumentBankPanel { objectName: "panel"; width: 260; height: 200 }
}
)";

// Loads the panel document afresh for each test and keeps pointers to the panel, the bank inside
// it and the face that paints the rows.
class InstrumentBankItemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerDesignSystemFonts(); }

    // Walks from the panel through its "bank" property to the bank's "face" property. Each step
    // needs the one before it, and a failed assertion here keeps the test body from running with
    // null pointers.
    void SetUp() override
    {
        root = f.create(QString::fromUtf8(kBankDocument));
        ASSERT_TRUE(root);
        panel = f.find<QQuickItem>(root, u"panel"_s);
        ASSERT_TRUE(panel);
        bank = panel->property("bank").value<QQuickItem *>();
        ASSERT_TRUE(bank);
        face = bank->property("face").value<InstrumentBankItem *>();
        ASSERT_TRUE(face);
    }

    // Replaces the whole list in one assignment. The property takes a list of variants, so each
    // reading is wrapped first.
    void setReadings(const QList<InstrumentReading> &readings)
    {
        QVariantList list;
        for (const InstrumentReading &r : readings)
            list.append(QVariant::fromValue(r));
        panel->setProperty("readings", list);
    }

    // Gives the pieces in the order the face holds them, so the comparisons below check order as
    // well as content. Glyphs have no text to compare and get a placeholder.
    [[nodiscard]] QStringList texts() const
    {
        QStringList out;
        for (const InstrumentBankItem::Piece &p : face->pieces())
            out.append(p.glyph ? u"<glyph>"_s : p.text);
        return out;
    }

    // Bands are child items of the face, not part of its painted pieces. They are found by object
    // name and kept in child order, which a test below matches index by index with the band
    // rectangles.
    [[nodiscard]] QList<QQuickItem *> bands() const
    {
        QList<QQuickItem *> out;
        for (QQuickItem *item : face->childItems())
            if (item->objectName() == u"bankBand"_s)
                out.append(item);
        return out;
    }

    // Declared before the fixture so that it is constructed first and destroyed last: the
    // animation clock is in place for the whole life of the scene.
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture f;
    QQuickItem *root = nullptr;
    QQuickItem *panel = nullptr;
    QQuickItem *bank = nullptr;
    InstrumentBankItem *face = nullptr;
};

// Each kind of row paints what it stands for: label, glyph and limit word,
// value and unit; a mapped word without unit; the no-data word and a dash;
// the stale word with the value in the stale tone.
TEST_F(InstrumentBankItemTest, RowsPaintTheirReadings)
{
    const auto colors = FernloColors::dark();
    // The unit is set as " bar" but painted as the piece "bar", without its leading space. The
    // invalid colour in the mapped case switches off the value check, as that row has no number
    // piece.
    const struct {
        InstrumentReading reading;
        QStringList texts;
        QColor valueColor;
    } cases[] = {
        {bankTestAlarm(), {u"Feed pump B"_s, u"<glyph>"_s, u"HIHI"_s, u"96.1"_s, u"bar"_s}, colors.textPrimary},
        {bankTestMapped(), {u"Pump C"_s, u"<glyph>"_s, u"TRIPPED"_s}, QColor()},
        {bankTestReading(u"Flow"_s, QString(), BankF::neutral, BankD::none, false, false, false, true),
         {u"Flow"_s, u"NO DATA"_s, u"\u2014"_s}, colors.textSecondary},
        {bankTestReading(u"Level"_s, u"61"_s, BankF::neutral, BankD::none, false, false, true),
         {u"Level"_s, u"STALE"_s, u"61"_s, u"bar"_s}, colors.neutral},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reading.label().toStdString());
        setReadings({c.reading});
        EXPECT_EQ(texts(), c.texts);
        if (c.valueColor.isValid()) {
            const auto &pieces = face->pieces();
            // The value is found by its font size of 16, which the dash of the no-data row also
            // has. The label therefore cannot be mistaken for it, whatever it says.
            const auto value = std::find_if(pieces.cbegin(), pieces.cend(), [](const auto &p) {
                return p.style.base.fontSize == 16;
            });
            ASSERT_NE(value, pieces.cend());
            EXPECT_EQ(value->style.color.rgba(), c.valueColor.rgba());
        }
        // Label at the left inset, the value's last piece ending at the right one.
        EXPECT_DOUBLE_EQ(face->pieces().first().origin.x(), 8);
        const QRectF band = face->bandRects().value(0);
        EXPECT_EQ(band, QRectF(8, face->space() + face->fit()->textPitch, face->width() - 16, 4));
        EXPECT_EQ(face->tipList().first().text, c.reading.label()) << "the label's hover tip";
    }
}

// A label with no room is left out and the whole row carries it as a tip;
// an empty label has neither; a lockup wider than the bank starts at the
// left inset and runs out to the right.
TEST_F(InstrumentBankItemTest, HiddenLabelsBecomeTipsAndWideRowsOverflow)
{
    // At 120 px the alarm's indicator and value leave too little for its label.
    panel->setWidth(120);
    setReadings({bankTestAlarm()});
    EXPECT_FALSE(texts().contains(u"Feed pump B"_s));
    ASSERT_EQ(face->tipList().size(), 1);
    EXPECT_EQ(face->tipList().first().text, u"Feed pump B"_s);
    EXPECT_EQ(face->tipList().first().rect.width(), face->width()) << "the whole row";

    setReadings({bankTestReading(QString(), u"42.5"_s)});
    EXPECT_TRUE(face->tipList().isEmpty());

    // 60 px is too narrow even for the value alone. The row is then not shortened: its first piece
    // keeps the 8 px inset and its last one ends beyond the inset on the right.
    panel->setWidth(60);
    setReadings({bankTestReading(QString(), u"123456.78"_s)});
    ASSERT_FALSE(face->fit()->rows.first().fits);
    EXPECT_DOUBLE_EQ(face->pieces().first().origin.x(), 8);
    const auto &last = face->pieces().last();
    EXPECT_GT(last.origin.x() + last.maxWidth, face->width() - 8);
}

// The panel at its natural height shows every row with its band; cut short
// the bands go, and shorter still the rows scroll with the bar showing.
TEST_F(InstrumentBankItemTest, PanelAdaptsToItsHeightAndScrolls)
{
    // Five rows with one alarm among them, so that the bank has both plain rows and a row with
    // glyph and word.
    QList<InstrumentReading> readings;
    for (int i = 0; i < 5; ++i)
        readings.append(i == 1 ? bankTestAlarm() : bankTestReading(u"Feed "_s + QString::number(i), u"42.5"_s));
    setReadings(readings);
    const double natural = panel->implicitHeight();
    EXPECT_DOUBLE_EQ(natural, InstrumentBankPanel::naturalHeight(InstrumentPaintContext::of(panel),
                                                                 InstrumentDensity::compact, false, 5, {}, 260));
    auto *flick = bank->property("flickable").value<QQuickItem *>();
    ASSERT_TRUE(flick);

    // The height is set explicitly, since the document starts the panel at 200 px. Settling must
    // come before the reads, because sizes and band items follow the new height.
    panel->setHeight(natural);
    f.settle();
    EXPECT_TRUE(face->hasBands());
    EXPECT_FALSE(face->scrolls());
    EXPECT_EQ(bands().size(), 5);
    EXPECT_FALSE(flick->property("interactive").toBool());
    EXPECT_DOUBLE_EQ(face->height(), bank->height());
    for (int i = 0; i < 5; ++i) {
        QQuickItem *band = bands().at(i);
        EXPECT_EQ(QRectF(band->position(), QSizeF(band->width(), band->height())), face->bandRects().at(i));
    }

    // Five bands take 5 × 4 = 20 px, so leaving them out more than makes up for the 12 px cut away
    // and the rows still fit without scrolling.
    panel->setHeight(natural - 12);
    f.settle();
    EXPECT_FALSE(face->hasBands());
    EXPECT_FALSE(face->scrolls());
    EXPECT_TRUE(bands().isEmpty());

    panel->setHeight(60);
    f.settle();
    EXPECT_TRUE(face->scrolls());
    EXPECT_TRUE(flick->property("interactive").toBool());
    EXPECT_GT(flick->property("contentHeight").toDouble(), flick->height());
    EXPECT_DOUBLE_EQ(face->space(), 0);
    // The bank speaks as one element: its name is the joined summary, here without a title, and
    // covers the rows scrolled out of view too.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(bank);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->text(QAccessible::Name), instrumentBankSemanticsOf(QString(), readings));
    EXPECT_EQ(spoken->childCount(), 0) << "the rows, bands and scroller say nothing of their own";

    // The picture: texts, bands and the frame are drawn.
    panel->setHeight(natural);
    f.settle();
    const QImage image = f.window->grabWindow();
    int inked = 0;
    // The reference colour is taken 20 px to the right of the panel, at x = 280 in a document 400
    // px wide, so it has to stay clear of the panel. Every panel pixel that differs from it is
    // counted; the limit of 2000 only tells a drawn panel from an empty one.
    const QColor background = image.pixelColor(int(panel->width()) + 20, 20);
    for (int y = 0; y < int(natural); ++y)
        for (int x = 0; x < int(panel->width()); ++x)
            inked += image.pixelColor(x, y) != background;
    EXPECT_GT(inked, 2000);
}

// The frame: a title bar only in the comfortable density, the critical
// emphasis and the flash's trigger while a reading is an unmapped alarm; the
// frame leaves the title to the bank's own summary.
TEST_F(InstrumentBankItemTest, FrameFollowsDensityAndAlarms)
{
    panel->setProperty("title", u"Boiler house"_s);
    setReadings({bankTestReading(), bankTestMapped()});
    auto *chrome = panel->property("chrome").value<QQuickItem *>();
    ASSERT_TRUE(chrome);
    // The flash item wraps the frame, so it is reached as the frame's parent. Its class is checked
    // by name, which needs no header for it.
    auto *flash = qobject_cast<QQuickItem *>(chrome->parentItem());
    ASSERT_TRUE(flash && flash->inherits("korvo::ds::IgniteFlashItem"));
    const auto form = [&] { return chrome->property("form").toInt(); };

    f.settle();
    EXPECT_EQ(form(), 0) << "compact: no title bar";
    EXPECT_FALSE(flash->property("trigger").toBool());
    EXPECT_TRUE(chrome->property("emphasis").value<EmphasisSpec>().isEmpty());
    EXPECT_TRUE(chrome->property("titleInBody").toBool());

    // From here density and readings both change, so the second half sees the title bar appear
    // together with emphasis and flash.
    panel->setProperty("density", int(InstrumentDensity::comfortable));
    setReadings({bankTestReading(), bankTestAlarm()});
    f.settle();
    EXPECT_NE(form(), 0);
    EXPECT_TRUE(flash->property("trigger").toBool());
    EXPECT_EQ(chrome->property("emphasis").value<EmphasisSpec>(),
              FernloEffects::forAppearance(AppearanceMode::dark).criticalEmphasis);
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(bank);
    ASSERT_TRUE(spoken);
    EXPECT_TRUE(spoken->text(QAccessible::Name).startsWith(u"Boiler house; Feed pressure, 42.5 bar; "_s));
}

// A new value glides the band's pointer; the painted texts repaint once for
// the new value and never for a glide step.
TEST_F(InstrumentBankItemTest, GlideStepsRepaintNoText)
{
    setReadings({bankTestReading(u"Feed"_s, u"20"_s), bankTestAlarm()});
    // The natural height leaves room for the bands; without them there would be no pointer to
    // glide.
    panel->setHeight(panel->implicitHeight());
    f.settle();
    (void)f.window->grabWindow();
    ASSERT_EQ(bands().size(), 2);
    // The window is grabbed once after the new value so that its one repaint is done before the
    // count is taken. Taken earlier, the count would blame that repaint on the first glide step.
    setReadings({bankTestReading(u"Feed"_s, u"70"_s), bankTestAlarm()});
    (void)f.window->grabWindow();
    const int paints = face->paintCount();
    auto *band = qobject_cast<InstrumentBandItem *>(bands().first());
    ASSERT_TRUE(band);
    ASSERT_TRUE(band->isGliding());
    // Ten steps of 16 ms move the clock by 160 ms, with a frame drawn after each. The pointer must
    // have left 20 by then; it need not have reached 70.
    for (int step = 0; step < 10; ++step) {
        clock.advance(16);
        (void)f.window->grabWindow();
    }
    EXPECT_GT(band->displayValue(), 20);
    EXPECT_EQ(face->paintCount(), paints);
}

// Hovering a label shows it whole; hovering a row whose label is hidden
// shows that label.
TEST(InstrumentBankHover, LabelsShowWholeOnHover)
{
    // This test uses no fixture class, so it registers the fonts itself.
    registerDesignSystemFonts();
    korvo::testing::QmlFixture f;
    // Tooltips show after half a second of hover on this clock.
    korvo::testing::VirtualClock delays;
    korvo::testing::DelayTimersOn delayTimers{delays};
    // Hover needs a window that is really shown and exposed, unlike the tests above, which only
    // grab it.
    f.window->resize(500, 400);
    f.window->show();
    ASSERT_TRUE(korvo::testing::exposed(f.window.get()));
    QQuickItem *root = f.create(QString::fromUtf8(kBankDocument));
    ASSERT_TRUE(root);
    auto *panel = f.find<QQuickItem>(root, u"panel"_s);
    ASSERT_TRUE(panel);
    auto *face = panel->property("bank").value<QQuickItem *>()->property("face").value<InstrumentBankItem *>();
    ASSERT_TRUE(face);
    const QString longLabel = u"Boiler drum pressure, north train feed side"_s;
    const QVariantList readings{QVariant::fromValue(bankTestReading(longLabel, u"33.9"_s)),
                                QVariant::fromValue(bankTestAlarm())};
    panel->setProperty("readings", readings);
    f.settle();
    // One tip for each label. The long label is shown but shortened, so its full text can come
    // only from the tip.
    ASSERT_EQ(face->tipList().size(), 2);
    ASSERT_TRUE(face->fit()->rows.first().labelShown);

    // Tip rectangles are in the face's coordinates, while the pointer moves in the scene's, so the
    // point is mapped first.
    f.hover(face->mapToScene(face->tipList().first().rect.center()));
    delays.advance(500);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return f.tooltipTexts().contains(longLabel); }, u"f.tooltipTexts().contains(longLabel)"_s))
        << f.tooltipTexts().join(u'|').toStdString();

    panel->setWidth(110);
    f.settle();
    ASSERT_FALSE(face->fit()->rows.at(1).labelShown);
    const QRectF row = face->tipList().at(1).rect;
    EXPECT_EQ(row.width(), face->width());
    // Points 4 px from the right edge, over the value and not where a label would stand, to show
    // that the whole row answers for its hidden label. Index 1 is still the alarm row, because
    // each row has one tip here.
    f.hover(face->mapToScene(QPointF(row.right() - 4, row.center().y())));
    delays.advance(500);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return f.tooltipTexts().contains(u"Feed pump B"_s); }, u"f.tooltipTexts().contains('Feed pump B')"_s))
        << f.tooltipTexts().join(u'|').toStdString();
}

} // namespace
