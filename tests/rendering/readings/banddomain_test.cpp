/*
 * Checks how threshold steps become coloured value bands. resolveBandDomain sorts the steps,
 * settles a lower and an upper end from authored values, the unit or the steps themselves, and
 * cuts the range into half-open segments; it yields nothing when no usable range exists. The main
 * test compares the text forms of domain and segments, and the others look at colours, sort order,
 * equality with hashing, and the simpler bandsFromSteps. BdColours supplies the two name lookups
 * that these functions take as arguments.
 */
#include "rendering/readings/banddomain.h"

#include "rendering/readings/resolvereading.h"
#include "grafana_compat/theme/korvografanatheme.h"
#include "rendering/theme/themecolors.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Marks a step without a value, the base step, which sorts before the steps with numbers and
// reaches down to the lower end of the range.
constexpr std::nullopt_t bdBase = std::nullopt;

// Member order matters: colors is taken from theme, so theme has to be initialised first. Both
// lambdas capture this, so a copy of the struct would still look names up through the original;
// the tests therefore keep one local object and pass its members on.
struct BdColours {
    KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    const ds::FernloColors &colors = themeColors(theme);
    FamilyOfName family = [this](const QString &name) { return familyOfName(colors, theme, name); };
    ResolveName resolve = [this](const QString &name) { return resolveName(colors, theme, name); };
};

QString bdSegmentsText(const QList<BandSegment> &segments)
{
    QStringList parts;
    for (const BandSegment &segment : segments)
        parts.append(segment.toString());
    return parts.join(u" | "_s);
}

