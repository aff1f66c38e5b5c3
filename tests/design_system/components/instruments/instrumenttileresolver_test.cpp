/*
 * Pins down how an instrument tile of a given width and height chooses its layout. A
 * TileReadingSpec is turned into a reading, the fixture's resolver() wraps it with a dark paint
 * context and a size, and the tests then call either resolve(), which walks the ladder of rungs
 * from a starting form, or fitRung(), which measures one rung alone. The expected values come from
 * the static pad and inset tables and from the value candidates of the paint model, so resolver
 * and painter are held to the same numbers. The last test leaves sizes aside and checks the title,
 * emphasis and surface colour of the surrounding chrome.
 */
#include "design_system/components/instruments/instrumenttileresolver.h"
#include "design_system/fonts/korvofonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// As a height this rules nothing out: no finite content is taller, so a rung is taken at its first
// attempt.
constexpr double kTileUnbounded = std::numeric_limits<double>::infinity();

// Holds just the inputs the tests vary, with defaults for a plain numeric reading; make() pins the
// remaining constructor arguments. The number passed is 42.5 whatever text is set to, so a test
// that changes text changes only what is displayed.
struct TileReadingSpec {
    QString label = u"Feed pressure"_s;
    QString text = u"42.5"_s;
    QString suffix = u" bar"_s;
    InstrumentFamily family = InstrumentFamily::neutral;
    InstrumentDirection direction = InstrumentDirection::none;
    bool mapped = false;
    QString mappedText;
    QString limitText;
    bool isPrimary = false;

    [[nodiscard]] InstrumentReading make() const
    {
        // Null, not empty, means absent: a default-constructed QString becomes nullopt, while a
        // non-null empty string would still be passed on as a value.
        const auto opt = [](const QString &t) { return t.isNull() ? std::nullopt : std::optional(t); };
        return InstrumentReading(label, text, std::nullopt, opt(suffix), 42.5, family, direction, false, mapped,
                                 opt(mappedText), true, 0.0, 100.0, {}, std::nullopt, false, false, false,
                                 opt(limitText), isPrimary, {});
    }
};

// A reading that carries a state word: the high alarm with its limit text is what makes showWord
// true in FormVariants, where the default spec leaves it false.
TileReadingSpec tileAlarmSpec()
{
    TileReadingSpec s;
    s.family = InstrumentFamily::alarm;
    s.direction = InstrumentDirection::high;
    s.limitText = u"HIHI"_s;
    return s;
}

class InstrumentTileResolverTest : public ::testing::Test {
protected:
    // Runs once, before the first tile of the suite is measured, because label heights and value
    // widths depend on the registered fonts.
    static void SetUpTestSuite() { registerDesignSystemFonts(); }

    static InstrumentTileResolver resolver(const TileReadingSpec &spec, double width, double height,
                                           bool titleBar = false)
    {
        return InstrumentTileResolver(InstrumentPaintContext::forAppearance(AppearanceMode::dark), spec.make(),
                                      width, height, titleBar);
    }
};

// Needs no fonts, hence no fixture. Three rungs share the ledger form, so a form cannot be turned
// back into a rung; a ladder starting at ledger still has three steps.
TEST(InstrumentRungTest, FormsAndLadders)
{
    using R = InstrumentRung;
    EXPECT_EQ(instrumentRungForm(R::comfortable), InstrumentForm::comfortable);
    EXPECT_EQ(instrumentRungForm(R::phone), InstrumentForm::phone);
    EXPECT_EQ(instrumentRungForm(R::stacked), InstrumentForm::stacked);
    for (const R rung : {R::ledger, R::ledgerBare, R::valueOnly})
        EXPECT_EQ(instrumentRungForm(rung), InstrumentForm::ledger);

    // Each ladder is the comfortable one with the rungs ahead of its own form cut off. The order
    // is part of the contract, since the first rung that fits wins.
    EXPECT_EQ(instrumentRungLadderFrom(InstrumentForm::comfortable),
              (QList<R>{R::comfortable, R::phone, R::stacked, R::ledger, R::ledgerBare, R::valueOnly}));
    EXPECT_EQ(instrumentRungLadderFrom(InstrumentForm::phone),
              (QList<R>{R::phone, R::stacked, R::ledger, R::ledgerBare, R::valueOnly}));
    EXPECT_EQ(instrumentRungLadderFrom(InstrumentForm::stacked),
              (QList<R>{R::stacked, R::ledger, R::ledgerBare, R::valueOnly}));
    EXPECT_EQ(instrumentRungLadderFrom(InstrumentForm::ledger), (QList<R>{R::ledger, R::ledgerBare, R::valueOnly}));
}

