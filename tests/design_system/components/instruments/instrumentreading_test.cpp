/*
 * Pins down the value semantics of an instrument reading and its companion types: equality,
 * hashing, text forms and enum numbering, along with the rule for when a mapped state counts as
 * lit. Readings are built from a struct of default fields whose make() calls the long positional
 * constructor; a test alters single fields and compares the results. Everything here is plain
 * value code, with no QML or window.
 */
#include "design_system/components/instruments/instrumentreading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace korvo::ds {
namespace {

using namespace Qt::StringLiterals;

constexpr double instrumentNaN = std::numeric_limits<double>::quiet_NaN();

// Every field of a reading, with values a test changes one at a time.
struct InstrumentTestFields {
    QString label = u"Boiler pressure"_s;
    QString text = u"4.2"_s;
    std::optional<QString> prefix;
    std::optional<QString> suffix = u" bar"_s;
    double value = 4.2;
    InstrumentFamily family = InstrumentFamily::warning;
    InstrumentDirection direction = InstrumentDirection::high;
    bool outer = false;
    bool mapped = false;
    std::optional<QString> mappedText;
    bool mappedLit = true;
    std::optional<double> domainMin = 0.0;
    std::optional<double> domainMax = 10.0;
    QList<InstrumentSegment> segments = {
        {{0.0, 4.0, QColor(0x30, 0xa0, 0x50)}, InstrumentFamily::neutral},
        {{4.0, std::numeric_limits<double>::infinity(), QColor(0xf0, 0xa0, 0x20)}, InstrumentFamily::warning},
    };
    // The default value 4.2 lies in the segment that starts at 4, the second in the list.
    std::optional<int> activeSegment = 1;
    bool pegged = false;
    bool stale = false;
    bool noData = false;
    std::optional<QString> limitText = u"4 bar"_s;
    bool isPrimary = false;
    QList<InstrumentMarkLabel> markLabels = {{0.0, u"0"_s}, {4.0, u"4"_s}, {10.0, u"10"_s}};

