/*
 * Turns a gauge's value, scale, bands and available space into sizes, angles and points, keeping
 * no state between calls. gaugeLayoutFor picks ring or inline form from the measures _geometryFor
 * gives. gaugeRingFrame builds the bands, ticks and track, and gaugeValueArc the arc for the
 * displayed value. Both take their upper end from gaugeScaleEnd and expect a state already passed
 * through _effectiveState.
 */
#include "design_system/components/instruments/korvogaugegeometry.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo::ds {

namespace {

// The radii are outer edges as shares of the ring's radius, the widths shares of those radii. At
// radius 90 the bands reach from 85.5 in to about 77.8 and the value track from 75.6 in to about
// 65.8, so they do not touch.
constexpr double kGaugeBandRadius = 0.95;
constexpr double kGaugeBandWidth = 0.09;
constexpr double kGaugeValueRadius = 0.84;
constexpr double kGaugeValueWidth = 0.13;

// NaN stays NaN.
double gaugeGeomClampInto(double v, double lo, double hi) { return std::isnan(v) ? v : std::max(lo, std::min(v, hi)); }

QColor gaugeGeomWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

KorvoGaugeGeometry _geometryFor(KorvoGaugeSize size, double scale)
{
    // Only the text sizes follow the scale: m at 1.5 gives 128, 42 and 19.5. Micro shares the last
    // return with any value outside the enum.
    switch (size) {
    case KorvoGaugeSize::l:
        return {180, 40 * scale, 18 * scale, true};
    case KorvoGaugeSize::m:
        return {128, 28 * scale, 13 * scale, true};
    case KorvoGaugeSize::s:
        return {84, 20 * scale, 11 * scale, true};
    case KorvoGaugeSize::micro:
        break;
    }
    return {44, 12 * scale, 12 * scale, false};
}

KorvoGaugeSize gaugeSizeForSide(double side)
{
    if (side < 64)
        return KorvoGaugeSize::micro;
    if (side < 116)
        return KorvoGaugeSize::s;
    if (side < 208)
        return KorvoGaugeSize::m;
    return KorvoGaugeSize::l; // also NaN and unbounded
}

GaugeState _effectiveState(GaugeState state, double value)
{
    if (std::isfinite(value) || state == GaugeState::loading)
        return state;
    return GaugeState::noData;
}

double _clamp(double value, double min, double max)
{
    // Writing the test as !(max > min) also catches NaN bounds. Infinity goes to min as well, not
    // to the nearer end.
    if (!std::isfinite(value) || !(max > min))
        return min;
    return gaugeGeomClampInto(value, min, max);
}

// Gives gaugeAngleOf a span to divide by when the scale has collapsed: min 5 and max 5 end at 6.
double gaugeScaleEnd(double min, double max) { return max > min ? max : min + 1; }

double gaugeAngleOf(double value, double min, double scaleEnd)
{
    return kGaugeStartAngle + kGaugeSweep * (value - min) / (scaleEnd - min);
}

bool _isActiveBand(const GaugeBand &band, double value, double min, double max)
{
    if (!std::isfinite(value))
        return false;
    const double v = _clamp(value, min, max);
    // The half-open test keeps adjoining bands from lighting together: with 0 to 50 and 50 to 100,
    // the value 50 belongs to the second. The closed end lets the top band keep 100, and 120 too,
    // since v is clamped first.
    return v >= band.from && (v < band.to || (band.to >= max && v <= band.to));
}

GaugeRingFrame gaugeRingFrame(const QList<GaugeBand> &bands, double value, double min, double max,
                              GaugeState effectiveState, double radius, double nominalDiameter,
                              const GaugeRingColors &colors)
{
    GaugeRingFrame frame;
    const double end = gaugeScaleEnd(min, max);
    const double bandRadius = kGaugeBandRadius * radius;
    const double bandWidth = kGaugeBandWidth * bandRadius;
    for (const GaugeBand &band : bands) {
        const double from = gaugeGeomClampInto(band.from, min, end);
        const double to = gaugeGeomClampInto(band.to, min, end);
        // NaN passes through the clamp and is dropped here, as are bands that are empty, reversed
        // or wholly off the scale.
        if (std::isnan(from) || std::isnan(to) || !(to > from))
            continue;
        const double a = gaugeAngleOf(from, min, end);
        const double b = gaugeAngleOf(to, min, end);
        const bool active = _isActiveBand(band, value, min, max);
        frame.bands.append({a, b - a, bandRadius - bandWidth / 2, bandWidth,
                            gaugeGeomWithAlpha(band.color, active ? 1.0 : colors.gridOpacity), false});
    }

    // Ticks keep their nominal length whatever size the gauge is laid out at.
    const double tickLength = nominalDiameter / 2 * kGaugeBandWidth + 3;
    QList<double> seen;
    for (const GaugeBand &band : bands) {
        // Strict limits leave out ticks at the scale's two ends, and a NaN start fails the
        // comparisons. Bands with the same start share one tick.
        if (!(band.from > min && band.from < end) || seen.contains(band.from))
            continue;
        seen.append(band.from);
        frame.ticks.append({gaugeAngleOf(band.from, min, end), bandRadius - tickLength, bandRadius, 2.0,
                            colors.axisColor});
    }

    const double valueRadius = kGaugeValueRadius * radius;
    const double valueWidth = kGaugeValueWidth * valueRadius;
    frame.track = {kGaugeStartAngle, kGaugeSweep, valueRadius - valueWidth / 2, valueWidth,
                   effectiveState == GaugeState::noData ? colors.noDataTrack : colors.gridColor, false};
    return frame;
}

std::optional<GaugeArc> gaugeValueArc(double display, double min, double max, GaugeState effectiveState,
                                      double radius, const QColor &arcColor)
{
    if (effectiveState == GaugeState::noData || effectiveState == GaugeState::loading)
        return std::nullopt;
    const double end = gaugeScaleEnd(min, max);
    // A non-finite display gives an arc of zero sweep at min, not a missing arc.
    const double v = std::isfinite(display) ? gaugeGeomClampInto(display, min, end) : min;
    const double valueRadius = kGaugeValueRadius * radius;
    const double valueWidth = kGaugeValueWidth * valueRadius;
    return GaugeArc{kGaugeStartAngle, gaugeAngleOf(v, min, end) - kGaugeStartAngle, valueRadius - valueWidth / 2,
                    valueWidth, arcColor, true};
}

QString gaugeEndLabel(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e21)
        return QString::number(value, 'f', 0);
    return instrumentNumberText(value);
}