// The rows pin down the rules for the ends. An inferred lower end is 0 while the first finite step
// is above zero; with steps -10 and 10 it lies a quarter of their span lower, at -10 - 5 = -15.
// The inferred upper end lies above the top step by a quarter of its distance to the lower end: 80
// + 20 = 100, 10 + 6.25 = 16.25, or 50 + 7.5 = 57.5 over an authored minimum of 20. A single step
// at zero has no span, and its lower end is -1.
TEST(BandDomainTest, DomainsFromStepsEndsAndUnits)
{
    const BdColours c;
    const auto absolute = ThresholdsMode::absolute;
    const auto percentage = ThresholdsMode::percentage;
    const struct {
        const char *name;
        QList<ThresholdStep> steps;
        // An authored end wins over the unit's, one end at a time: humidity with a maximum of 80
        // runs from 0 (unit) to 80 (authored), and the red step at 90 gets no segment. The unit
        // alone is not enough when there is only a base step.
        std::optional<double> min;
        std::optional<double> max;
        std::optional<QString> unit;
        // Percentage steps are placed between two authored ends, so 50 and 75 on 0 to 200 become
        // 100 and 150. If either end is not authored there is no domain, even with the unit
        // percent.
        ThresholdsMode mode;
        QString domain;    // text form, or "none"
        // Segments are clipped to the domain but keep the index of their step in the sorted list.
        // With a minimum of 20, the orange step from 10 starts at 20 and is still step#1. Without
        // a base step the stretch below the first step has no segment.
        QString segments;  // the segments' text forms
    } cases[] = {
        {"inferred from one step", {{u"green"_s, bdBase}, {u"red"_s, 80.0}}, {}, {}, {}, absolute,
         u"BandDomain([0 (DomainEndSource.inferred), 100 (DomainEndSource.inferred)] 2 segments)"_s,
         u"BandSegment([0, 80) SafetyFamily.neutral green step#0) | BandSegment([80, 100) SafetyFamily.alarm red step#1)"_s},
        {"three steps", {{u"green"_s, bdBase}, {u"orange"_s, 50.0}, {u"red"_s, 80.0}}, {}, {}, {}, absolute,
         u"BandDomain([0 (DomainEndSource.inferred), 100 (DomainEndSource.inferred)] 3 segments)"_s,
         u"BandSegment([0, 50) SafetyFamily.neutral green step#0) | BandSegment([50, 80) SafetyFamily.warning orange step#1)"
         u" | BandSegment([80, 100) SafetyFamily.alarm red step#2)"_s},
        {"steps out of order are sorted", {{u"red"_s, 80.0}, {u"green"_s, bdBase}, {u"orange"_s, 50.0}}, {}, {}, {},
         absolute, u"BandDomain([0 (DomainEndSource.inferred), 100 (DomainEndSource.inferred)] 3 segments)"_s,
         u"BandSegment([0, 50) SafetyFamily.neutral green step#0) | BandSegment([50, 80) SafetyFamily.warning orange step#1)"
         u" | BandSegment([80, 100) SafetyFamily.alarm red step#2)"_s},
        {"negative first step: margin from the span", {{u"blue"_s, bdBase}, {u"green"_s, -10.0}, {u"red"_s, 10.0}}, {},
         {}, {}, absolute,
         u"BandDomain([-15 (DomainEndSource.inferred), 16.25 (DomainEndSource.inferred)] 3 segments)"_s,
         u"BandSegment([-15, -10) SafetyFamily.neutral blue step#0) | BandSegment([-10, 10) SafetyFamily.neutral green step#1)"
         u" | BandSegment([10, 16.25) SafetyFamily.alarm red step#2)"_s},
        {"single step at zero", {{u"green"_s, bdBase}, {u"red"_s, 0.0}}, {}, {}, {}, absolute,
         u"BandDomain([-1 (DomainEndSource.inferred), 0.25 (DomainEndSource.inferred)] 2 segments)"_s,
         u"BandSegment([-1, 0) SafetyFamily.neutral green step#0) | BandSegment([0, 0.25) SafetyFamily.alarm red step#1)"_s},
        {"unit percent", {{u"green"_s, bdBase}, {u"red"_s, 90.0}}, {}, {}, u"percent"_s, absolute,
         u"BandDomain([0 (DomainEndSource.unit), 100 (DomainEndSource.unit)] 2 segments)"_s,
         u"BandSegment([0, 90) SafetyFamily.neutral green step#0) | BandSegment([90, 100) SafetyFamily.alarm red step#1)"_s},
        {"unit percentunit", {{u"green"_s, bdBase}, {u"red"_s, 0.5}}, {}, {}, u"percentunit"_s, absolute,
         u"BandDomain([0 (DomainEndSource.unit), 1 (DomainEndSource.unit)] 2 segments)"_s,
         u"BandSegment([0, 0.5) SafetyFamily.neutral green step#0) | BandSegment([0.5, 1) SafetyFamily.alarm red step#1)"_s},
        {"unit humidity under an authored max", {{u"green"_s, bdBase}, {u"red"_s, 90.0}}, {}, 80.0, u"humidity"_s,
         absolute, u"BandDomain([0 (DomainEndSource.unit), 80 (DomainEndSource.authored)] 1 segments)"_s,
         u"BandSegment([0, 80) SafetyFamily.neutral green step#0)"_s},
        {"unit ends do not stand in for authored ends", {{u"green"_s, bdBase}}, {}, {}, u"percent"_s, absolute,
         u"none"_s, u""_s},
        {"percentage steps placed on the authored ends",
         {{u"green"_s, bdBase}, {u"orange"_s, 50.0}, {u"red"_s, 75.0}}, 0.0, 200.0, {}, percentage,
         u"BandDomain([0 (DomainEndSource.authored), 200 (DomainEndSource.authored)] 3 segments)"_s,
         u"BandSegment([0, 100) SafetyFamily.neutral green step#0) | BandSegment([100, 150) SafetyFamily.warning orange step#1)"
         u" | BandSegment([150, 200) SafetyFamily.alarm red step#2)"_s},
        {"percentage without an authored max", {{u"green"_s, bdBase}, {u"red"_s, 75.0}}, 0.0, {}, u"percent"_s,
         percentage, u"none"_s, u""_s},
        {"base step alone between authored ends", {{u"green"_s, bdBase}}, 0.0, 10.0, {}, absolute,
         u"BandDomain([0 (DomainEndSource.authored), 10 (DomainEndSource.authored)] 1 segments)"_s,
         u"BandSegment([0, 10) SafetyFamily.neutral green step#0)"_s},
        {"base step alone without ends", {{u"green"_s, bdBase}}, {}, {}, {}, absolute, u"none"_s, u""_s},
        {"no steps at all", {}, {}, {}, {}, absolute, u"none"_s, u""_s},
        {"authored ends out of order", {{u"green"_s, bdBase}, {u"red"_s, 80.0}}, 100.0, 50.0, {}, absolute, u"none"_s,
         u""_s},
        {"authored ends equal", {{u"green"_s, bdBase}, {u"red"_s, 80.0}}, 50.0, 50.0, {}, absolute, u"none"_s, u""_s},
        {"authored min above the inferred max", {{u"green"_s, bdBase}, {u"red"_s, 80.0}}, 500.0, {}, {}, absolute,
         u"none"_s, u""_s},
        {"a step beyond the max gets no segment", {{u"green"_s, bdBase}, {u"orange"_s, 50.0}, {u"red"_s, 150.0}}, 0.0,
         100.0, {}, absolute,
         u"BandDomain([0 (DomainEndSource.authored), 100 (DomainEndSource.authored)] 2 segments)"_s,
         u"BandSegment([0, 50) SafetyFamily.neutral green step#0) | BandSegment([50, 100) SafetyFamily.warning orange step#1)"_s},
        {"authored min above the base band", {{u"green"_s, bdBase}, {u"orange"_s, 10.0}, {u"red"_s, 50.0}}, 20.0, {}, {},
         absolute, u"BandDomain([20 (DomainEndSource.authored), 57.5 (DomainEndSource.inferred)] 2 segments)"_s,
         u"BandSegment([20, 50) SafetyFamily.warning orange step#1) | BandSegment([50, 57.5) SafetyFamily.alarm red step#2)"_s},
        {"no base step leaves the bottom uncovered", {{u"green"_s, 10.0}, {u"red"_s, 50.0}}, {}, {}, {}, absolute,
         u"BandDomain([0 (DomainEndSource.inferred), 62.5 (DomainEndSource.inferred)] 2 segments)"_s,
         u"BandSegment([10, 50) SafetyFamily.neutral green step#0) | BandSegment([50, 62.5) SafetyFamily.alarm red step#1)"_s},
        {"infinite step values are not used for the ends",
         {{u"green"_s, bdBase}, {u"red"_s, 80.0}, {u"purple"_s, std::numeric_limits<double>::infinity()}}, {}, {}, {},
         absolute, u"BandDomain([0 (DomainEndSource.inferred), 100 (DomainEndSource.inferred)] 2 segments)"_s,
         u"BandSegment([0, 80) SafetyFamily.neutral green step#0) | BandSegment([80, 100) SafetyFamily.alarm red step#1)"_s},
    };
    for (const auto &t : cases) {
        // The maximum comes before the minimum here, the reverse of the table's columns. Both have
        // the same type, so swapping them would compile and quietly turn the range around.
        const std::optional<BandDomain> domain = resolveBandDomain(c.family, t.max, t.min, t.mode, c.resolve, t.steps, t.unit);
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ((domain ? domain->toString() : u"none"_s).toStdString(), t.domain.toStdString()) << t.name;
        EXPECT_EQ((domain ? bdSegmentsText(domain->segments) : QString()).toStdString(), t.segments.toStdString()) << t.name;
    }
}