TEST_F(InstrumentTileResolverTest, RungConstants)
{
    using R = InstrumentRung;
    const auto r = resolver({}, 240, kTileUnbounded);
    // The label height comes from font metrics, so it is only bounded here, and the fixed heights
    // below are stated relative to it. A labelsH of 13, for example, would give 37 for comfortable
    // and 31 for phone; the denser rungs have plain constants.
    const double labelsH = r.labelsH();
    EXPECT_GT(labelsH, 10);
    EXPECT_LT(labelsH, 16);
    EXPECT_EQ(r.fixedOf(R::comfortable), labelsH + 24);
    EXPECT_EQ(r.fixedOf(R::phone), labelsH + 18);
    EXPECT_EQ(r.fixedOf(R::stacked), 11);
    EXPECT_EQ(r.fixedOf(R::ledger), 10);
    EXPECT_EQ(r.fixedOf(R::ledgerBare), 0);
    EXPECT_EQ(r.fixedOf(R::valueOnly), 0);
    // Pads are listed roomiest first, which is the order they are tried in. valueOnly has the
    // single pad 0, so its last attempt in SizeGrid must report a pad of 0.
    EXPECT_EQ(InstrumentTileResolver::padsOf(R::comfortable), (QList<double>{6, 2}));
    EXPECT_EQ(InstrumentTileResolver::padsOf(R::phone), (QList<double>{4, 2}));
    EXPECT_EQ(InstrumentTileResolver::padsOf(R::ledgerBare), (QList<double>{2, 0}));
    EXPECT_EQ(InstrumentTileResolver::padsOf(R::valueOnly), (QList<double>{0}));
    // The inset applies on both sides: a 240 px tile leaves 240 - 2 × 12 = 216 px of content in
    // comfortable and 240 - 2 × 8 = 224 px in ledger.
    EXPECT_EQ(InstrumentTileResolver::insetOf(R::comfortable), 12);
    EXPECT_EQ(InstrumentTileResolver::insetOf(R::ledger), 8);

    // The label is the chrome's in comfortable and gone in valueOnly; a title
    // bar takes it everywhere and moves the indicator to the value row.
    EXPECT_FALSE(r.labelAllowed(R::comfortable));
    EXPECT_TRUE(r.labelAllowed(R::phone));
    EXPECT_TRUE(r.labelAllowed(R::ledgerBare));
    EXPECT_FALSE(r.labelAllowed(R::valueOnly));
    EXPECT_EQ(r.slotOf(R::phone), InstrumentIndicatorSlot::labelRow);
    EXPECT_EQ(r.slotOf(R::ledger), InstrumentIndicatorSlot::beforeValue);
    const auto titled = resolver({}, 240, kTileUnbounded, true);
    EXPECT_FALSE(titled.labelAllowed(R::phone));
    EXPECT_EQ(titled.slotOf(R::stacked), InstrumentIndicatorSlot::valueRowEnd);
    TileReadingSpec unlabelled;
    // A reading without a label has nothing to show, so the label is refused even in ledger, where
    // a labelled reading gets one beside its value.
    unlabelled.label = QString();
    EXPECT_FALSE(resolver(unlabelled, 240, kTileUnbounded).labelAllowed(R::ledger));
}

