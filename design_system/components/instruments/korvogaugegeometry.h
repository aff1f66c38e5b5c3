#pragma once

// The radial gauge's sizes, scale and ring geometry as plain functions: a
// 270° ring open at the bottom, threshold bands on a thin outer ring, the
// value arc on a thicker inner track and a tick at the start of each band.
// Angles are degrees measured clockwise from 3 o'clock; the ring runs from
// 135° through the top to 45° (405°).

#include "design_system/components/instruments/instrumentscale.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::ds {

// Size class of a gauge: KorvoGaugeSize.KorvoGaugeSize.m in QML.
namespace KorvoGaugeSizeNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(KorvoGaugeSize)
enum class KorvoGaugeSize { l, m, s, micro };
Q_ENUM_NS(KorvoGaugeSize)
} // namespace KorvoGaugeSizeNs
using KorvoGaugeSize = KorvoGaugeSizeNs::KorvoGaugeSize;

// What a gauge reports.
namespace GaugeStateNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(GaugeState)
enum class GaugeState { normal, warning, alarm, stale, noData, loading };
Q_ENUM_NS(GaugeState)
} // namespace GaugeStateNs
using GaugeState = GaugeStateNs::GaugeState;

// Colouring rule: parity gives the value arc the gauge's colour.
namespace GaugePaletteNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(GaugePalette)
enum class GaugePalette { parity };
Q_ENUM_NS(GaugePalette)
} // namespace GaugePaletteNs
using GaugePalette = GaugePaletteNs::GaugePalette;

inline constexpr double kGaugeStartAngle = 135.0;
inline constexpr double kGaugeSweep = 270.0;

// The measures of a size class at a type scale factor.
struct KorvoGaugeGeometry {
    double diameter = 0;
    double valueSize = 0;
    double unitSize = 0;
    bool ringLockup = false;

    friend bool operator==(const KorvoGaugeGeometry &, const KorvoGaugeGeometry &) = default;
};

[[nodiscard]] KorvoGaugeGeometry _geometryFor(KorvoGaugeSize size, double scale);

// The size class for the shorter side of a gauge's padded box: micro below
// 64, s below 116, m below 208, else l (also for an unbounded or NaN side).
[[nodiscard]] KorvoGaugeSize gaugeSizeForSide(double side);

// noData when the value is not finite, unless the gauge is loading.
[[nodiscard]] GaugeState _effectiveState(GaugeState state, double value);

// The value on the scale: a non-finite value, or any value on a scale whose
// max is not above min, becomes min; else clamped into [min, max].
[[nodiscard]] double _clamp(double value, double min, double max);

// The axes' upper end: max, or min + 1 when max is not above min.
[[nodiscard]] double gaugeScaleEnd(double min, double max);

// The angle of a value on the scale [min, scaleEnd] (not clamped).
[[nodiscard]] double gaugeAngleOf(double value, double min, double scaleEnd);

// Whether a band holds the (clamped) value: from <= v and either v < to, or
// to >= max (the authored maximum) and v <= to. Never for a non-finite value.
[[nodiscard]] bool _isActiveBand(const GaugeBand &band, double value, double min, double max);

// An arc of the ring: centred on the gauge's centre, its centre line at
// `radius`, `width` across, from `startAngle` clockwise over `sweep`.
struct GaugeArc {
    double startAngle = 0;
    double sweep = 0;
    double radius = 0;
    double width = 0;
    QColor color;
    bool roundEnd = false; // rounded at the value end, flat at the start

    friend bool operator==(const GaugeArc &a, const GaugeArc &b)
    {
        return a.startAngle == b.startAngle && a.sweep == b.sweep && a.radius == b.radius && a.width == b.width
            && a.color.rgba() == b.color.rgba() && a.roundEnd == b.roundEnd;
    }
};

// A band tick: a bar `thickness` wide across the ring, from `innerRadius`
// to `outerRadius` along the radius at `angle`.
struct GaugeTick {
    double angle = 0;
    double innerRadius = 0;
    double outerRadius = 0;
    double thickness = 2;
    QColor color;

    friend bool operator==(const GaugeTick &a, const GaugeTick &b)
    {
        return a.angle == b.angle && a.innerRadius == b.innerRadius && a.outerRadius == b.outerRadius
            && a.thickness == b.thickness && a.color.rgba() == b.color.rgba();
    }
};

// The colours the ring takes from the theme.
struct GaugeRingColors {
    QColor gridColor;        // track, and the inactive bands' hue source
    double gridOpacity = 1;  // alpha of inactive bands
    QColor axisColor;        // band ticks
    QColor noDataTrack;      // track without data

    friend bool operator==(const GaugeRingColors &a, const GaugeRingColors &b)
    {
        return a.gridColor.rgba() == b.gridColor.rgba() && a.gridOpacity == b.gridOpacity
            && a.axisColor.rgba() == b.axisColor.rgba() && a.noDataTrack.rgba() == b.noDataTrack.rgba();
    }
};

// The static part of the ring (bands, ticks, track) for a gauge of radius R
// (half the shorter side of its square) and nominal diameter.
struct GaugeRingFrame {
    QList<GaugeArc> bands;
    QList<GaugeTick> ticks;
    GaugeArc track;

    friend bool operator==(const GaugeRingFrame &, const GaugeRingFrame &) = default;
};

[[nodiscard]] GaugeRingFrame gaugeRingFrame(const QList<GaugeBand> &bands, double value, double min, double max,
                                            GaugeState effectiveState, double radius, double nominalDiameter,
                                            const GaugeRingColors &colors);

// The value arc from min to the displayed value; none without data or
// while loading.
[[nodiscard]] std::optional<GaugeArc> gaugeValueArc(double display, double min, double max,
                                                    GaugeState effectiveState, double radius, const QColor &arcColor);

// A scale end as its label prints it: a whole number without decimals, else
// the shortest decimal that reads back.
[[nodiscard]] QString gaugeEndLabel(double value);

// Which way the overflow chevron points, if any.
enum class GaugeOverflow { none, high, low };
[[nodiscard]] GaugeOverflow gaugeOverflowOf(double value, double min, double max);
// The chevron's triangle in an s × s ring box (10 × 10).
[[nodiscard]] QList<QPointF> gaugeChevron(GaugeOverflow overflow, double side);

// How a gauge lays itself out in the space it is given.
enum class GaugeForm { ring, inlineRow };

struct GaugeLayout {
    GaugeForm form = GaugeForm::ring;
    double side = 0;              // the ring's square
    bool minMaxLabels = false;    // ring form only
    double inlineTextWidth = 0;   // inline form: the lockup's width limit (inf: none)

    friend bool operator==(const GaugeLayout &, const GaugeLayout &) = default;
};

// Available width and height may be infinite (unbounded).
[[nodiscard]] GaugeLayout gaugeLayoutFor(KorvoGaugeSize size, const KorvoGaugeGeometry &geometry,
                                         double availableWidth, double availableHeight, double stackedLockupHeight,
                                         double microTextHeight);

} // namespace korvo::ds
