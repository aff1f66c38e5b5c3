#pragma once
// The bars of a bar gauge: the axis and its threshold ranges and boundary
// markers, the bar's colours, where each part of a bar goes for each of its
// four anatomies, the column widths shared by the rows of a horizontal list
// and how the two lists lay their bars out. Pure; the painted items and the
// panel's QML draw what these return.

#include "data/sitedata/model/fieldconfig.h"
#include "rendering/panels/bargauge/bargaugevalues.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace korvo::bargauge {

// The layout of one bar.
enum class BarAnatomy { standalone, titleAbove, titleLeft, titleBelow };

// Column widths shared by every titleLeft row of a panel.
struct RowColumns {
    double titleWidth = 0;
    double valueWidth = 0;
    friend bool operator==(const RowColumns &, const RowColumns &) = default;
};

// Sizes of the linear gauge, logical pixels.
inline constexpr double trackThickness = 14;
inline constexpr double gaugeBoxHeight = 22;
inline constexpr double rangeWidth = 6;
inline constexpr double markerWidth = 2;
inline constexpr double markerLength = 18;
inline constexpr double barPadding = 12;

// The grey of a colour text that is no colour.
inline constexpr QRgb unreadableColor = 0xFF8E8E93;

// A colour text: "#" + 3 digits (each doubled), 6 (opaque), 8 (#RRGGBBAA,
// alpha last, as everywhere in this app) or any other count read as a number
// whose low 32 bits are alpha, red, green, blue; or "rgb(r, g, b)" /
// "rgba(r, g, b, a)" with integer channels clamped to 0..255 and alpha 0..1
// (1 when it does not read). Anything else is grey 0xFF8E8E93.
[[nodiscard]] QColor parseColor(const QString &text);

// The number on the axis: min for NaN, infinities and min >= max, else the
// number clamped to [min, max].
[[nodiscard]] double clampToAxis(double value, double min, double max);

struct BarAxis {
    double min = 0;
    double max = 100;
    QList<ThresholdStep> steps;
};
// min and max of the configuration (0 and 100 without), its threshold steps
// (percentage steps placed on the axis).
[[nodiscard]] BarAxis axisOf(const FieldConfigDefaults &config);

// One threshold band beside the track, from start to end on the axis.
struct BarRange {
    double start = 0;
    double end = 0;
    QColor color;
    bool active = false;
    friend bool operator==(const BarRange &, const BarRange &) = default;
};
// The bands of the threshold steps, ascending; the band holding the number
// is opaque, the others take `inactiveAlpha`. None without steps or for min > max.
[[nodiscard]] QList<BarRange> buildRanges(const QList<ThresholdStep> &steps, double numeric, double inactiveAlpha,
                                          double max, double min, const KorvoGrafanaTheme &theme);
// The distinct step values strictly inside (min, max), ascending.
[[nodiscard]] QList<double> boundaries(const QList<ThresholdStep> &steps, double max, double min);

// The display value's colour, else the primary text colour.
[[nodiscard]] QColor resolveColor(const DisplayValue &value, const QColor &primaryText);

// Where the parts of a bar go inside its box (x, y from its top left).
struct BarGeometry {
    QRectF valueBox;
    // Empty without a title.
    QRectF titleBox;
    QRectF gaugeBox;
    bool titleCentred = false;
    // The height the bar takes: the box's height when bounded, else its
    // natural height.
    double height = 0;
};

struct BarMetrics {
    double typeScale = 1.0;
    // The height of one line of the value text and of the title text.
    double valueLineHeight = 29;
    double titleLineHeight = 18;
};

// `height` absent: unbounded.
[[nodiscard]] BarGeometry barGeometry(BarAnatomy anatomy, BarOrientation orientation, bool hasTitle, double width,
                                      std::optional<double> height, const RowColumns &columns,
                                      const BarMetrics &metrics);

// Shrinks a text of natural size (w, h) into a box; never grows it.
[[nodiscard]] double fitScale(double textWidth, double textHeight, double boxWidth, double boxHeight);

// prefix + text + suffix.
[[nodiscard]] QString valueText(const DisplayValue &value);
// The widest of the texts on one line in `font`; 0 for none.
[[nodiscard]] double widestText(const QStringList &texts, const QFont &font);
// The shared title and value columns of a titleLeft list of `width`.
[[nodiscard]] RowColumns rowColumns(const QList<BarValue> &values, const QFont &titleFont, const QFont &valueFont,
                                    double width);

// How the horizontal list lays out `count` bars. `height` absent: unbounded.
struct HorizontalListLayout {
    BarAnatomy anatomy = BarAnatomy::titleAbove;
    bool scrolling = false;
    // Each bar's height: the minimum row height when scrolling, else the
    // equal share (bounded) or 0 (natural height).
    double rowHeight = 0;
    double minimumRowHeight = 22;
};
[[nodiscard]] HorizontalListLayout horizontalListLayout(int count, std::optional<double> height, double gap,
                                                        double typeScale);

// How the vertical row lays out `count` bars across `width`.
struct VerticalListLayout {
    bool scrolling = false;
    double columnWidth = 0;
};
[[nodiscard]] VerticalListLayout verticalListLayout(int count, double width, double gap, double minTarget);

} // namespace korvo::bargauge