// Over a grid of sizes the chosen rung is the first of the ladder that fits,
// never denser as the height falls, and a tile too short for all of them
// gets valueOnly's last attempt.
TEST_F(InstrumentTileResolverTest, SizeGrid)
{
    for (const TileReadingSpec &spec : {TileReadingSpec{}, tileAlarmSpec()}) {
        for (const double width : {90.0, 160.0, 320.0}) {
            // Comparing rungs as integers relies on the enumerators being numbered in ladder
            // order, roomy to dense. Starting at -1 lets the first height pass with any rung.
            int previous = -1;
            // Steps from 220 down to exactly 0, which makes 56 heights per width. The descending
            // order matters, as the check against previous only holds while the tile shrinks.
            for (double height = 220; height >= 0; height -= 4) {
                const auto r = resolver(spec, width, height);
                const InstrumentTileFit fit = r.resolve(InstrumentForm::comfortable);
                SCOPED_TRACE(testing::Message() << "width " << width << " height " << height);
                EXPECT_GE(static_cast<int>(fit.rung), previous);
                previous = static_cast<int>(fit.rung);
                // The rungs ahead of the chosen one must each be too tall on their own; the loop
                // stops on reaching the chosen rung. For a valueOnly result that means five rungs
                // have been rejected.
                for (const InstrumentRung rung : instrumentRungLadderFrom(InstrumentForm::comfortable)) {
                    if (rung == fit.rung)
                        break;
                    EXPECT_GT(r.fitRung(rung).height, height);
                }
                // Only a valueOnly result that is still too tall gets past the continue. Any other
                // outcome has to fit the height.
                if (fit.rung != InstrumentRung::valueOnly || fit.height <= height) {
                    EXPECT_LE(fit.height, height);
                    continue;
                }
                EXPECT_EQ(fit.pad, 0);
                ASSERT_TRUE(fit.valueStyle);
                // valueOnly is painted in the ledger form, so its attempts are that form's
                // candidates, and the fallback must be the last of them.
                const auto candidates = instrumentdetail::Paint(r.context(), r.reading(), InstrumentForm::ledger)
                                            .valueCandidates();
                EXPECT_EQ(fit.valueStyle->fontSize(), candidates.last().fontSize);
                EXPECT_EQ(fit.valueStyle->lineHeight, candidates.last().lineHeight);
            }
            // Height 0 must have reached the end of the ladder; without this a resolver that
            // stopped at a roomier rung could satisfy the ordering check.
            EXPECT_EQ(previous, static_cast<int>(InstrumentRung::valueOnly));
        }
    }
}

TEST_F(InstrumentTileResolverTest, UnboundedTakesTheFormsRungAndFirstAttempt)
{
    // The pad column is the first entry of padsOf for the rung, for example 6 out of {6, 2} for
    // comfortable.
    const struct {
        InstrumentForm form;
        InstrumentRung rung;
        double pad;
    } cases[] = {
        {InstrumentForm::comfortable, InstrumentRung::comfortable, 6},
        {InstrumentForm::phone, InstrumentRung::phone, 4},
        {InstrumentForm::stacked, InstrumentRung::stacked, 2},
        {InstrumentForm::ledger, InstrumentRung::ledger, 2},
    };
    // A primary reading has an enlarged first candidate in ledger, so taking the plain size by
    // mistake would show up as a different font size.
    TileReadingSpec primary;
    primary.isPrimary = true;
    for (const auto &c : cases) {
        const auto r = resolver(primary, 240, kTileUnbounded);
        const InstrumentTileFit fit = r.resolve(c.form);
        EXPECT_EQ(fit.rung, c.rung);
        EXPECT_EQ(fit.pad, c.pad);
        ASSERT_TRUE(fit.valueStyle);
        const auto first =
            instrumentdetail::Paint(r.context(), r.reading(), instrumentRungForm(c.rung)).valueCandidates().first();
        EXPECT_EQ(fit.valueStyle->fontSize(), first.fontSize);
        EXPECT_EQ(fit.contentWidth, 240 - 2 * InstrumentTileResolver::insetOf(c.rung));
    }
    // A primary ledger reading: 1.2 × the ledger size, then the plain size,
    // then (no lower-case letters) the plain size at line height 1.0.
    const auto candidates = instrumentdetail::Paint(InstrumentPaintContext::forAppearance(AppearanceMode::dark),
                                                    primary.make(), InstrumentForm::ledger)
                                .valueCandidates();
    // Asserted rather than expected, since the lines below index the list.
    ASSERT_EQ(candidates.size(), 3);
    EXPECT_DOUBLE_EQ(candidates[0].fontSize, candidates[1].fontSize * 1.2);
    EXPECT_EQ(candidates[2].lineHeight, 1.0);
}

