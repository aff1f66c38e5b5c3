#pragma once

// The scale of a reading: where it starts and ends, where each end came from,
// and the threshold steps cut into coloured bands on it. Ends come from the
// authored min and max, then from the unit's natural range, else they are
// inferred from the threshold values with a margin.

#include "data/sitedata/model/fieldconfig.h"
#include "design_system/components/instruments/instrumentscale.h"
#include "rendering/readings/safetyfamily.h"

#include <QColor>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvo {

enum class DomainEndSource { authored, unit, inferred };

// "DomainEndSource.authored" and so on.
[[nodiscard]] QString toString(DomainEndSource source);

// One threshold step's band on the scale: [from, to).
struct BandSegment {
    double from = 0.0;
    double to = 0.0;
    SafetyFamily family = SafetyFamily::neutral;
    QString colorName;  // the step's colour as authored
    QColor color;       // resolved for the current theme
    int stepIndex = 0;  // position in the sorted threshold steps

    // "BandSegment([0, 80) SafetyFamily.neutral green step#0)"
    [[nodiscard]] QString toString() const;

    // Colours compare by their ARGB value.
    friend bool operator==(const BandSegment &a, const BandSegment &b);
};

struct BandDomain {
    double min = 0.0;
    double max = 0.0;  // always greater than min
    DomainEndSource minSource = DomainEndSource::inferred;
    DomainEndSource maxSource = DomainEndSource::inferred;
    // Ascending; each ends where the next begins, but they need not cover the
    // whole scale.
    QList<BandSegment> segments;

    // "BandDomain([0 (DomainEndSource.inferred), 100 (DomainEndSource.inferred)] 2 segments)"
    [[nodiscard]] QString toString() const;

    friend bool operator==(const BandDomain &, const BandDomain &) = default;
};

// Over min, max, both sources and the number of segments.
[[nodiscard]] size_t qHash(const BandDomain &domain, size_t seed = 0) noexcept;

// A step's colour name to its safety family, and to its colour.
using FamilyOfName = std::function<SafetyFamily(const QString &)>;
using ResolveName = std::function<QColor(const QString &)>;

// A copy sorted ascending by value (a step without value first), stable; a
// NaN value sorts after every number.
[[nodiscard]] QList<ThresholdStep> sortedThresholdSteps(const QList<ThresholdStep> &steps);

// The scale of a field, or none when it cannot be made: percentage steps
// without both authored ends, no finite step value without both authored
// ends, or ends that are not in order. Percentage step values are placed
// between the authored ends.
[[nodiscard]] std::optional<BandDomain> resolveBandDomain(const FamilyOfName &familyOfName, std::optional<double> max,
                                                          std::optional<double> min, ThresholdsMode mode,
                                                          const ResolveName &resolveName,
                                                          const QList<ThresholdStep> &steps,
                                                          const std::optional<QString> &unit);

// Gauge bands of the steps between min and max, step values taken as
// authored. Empty without steps and when min is not below max.
[[nodiscard]] QList<ds::GaugeBand> bandsFromSteps(const ResolveName &resolveName, const QList<ThresholdStep> &steps,
                                                  double max, double min);

namespace detail {

struct StepSpan {
    double start;
    double end;
    int stepIndex;

    friend bool operator==(const StepSpan &, const StepSpan &) = default;
};

// The band of each sorted step clamped to lower..upper: from its value (lower
// for the base step) to the next step's value (upper after the last step);
// steps whose band is empty are left out. Empty when lower is not below upper.
[[nodiscard]] QList<StepSpan> segmentSteps(const QList<ThresholdStep> &sorted, double upper, double lower);

} // namespace detail

} // namespace korvo