    [[nodiscard]] InstrumentReading make() const
    {
        // The arguments are positional and several neighbours are bools (pegged, stale, noData),
        // so the compiler would not notice two of them swapped.
        return InstrumentReading(label, text, prefix, suffix, value, family, direction, outer, mapped, mappedText,
                                 mappedLit, domainMin, domainMax, segments, activeSegment, pegged, stale, noData,
                                 limitText, isPrimary, markLabels);
    }
};

TEST(InstrumentReadingTest, EveryFieldTakesPartInEqualityAndAllButMarkLabelsInTheHash)
{
    const InstrumentReading base = InstrumentTestFields{}.make();
    EXPECT_EQ(base, InstrumentTestFields{}.make());

    // Each lambda changes one field, in constructor order, and markLabels is handled separately at
    // the end. A new field needs a row here, or its absence from equality or hash goes unnoticed.
    const std::function<void(InstrumentTestFields &)> changes[] = {
        [](auto &f) { f.label = u"Feed pressure"_s; },
        [](auto &f) { f.text = u"4.3"_s; },
        [](auto &f) { f.prefix = u"~"_s; },
        [](auto &f) { f.suffix = std::nullopt; },
        [](auto &f) { f.value = 4.3; },
        [](auto &f) { f.family = InstrumentFamily::alarm; },
        [](auto &f) { f.direction = InstrumentDirection::low; },
        [](auto &f) { f.outer = true; },
        [](auto &f) { f.mapped = true; },
        [](auto &f) { f.mappedText = u"Open"_s; },
        [](auto &f) { f.mappedLit = false; },
        [](auto &f) { f.domainMin = -1.0; },
        [](auto &f) { f.domainMax = std::nullopt; },
        [](auto &f) { f.segments[1].band.color = QColor(0xf0, 0xa0, 0x21); },
        [](auto &f) { f.activeSegment = 0; },
        [](auto &f) { f.pegged = true; },
        [](auto &f) { f.stale = true; },
        [](auto &f) { f.noData = true; },
        [](auto &f) { f.limitText = std::nullopt; },
        [](auto &f) { f.isPrimary = true; },
    };
    // Counts from 1, so "field 3" in a failure message means the third lambda, the prefix.
    int field = 1;
    for (const auto &change : changes) {
        InstrumentTestFields fields;
        change(fields);
        const InstrumentReading other = fields.make();
        EXPECT_NE(base, other) << "field " << field;
        EXPECT_NE(qHash(base), qHash(other)) << "field " << field;
        ++field;
    }

    InstrumentTestFields labelled;
    labelled.markLabels.removeLast();
    EXPECT_NE(base, labelled.make());
    // Unequal readings may share a hash at the cost of a collision, while equal readings must
    // never differ in theirs. Leaving the labels out of the hash therefore keeps the contract.
    EXPECT_EQ(qHash(base), qHash(labelled.make()));
}

TEST(InstrumentReadingTest, NaNValuesAreEqualAndHashAlike)
{
    InstrumentTestFields fields;
    fields.value = instrumentNaN;
    fields.noData = true;
    const InstrumentReading a = fields.make();
    // Negation flips the sign bit, giving a NaN with different bits. A hash over raw bits would
    // tell the two apart, and plain == would call even identical NaNs unequal, so both need
    // special handling.
    fields.value = -instrumentNaN;
    const InstrumentReading b = fields.make();
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(qHash(a, 7), qHash(b, 7));
    fields.value = 0.0;
    // Treating NaN as equal to NaN must not make it equal to a number.
    EXPECT_NE(a, fields.make());
}

TEST(InstrumentReadingTest, UnitAndValueText)
{
    InstrumentTestFields fields;
    fields.suffix = u" %"_s;
    fields.prefix = u"$"_s;
    fields.text = u"12"_s;
    // The unit is the suffix without its leading space, so " %" becomes "%", while the value text
    // puts the prefix directly before the text. Absent parts simply contribute nothing.
    EXPECT_EQ(fields.make().unit(), u"%"_s);
    EXPECT_EQ(fields.make().valueText(), u"$12"_s);
    fields.suffix = std::nullopt;
    fields.prefix = std::nullopt;
    EXPECT_EQ(fields.make().unit(), QString());
    EXPECT_EQ(fields.make().valueText(), u"12"_s);
}

TEST(InstrumentReadingTest, MappedStateIsLit)
{
    const QColor red(0xe0, 0x2f, 0x44);
    const QColor grey(0x80, 0x80, 0x80);
    const QColor faintlyBlue(0x80, 0x80, 0x90); // saturation about 0.06
    // With alpha 0 the colour cannot be seen, so its strong red does not make the state lit.
    const QColor clearRed(0xe0, 0x2f, 0x44, 0);
    // Colour and name can each veto. The colour must be present, valid, visible and saturated
    // enough: the limit lies between the faint blue's 0.06 and the 0.16 of the HSL row. The name,
    // trimmed and without regard to case, loses one shade prefix and must not then be a grey,
    // "text" or "transparent". A missing or empty name vetoes nothing, and a hex name is not read
    // as a colour, so red named "#808080" stays lit.
    const struct {
        std::optional<QColor> color;
        std::optional<QString> name;
        bool lit;
    } cases[] = {
        {red, std::nullopt, true},
        {red, u"red"_s, true},
        {red, u"  Semi-Dark-GRAY "_s, false},
        {red, u"semi-dark-gray"_s, false},
        {red, u"text"_s, false},
        {red, u"grey"_s, false},
        {red, u"light-transparent"_s, false},
        {red, u"super-light-gray"_s, false},
        {red, u"dark-semi-dark-red"_s, true},
        {grey, u"dark-semi-dark-red"_s, false},
        {red, u"dark-semi-dark-gray"_s, true}, // one prefix only: "semi-dark-gray" remains
        {red, u"#808080"_s, true},
        {grey, u"#e02f44"_s, false},
        {red, u""_s, true},
        {std::nullopt, u"red"_s, false},
        {std::nullopt, std::nullopt, false},
        {clearRed, u"red"_s, false},
        {grey, std::nullopt, false},
        {faintlyBlue, std::nullopt, false},
        {QColor(Qt::black), std::nullopt, false},
        {QColor(Qt::white), std::nullopt, false},
        {QColor::fromHslF(0.3, 0.16, 0.5), std::nullopt, true},
        {QColor(), u"red"_s, false},
    };
    for (const auto &c : cases) {
        // Colours are printed with their alpha, which tells the transparent red from the opaque
        // one.
        EXPECT_EQ(mappedStateIsLit(c.color, c.name), c.lit)
            << qPrintable(c.color ? c.color->name(QColor::HexArgb) : u"no colour"_s) << " "
            << qPrintable(c.name.value_or(u"no name"_s));
    }
}

TEST(InstrumentReadingTest, TextForms)
{
    // Flags that are false are left out, and whole domain limits print without decimals.
    EXPECT_EQ(InstrumentTestFields{}.make().toString(),
              u"InstrumentReading(Boiler pressure: \"4.2\" bar InstrumentFamily.warning InstrumentDirection.high"
              " active=1 domain=[0, 10])"_s);

    InstrumentTestFields flagged;
    flagged.prefix = u"~"_s;
    flagged.suffix = std::nullopt;
    flagged.family = InstrumentFamily::alarm;
    flagged.direction = InstrumentDirection::low;
    // Sets all five flags at once to fix the order they print in, which is not the constructor's:
    // noData comes before stale and pegged. The missing suffix leaves an empty place, hence the
    // two spaces after the quoted value.
    flagged.outer = flagged.mapped = flagged.noData = flagged.stale = flagged.pegged = true;
    flagged.activeSegment = std::nullopt;
    flagged.domainMin = -0.5;
    flagged.domainMax = std::nullopt;
    EXPECT_EQ(flagged.make().toString(),
              u"InstrumentReading(Boiler pressure: \"~4.2\"  InstrumentFamily.alarm InstrumentDirection.low"
              " outer mapped noData stale pegged active=null domain=[-0.5, null])"_s);

    // The brackets show a half-open range: 4 belongs to the segment, its upper end does not.
    EXPECT_EQ(InstrumentTestFields{}.segments[1].toString(),
              u"InstrumentSegment([4, Infinity) InstrumentFamily.warning)"_s);
    EXPECT_EQ(toString(InstrumentFamily::neutral), u"InstrumentFamily.neutral"_s);
    EXPECT_EQ(toString(InstrumentDirection::none), u"InstrumentDirection.none"_s);
    EXPECT_EQ(toString(InstrumentDensity::comfortable), u"InstrumentDensity.comfortable"_s);
    EXPECT_EQ(toString(InstrumentForm::stacked), u"InstrumentForm.stacked"_s);
    // The order is part of the contract (mapped by index elsewhere).
    EXPECT_EQ(int(InstrumentFamily::alarm), 2);
    EXPECT_EQ(int(InstrumentDirection::low), 2);
    EXPECT_EQ(int(InstrumentDensity::comfortable), 1);
    EXPECT_EQ(int(InstrumentForm::ledger), 0);
    EXPECT_EQ(int(InstrumentForm::phone), 3);
}

TEST(InstrumentReadingTest, SegmentsAndMarkLabelsCompareByValue)
{
    const InstrumentSegment a{{0.0, 5.0, QColor(0x11, 0x22, 0x33)}, InstrumentFamily::neutral};
    InstrumentSegment sameArgb = a;
    sameArgb.band.color = QColor::fromRgb(0x11, 0x22, 0x33).toHsl(); // another spec, same ARGB
    // QColor's own equality would separate the RGB and HSL specs, so segments have to compare by
    // ARGB.
    EXPECT_EQ(a, sameArgb);
    EXPECT_EQ(qHash(a), qHash(sameArgb));
    InstrumentSegment otherFamily = a;
    otherFamily.family = InstrumentFamily::alarm;
    EXPECT_NE(a, otherFamily);

    // Zero and negative zero are equal but differ in their sign bit, so the hash must not be taken
    // from the raw bits.
    EXPECT_EQ((InstrumentMarkLabel{0.0, u"0"_s}), (InstrumentMarkLabel{-0.0, u"0"_s}));
    EXPECT_EQ(qHash(InstrumentMarkLabel{0.0, u"0"_s}), qHash(InstrumentMarkLabel{-0.0, u"0"_s}));
    // The text counts as well as the position: "1" and "1.0" at the same place are different
    // labels.
    EXPECT_NE((InstrumentMarkLabel{1.0, u"1"_s}), (InstrumentMarkLabel{1.0, u"1.0"_s}));
}

} // namespace
} // namespace korvo::ds