TEST_F(InstrumentTileResolverTest, FormVariants)
{
    // comfortable: never a label of its own; the indicator ends the value row.
    const InstrumentTileFit comfortable =
        resolver(tileAlarmSpec(), 320, kTileUnbounded).fitRung(InstrumentRung::comfortable);
    EXPECT_FALSE(comfortable.labelRow);
    EXPECT_FALSE(comfortable.labelShown);
    EXPECT_TRUE(comfortable.showWord);
    EXPECT_TRUE(comfortable.valueFits);

    // phone: a label row carrying the word; under a title bar neither.
    const InstrumentTileFit phone = resolver(tileAlarmSpec(), 320, kTileUnbounded).fitRung(InstrumentRung::phone);
    EXPECT_TRUE(phone.labelRow);
    EXPECT_TRUE(phone.labelShown);
    EXPECT_TRUE(phone.showWord);
    EXPECT_GT(phone.labelRowHeight, 0);
    EXPECT_EQ(phone.labelText, u"Feed pressure"_s);
    const InstrumentTileFit titled =
        resolver(tileAlarmSpec(), 320, kTileUnbounded, true).fitRung(InstrumentRung::phone);
    EXPECT_FALSE(titled.labelRow);
    EXPECT_FALSE(titled.labelShown);
    EXPECT_EQ(titled.labelRowHeight, 0);
    // Losing the label row must also give its height back, not just hide the text.
    EXPECT_LT(titled.height, phone.height);

    // phone without word or glyph: the label gets the whole content width.
    const InstrumentTileFit plain = resolver({}, 320, kTileUnbounded).fitRung(InstrumentRung::phone);
    EXPECT_FALSE(plain.showWord);
    EXPECT_EQ(plain.labelWidth, plain.contentWidth);

    // ledger: the label beside the value, fitted; too narrow even for its
    // floor and it is hidden (the value right-aligned).
    TileReadingSpec longLabel;
    // Long enough to be cut at 240 px, where U+2026 marks the elision, and to be dropped
    // altogether at 80 px.
    longLabel.label = u"Boiler feed pump discharge pressure"_s;
    const InstrumentTileFit wide = resolver(longLabel, 240, kTileUnbounded).fitRung(InstrumentRung::ledger);
    ASSERT_TRUE(wide.labelShown);
    ASSERT_TRUE(wide.labelText);
    EXPECT_TRUE(wide.labelText->contains(u'\u2026'));
    EXPECT_GT(wide.labelWidth, 0);
    const InstrumentTileFit narrow = resolver(longLabel, 80, kTileUnbounded).fitRung(InstrumentRung::ledger);
    // A hidden label leaves no trace: flag, width and text agree, so a painter reading any one of
    // them reaches the same result.
    EXPECT_FALSE(narrow.labelShown);
    EXPECT_EQ(narrow.labelWidth, 0);
    EXPECT_FALSE(narrow.labelText);

    // A width too small for the value: the row overflows instead.
    EXPECT_FALSE(resolver({}, 30, kTileUnbounded).fitRung(InstrumentRung::valueOnly).valueFits);
}