TEST(BandDomainTest, SegmentsCarryResolvedColours)
{
    const BdColours c;
    // The top step is 90, so the inferred upper end is 90 + 22.5 = 112.5, which leaves room for
    // the third segment.
    const auto domain = resolveBandDomain(c.family, {}, {}, ThresholdsMode::absolute, c.resolve,
                                          {{u"green"_s, bdBase}, {u"red"_s, 80.0}, {u"#12345"_s, 90.0}}, {});
    // These two checks must stop the test, since the lines below dereference the domain and index
    // its segments.
    ASSERT_TRUE(domain);
    ASSERT_EQ(domain->segments.size(), 3);
    EXPECT_EQ(domain->segments[1].color.rgba(), c.colors.critical.rgba());
    // A colour that does not parse falls back to the secondary text colour.
    EXPECT_EQ(domain->segments[2].color.rgba(), c.colors.textSecondary.rgba());
}

TEST(BandDomainTest, SortKeepsAuthoredOrderOfEqualValues)
{
    // Steps without a value come first, then the numbers ascending. The sort has to be stable: b
    // stays before e, and a before c at 50, as they were written.
    const QList<ThresholdStep> sorted = sortedThresholdSteps(
        {{u"a"_s, 50.0}, {u"b"_s, bdBase}, {u"c"_s, 50.0}, {u"d"_s, 10.0}, {u"e"_s, bdBase}});
    QStringList names;
    for (const ThresholdStep &step : sorted)
        names.append(step.color);
    EXPECT_EQ(names.join(u','), u"b,e,d,a,c"_s);
}