GaugeOverflow gaugeOverflowOf(double value, double min, double max)
{
    // Needs the unclamped value, as a clamped one would not lie outside the scale. Infinity counts
    // as missing data, not as overflow.
    if (!std::isfinite(value))
        return GaugeOverflow::none;
    if (value > max)
        return GaugeOverflow::high;
    if (value < min)
        return GaugeOverflow::low;
    return GaugeOverflow::none;
}

QList<QPointF> gaugeChevron(GaugeOverflow overflow, double side)
{
    // With side 180 the inset is 18, so high gives (152, 152), (162, 157) and (152, 162), pointing
    // right; low mirrors this on the left.
    const double inset = 0.1 * side;
    const double size = 10;
    const double bottom = side - inset;
    if (overflow == GaugeOverflow::high) {
        const double right = side - inset;
        return {QPointF(right - size, bottom - size), QPointF(right, bottom - size / 2), QPointF(right - size, bottom)};
    }
    if (overflow == GaugeOverflow::low)
        return {QPointF(inset + size, bottom - size), QPointF(inset, bottom - size / 2), QPointF(inset + size, bottom)};
    return {};
}

GaugeLayout gaugeLayoutFor(KorvoGaugeSize size, const KorvoGaugeGeometry &geometry, double availableWidth,
                           double availableHeight, double stackedLockupHeight, double microTextHeight)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double textLimit = std::isinf(availableWidth) ? inf : std::max(availableWidth - 28, 0.0);
    const auto inlineForm = [&] {
        return GaugeLayout{GaugeForm::inlineRow, std::max(std::min(geometry.diameter, availableHeight), 0.0), false,
                           textLimit};
    };
    if (size == KorvoGaugeSize::micro)
        return inlineForm();
    const double side = std::min(geometry.diameter, availableWidth);
    const auto ring = [&](double s) {
        // End labels need the lockup's height plus two micro lines: with 70 and 16, a ring of 100
        // goes without them and one of 102 has them.
        return GaugeLayout{GaugeForm::ring, s,
                           geometry.ringLockup && s >= stackedLockupHeight + 2 * microTextHeight, 0};
    };
    if (std::isinf(availableHeight))
        return ring(side);
    const double fitted = std::max(std::min(side, availableHeight), 0.0);
    // A 180 ring in a height of 60 shrinks to 60 and, with a lockup of 70, gives way to the inline
    // row.
    if (fitted >= stackedLockupHeight)
        return ring(fitted);
    return inlineForm();
}

} // namespace korvo::ds