// Mapped words follow a separate path: the result carries mappedFit in place of valueStyle and
// shows no state word. They are reported as fitting even at 60 px, unlike a number, which can
// overflow a narrow row. With unbounded height each rung keeps its first pad.
TEST_F(InstrumentTileResolverTest, MappedWordsAreSizedByWidth)
{
    TileReadingSpec mapped;
    mapped.mapped = true;
    mapped.mappedText = u"Recirculating to the condensate tank"_s;
    for (const double width : {60.0, 200.0}) {
        const auto r = resolver(mapped, width, kTileUnbounded);
        for (const InstrumentRung rung : instrumentRungLadderFrom(InstrumentForm::comfortable)) {
            const InstrumentTileFit fit = r.fitRung(rung);
            SCOPED_TRACE(testing::Message() << "width " << width << " rung " << static_cast<int>(rung));
            EXPECT_FALSE(fit.valueStyle);
            ASSERT_TRUE(fit.mappedFit);
            EXPECT_TRUE(fit.valueFits);
            EXPECT_FALSE(fit.showWord);
            EXPECT_EQ(fit.pad, InstrumentTileResolver::padsOf(rung).first());
        }
    }
}

} // namespace

namespace {

TEST_F(InstrumentTileResolverTest, ChromeSpec)
{
    for (const AppearanceMode mode : {AppearanceMode::dark, AppearanceMode::light, AppearanceMode::highContrast}) {
        const InstrumentPaintContext context = InstrumentPaintContext::forAppearance(mode);
        // Refers into context, so it is valid only while this iteration's context lives.
        const EmphasisSpec &critical = context.effects.criticalEmphasis;
        const InstrumentReading alarm = tileAlarmSpec().make();
        const InstrumentReading plain = TileReadingSpec{}.make();
        // Both alarm and mapped, to show which of the two decides the chrome.
        TileReadingSpec mappedSpec = tileAlarmSpec();
        mappedSpec.mapped = true;
        mappedSpec.mappedText = u"TRIPPED"_s;
        const InstrumentReading mapped = mappedSpec.make();

        const InstrumentChromeSpec a = InstrumentChromeSpec::resolve(context, InstrumentForm::comfortable, alarm);
        EXPECT_TRUE(a.showTitle);
        EXPECT_EQ(a.emphasis, critical);
        EXPECT_FALSE(a.surfaceColor);
        EXPECT_EQ(InstrumentChromeSpec::resolve(context, InstrumentForm::phone, plain), InstrumentChromeSpec{});

        // A mapped alarm takes the mapped paint's outline and fill, never the
        // critical emphasis; no outline where that emphasis is plain.
        const InstrumentChromeSpec m = InstrumentChromeSpec::resolve(context, InstrumentForm::ledger, mapped);
        const InstrumentMappedPaint paint = InstrumentMappedPaint::resolve(context, mapped);
        EXPECT_FALSE(m.showTitle);
        // Compared as optionals, so having no emphasis at all also counts as different from
        // critical.
        EXPECT_NE(m.emphasis, std::optional<EmphasisSpec>(critical));
        EXPECT_EQ(m.emphasis.has_value(), paint.border.has_value() && !critical.isPlain());
        EXPECT_EQ(m.surfaceColor.has_value(), paint.fill.has_value());

        // The mapped alarm does not emphasise the bank, whereas below a single unmapped alarm
        // among the readings is enough to give the whole bank the critical emphasis.
        const InstrumentChromeSpec bank =
            InstrumentChromeSpec::resolveBank(context, InstrumentDensity::compact, {plain, mapped});
        EXPECT_FALSE(bank.showTitle);
        EXPECT_FALSE(bank.emphasis);
        EXPECT_EQ(InstrumentChromeSpec::resolveBank(context, InstrumentDensity::comfortable, {plain, alarm}).emphasis,
                  critical);
    }
}

} // namespace