TEST(BandDomainTest, EqualityAndHash)
{
    const BandSegment red{80, 100, SafetyFamily::alarm, u"red"_s, QColor(0xFF, 0, 0), 1};
    BandSegment sameRed = red;
    // Full red built from floats holds the same components as red built from bytes, so the two
    // segments are equal although their colours were made differently.
    sameRed.color = QColor::fromRgbF(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(red, sameRed);  // colours compare as colours, not as the texts they came from
    BandSegment otherRed = red;
    otherRed.color = QColor(0xFE, 0, 0);
    EXPECT_FALSE(red == otherRed);

    const BandDomain a{0, 100, DomainEndSource::authored, DomainEndSource::inferred, {red}};
    BandDomain b = a;
    EXPECT_EQ(a, b);
    // Equal domains must have equal hashes, or lookups in a hash container would miss them. The
    // reverse is not required, as the case with otherRed shows.
    EXPECT_EQ(qHash(a), qHash(b));
    b.segments = {otherRed};
    EXPECT_FALSE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));  // the hash counts segments only
    // Starts again from a, so that the source of the upper end is the only difference; the numbers
    // and segments match, yet the domains are unequal.
    b = a;
    b.maxSource = DomainEndSource::unit;
    EXPECT_FALSE(a == b);
    EXPECT_EQ(toString(DomainEndSource::authored), u"DomainEndSource.authored"_s);
}

TEST(BandDomainTest, BandsFromStepsUseAuthoredValues)
{
    const BdColours c;
    const QList<ThresholdStep> steps{{u"red"_s, 80.0}, {u"green"_s, bdBase}, {u"orange"_s, 50.0}};
    // The maximum is again passed before the minimum. The steps are given out of order and come
    // back as touching bands, with the base step starting at the minimum, 0, and the last one
    // ending at the maximum, 100.
    const QList<ds::GaugeBand> bands = bandsFromSteps(c.resolve, steps, 100, 0);
    ASSERT_EQ(bands.size(), 3);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(bands[0], (ds::GaugeBand{0, 50, c.resolve(u"green"_s)}));
    EXPECT_EQ(bands[1], (ds::GaugeBand{50, 80, c.colors.warning}));
    EXPECT_EQ(bands[2], (ds::GaugeBand{80, 100, c.colors.critical}));

    EXPECT_TRUE(bandsFromSteps(c.resolve, {}, 100, 0).isEmpty());
    // A range of zero width has no bands, even though there are steps.
    EXPECT_TRUE(bandsFromSteps(c.resolve, steps, 50, 50).isEmpty());
    // An upside-down range has no bands either.
    EXPECT_TRUE(bandsFromSteps(c.resolve, steps, 0, 100).isEmpty());
    // Comparisons with NaN are false, so a check for max <= min alone would let this range
    // through; it has to give no bands as well.
    EXPECT_TRUE(bandsFromSteps(c.resolve, steps, std::numeric_limits<double>::quiet_NaN(), 0).isEmpty());
}

} // namespace
} // namespace korvo
