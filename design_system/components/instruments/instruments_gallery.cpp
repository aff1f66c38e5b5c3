// Gallery entry of the instrument band: the hosts' measures with readings
// in range, on a warning or alarm band, pegged at either end, without a
// value, stale, without a scale, and on narrow boxes, on a card surface.
#include "galleryareas.h"
#include "galleryregistry.h"

#include "design_system/components/instruments/instrumentbandpainter.h"
#include "design_system/components/instruments/instrumentmarklabels.h"
#include "design_system/components/instruments/instrumentpaint.h"
#include "design_system/components/instruments/instrumentreading.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernlodataviz.h"
#include "design_system/tokens/fernloeffects.h"

#include <QPainter>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// One line of the band picture. The rows are written as brace lists in field order, so a new field
// belongs at the end and needs a default: {phone, 95, 5} relies on the defaults for stale, scaled
// and width.
struct BandGalleryRow {
    InstrumentBandGeometry geometry;
    double value;
    // Index into bandGallerySegments(), set by hand to fit the value; absent for the NaN row and
    // the row without a scale.
    std::optional<int> active;
    bool stale = false;
    // False leaves out both ends of the 0..100 domain, though the segments are still passed.
    bool scaled = true;
    double width = 0; // 0: the whole row
};

// The normal range is split at 50 into two bands of one colour and family, which moves the later
// indices up by one: 42 is in band 2, 60 in band 3, 82 in band 4 and 95 in band 5. The infinite
// ends give -8 band 0 and 130 band 5, although both lie outside 0..100.
QList<InstrumentSegment> bandGallerySegments()
{
    const double inf = std::numeric_limits<double>::infinity();
    const QColor red(0xD6, 0x35, 0x28);
    const QColor amber(0xFF, 0xC5, 0x3D);
    const QColor green(0x22, 0xC5, 0x5E);
    return {{{-inf, 10, red}, InstrumentFamily::alarm},   {{10, 25, amber}, InstrumentFamily::warning},
            {{25, 50, green}, InstrumentFamily::neutral}, {{50, 75, green}, InstrumentFamily::neutral},
            {{75, 90, amber}, InstrumentFamily::warning}, {{90, inf, red}, InstrumentFamily::alarm}};
}

// Stacks the rows from the top down and moves the origin for each, so a band paints from its own
// (0, 0) wherever it stands. Colours, effects and palette all come from the one appearance passed
// in, so a picture does not mix themes.
void paintBandGallery(QPainter &painter, QSizeF size, AppearanceMode appearance)
{
    const FernloColors &colors = FernloColors::forAppearance(appearance);
    const FernloEffects &effects = FernloEffects::forAppearance(appearance);
    const InstrumentBandPalette palette = InstrumentBandPalette::of(colors, FernloDataViz::forAppearance(appearance));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto comfortable = InstrumentBandGeometry::tileComfortable();
    const auto phone = InstrumentBandGeometry::tilePhone();
    const auto other = InstrumentBandGeometry::tileOther();
    const auto bank = InstrumentBandGeometry::bankRow();
    // Each value is paired by hand with its band. 130 and -8 lie past the ends of the domain, NaN
    // has no band, and 50 is drawn without a scale. The last two rows repeat 70 at widths of 40
    // and 5, to show what remains of a band when there is hardly room for it.
    const QList<BandGalleryRow> rows = {
        {comfortable, 42, 2},         {comfortable, 82, 4},       {phone, 95, 5},
        {phone, 17, 1, true},         {other, 130, 5},            {other, -8, 0},
        {other, nan, std::nullopt},   {bank, 60, 3},              {bank, 5, 0},
        {comfortable, 50, std::nullopt, false, false},            {comfortable, 70, 3, false, true, 40},
        {comfortable, 70, 3, false, true, 5},
    };

    const double pad = 16;
    const double rowGap = 12;
    painter.fillRect(QRectF(QPointF(0, 0), size), colors.surface);
    double y = pad;
    for (const BandGalleryRow &row : rows) {
        // The themed geometry gives both the height of the box and the step to the next row, so
        // the gap of 12 holds even where the theme changes the height.
        const InstrumentBandGeometry geometry = row.geometry.forTheme(effects);
        // A picture 400 wide gives a full row of 400 - 2 × 16 = 368.
        const double w = row.width > 0 ? row.width : size.width() - 2 * pad;
        // Both ends are set or left out together, as a reading's domain requires.
        const std::optional<double> min = row.scaled ? std::optional(0.0) : std::nullopt;
        const std::optional<double> max = row.scaled ? std::optional(100.0) : std::nullopt;
        // The painter gets no pegged flag. That 130 lies past the end has to follow from the value
        // and the two domain ends, so the value is passed as it is and not clamped first.
        const InstrumentBandPainter band(min, max, bandGallerySegments(), row.active, row.value, row.value, geometry,
                                         palette, row.stale);
        // translate() adds to the transform in force. Without the save and restore the second row
        // would start at x 32 instead of 16 and each later one further off, and the y steps would
        // add up as well.
        painter.save();
        painter.translate(pad, y);
        band.paint(painter, QSizeF(w, geometry.height));
        painter.restore();
        y += geometry.height + rowGap;
    }
}

// Derives the flags from the value: 130 is pegged, 42 is not. NaN fails both comparisons, so it
// would count as no data but not as pegged. The family stays neutral whatever band is active, so
// even 82 in warning band 4 carries no warning state; only the band shows it.
InstrumentReading bandGalleryReading(double value, std::optional<int> active, bool stale)
{
    return InstrumentReading(u"Flow"_s, QString::number(value), std::nullopt, std::nullopt, value,
                             InstrumentFamily::neutral, InstrumentDirection::none, false, false, std::nullopt, true, 0.0,
                             100.0, bandGallerySegments(), active, value < 0 || value > 100, stale, std::isnan(value),
                             std::nullopt, false, {});
}

// The QML component itself, three hosts' bands on a card.
constexpr auto kBandGalleryQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    id: root
    property var first
    property var second
    property var third
    property var comfortable
    property var bank
    color: Fernlo.colors.surface
    Column {
        x: 16; y: 16; width: root.width - 32; spacing: 12
        InstrumentBand { width: parent.width; reading: root.first; geometry: root.comfortable }
        InstrumentBand { width: parent.width; reading: root.second; geometry: root.comfortable }
        InstrumentBand { width: parent.width; reading: root.third; geometry: root.bank }
    }
}
)";

InstrumentReading markGalleryReading(double value, int active)
{
    // Ascending, as markLabels() demands. The marks are the two domain ends and the four limits;
    // 50, where two neutral bands meet, gets none. The last text carries the unit and needs the
    // most room, so it is the first to get in the way of its neighbour as the row shrinks.
    const QList<InstrumentMarkLabel> marks = {{0, u"0"_s},   {10, u"10"_s}, {25, u"25"_s},
                                              {75, u"75"_s}, {90, u"90"_s}, {100, u"100 bar"_s}};
    return InstrumentReading(u"Feed pressure"_s, QString::number(value), std::nullopt, u" bar"_s, value,
                             InstrumentFamily::neutral, InstrumentDirection::none, false, false, std::nullopt, true,
                             0.0, 100.0, bandGallerySegments(), active, false, false, false, std::nullopt, false,
                             marks);
}

// Bands with their mark-label rows at shrinking widths: all six labels, then
// the limits nearest normal and the alarm limits winning over the ends, then
// nothing once only one would be left.
constexpr auto kMarkGalleryQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    id: root
    property var reading
    property var comfortable
    color: Fernlo.colors.surface
    Column {
        x: 16; y: 16; spacing: 10
        Repeater {
            model: [root.width - 32, 220, 150, 96, 60, 30]
            Column {
                required property var modelData
                width: modelData
                spacing: 2
                InstrumentBand { width: parent.width; reading: root.reading; geometry: root.comfortable }
                InstrumentMarkLabels { width: parent.width; reading: root.reading }
            }
        }
    }
}
)";

// Text and number are not linked here: each reading with data has the value 1.0, even the one that
// shows 118.4, so it stays inside the 0..10 domain and pegged can be false. A mapped word serves
// as both text and mappedText and drops the unit. For mapped words the family decides whether they
// are lit: the alarm "TRIPPED" is, the neutral valve word is not.
InstrumentReading lockupGalleryReading(const QString &label, const QString &text, InstrumentFamily family,
                                       InstrumentDirection direction, bool outer, bool mapped, bool stale,
                                       bool noData)
{
    return InstrumentReading(label, text, std::nullopt, mapped ? std::nullopt : std::optional(u" bar"_s),
                             noData ? std::nan("") : 1.0, family, direction, outer, mapped,
                             mapped ? std::optional(text) : std::nullopt, family != InstrumentFamily::neutral, 0.0,
                             10.0, {}, std::nullopt, false, stale, noData, std::nullopt, false, {});
}

// The lockups of readings in each safety state: label, value with unit,
// glyph and limit word, and mapped words fitted to 90 px.
constexpr auto kLockupGalleryQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    id: root
    property var readings: []
    property var mappedReadings: []
    color: Fernlo.colors.surface
    Column {
        x: 16; y: 16; spacing: 12
        Repeater {
            model: root.readings
            Column {
                id: entry
                required property var modelData
                spacing: 2
                InstrumentPaint { id: rec; reading: entry.modelData; form: InstrumentForm.InstrumentForm.stacked }
                InstrumentLabelText { paint: rec; text: { rec.labelText; return rec.fitLabel(150) } }
                InstrumentBaselineRow {
                    InstrumentValueLockup { paint: rec; fontSize: 24; lineHeightFactor: 1.1 }
                    Item { width: 8 }
                    InstrumentIndicatorLockup { paint: rec }
                }
            }
        }
        Repeater {
            model: root.mappedReadings
            Rectangle {
                id: card
                required property var modelData
                width: 120; height: 40; radius: 8
                color: rec2.mappedFill
                border.color: rec2.mappedBorderColor
                border.width: rec2.mappedBorderWidth
                InstrumentPaint { id: rec2; reading: card.modelData; form: InstrumentForm.InstrumentForm.phone }
                InstrumentMappedText { x: 8; anchors.verticalCenter: parent.verticalCenter; paint: rec2; maxWidth: 90 }
            }
        }
    }
}
)";

// Label fitting in the label style at falling widths: the middle ellipsis
// keeps the tail, then the end is cut, down to the floor.
void paintLabelFitGallery(QPainter &painter, QSizeF size, AppearanceMode appearance)
{
    // One context supplies the colours and the text settings for all labels, so fitting, measuring
    // and painting work from the same source.
    const InstrumentPaintContext context = InstrumentPaintContext::forAppearance(appearance);
    painter.fillRect(QRectF(QPointF(0, 0), size), context.colors.surface);
    // The second label ends in a number, which is what tells such names apart and is lost if only
    // the end is cut. The third holds an accented letter and a flag; the flag is one visible sign
    // made of two code points, four QChars, so a cut between single QChars could split it.
    const QStringList labels = {u"Boiler feed pump discharge pressure"_s, u"Tank A level 12"_s,
                                u"Café Nord 🇩🇪 inlet"_s};
    const QList<double> widths = {220, 140, 100, 70, 40, 10};
    double y = 16;
    for (const QString &text : labels) {
        // Only the label matters here. The constructor has no defaults, so the text "1" and the
        // value 1 merely fill their places, and domain, bands and marks stay empty.
        const InstrumentReading reading(text, u"1"_s, std::nullopt, std::nullopt, 1, InstrumentFamily::neutral,
                                        InstrumentDirection::none, false, false, std::nullopt, true, std::nullopt,
                                        std::nullopt, {}, std::nullopt, false, false, false, std::nullopt, false, {});
        const instrumentdetail::Paint paint(context, reading, InstrumentForm::ledger);
        const InstrumentTextStyle style = paint.label();
        // The font comes from the helper that sets up text painting rather than straight from the
        // style, so whatever the helper does to it also holds for the labels drawn below.
        QFont font = paintedTextPainter(context.text, style.base.font(), QString(), 1)->font();
        painter.setFont(font);
        for (const double w : widths) {
            // The text is fitted first and the result measured afterwards, so height and baseline
            // belong to the string that is drawn. The box behind it takes the allowed width w
            // instead of the measured one; text running past its limit would show outside the box.
            const QString fitted = paint.fitLabel(w);
            const instrumentdetail::Line line = paint.measure(fitted, style);
            painter.fillRect(QRectF(16, y, w, line.height), context.colors.surfaceNested);
            painter.setPen(style.color);
            // drawText() with a point puts the baseline there, not the top of the text. With y
            // alone the letters would stand above their box.
            painter.drawText(QPointF(16, y + line.baseline), fitted);
            y += line.height + 6;
        }
        // Added to the 6 after the last width, this puts 16 between one label's group and the
        // next.
        y += 10;
    }
}

} // namespace

namespace korvo::ds {

// Radial gauges: the four sizes with readings in range, on the alarm band,
// past either end, stale, without data and loading, and an m gauge given
// too little height (the one-line form).
constexpr auto kGaugeGalleryQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    id: root
    color: Fernlo.colors.surface
    readonly property var bands: [
        { from: 0, to: 60, color: Fernlo.colors.success },
        { from: 60, to: 85, color: Fernlo.colors.warning },
        { from: 85, to: 100, color: Fernlo.colors.critical } ]
    Row {
        x: 16; y: 16; spacing: 16
        KorvoGauge { size: KorvoGaugeSize.l; width: 180; height: 180; value: 42; valueText: "42"; unit: " %"
                     bands: root.bands; color: Fernlo.colors.success }
        KorvoGauge { size: KorvoGaugeSize.m; width: 128; height: 128; value: 91.5; valueText: "91.5"; unit: " bar"
                     bands: root.bands; color: Fernlo.colors.critical; state: GaugeState.alarm }
        KorvoGauge { size: KorvoGaugeSize.s; width: 84; height: 84; value: 130; valueText: "130"; unit: "°C"
                     bands: root.bands; color: Fernlo.colors.critical }
        KorvoGauge { size: KorvoGaugeSize.micro; width: 150; height: 44; value: 70; valueText: "70"; unit: " rpm"
                     bands: root.bands; color: Fernlo.colors.warning }
    }
    Row {
        x: 16; y: 216; spacing: 16
        KorvoGauge { size: KorvoGaugeSize.m; width: 128; height: 128; value: 64; valueText: "64"; unit: " m³/h"
                     bands: root.bands; color: Fernlo.colors.warning; state: GaugeState.stale }
        KorvoGauge { size: KorvoGaugeSize.m; width: 128; height: 128; value: NaN; valueText: ""; unit: " %"
                     bands: root.bands; color: Fernlo.colors.success }
        KorvoGauge { size: KorvoGaugeSize.m; width: 128; height: 128; value: NaN; valueText: ""; unit: ""
                     bands: root.bands; color: Fernlo.colors.success; state: GaugeState.loading }
        KorvoGauge { size: KorvoGaugeSize.s; width: 84; height: 84; value: -12; valueText: "-12"; unit: ""
                     min: -10.5; max: 40; bands: []; color: Fernlo.colors.accent }
    }
    Column {
        x: 16; y: 376; spacing: 12
        KorvoGauge { size: KorvoGaugeSize.m; width: 300; height: 36; value: 55; valueText: "55"; unit: " kPa"
                     bands: root.bands; color: Fernlo.colors.success }
        KorvoGauge { size: KorvoGaugeSize.micro; width: 90; height: 30; value: 12345; valueText: "12,345"
                     unit: " kWh"; bands: root.bands; color: Fernlo.colors.critical }
    }
}
)";

// Threshold ribbons: open-ended bands with the value in the middle band,
// past the last limit, without a value, without bands, with labels (one
// highlighted) at two widths.
constexpr auto kRibbonGalleryQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    id: root
    color: Fernlo.colors.surface
    readonly property var bands: [
        { from: -Infinity, to: 40, color: Fernlo.colors.success },
        { from: 40, to: 80, color: Fernlo.colors.warning },
        { from: 80, to: Infinity, color: Fernlo.colors.critical } ]
    readonly property var labels: [
        { value: 40, text: "40 °C" },
        { value: 80, text: "80 °C", color: Fernlo.colors.criticalText } ]
    Column {
        x: 16; y: 16; width: root.width - 32; spacing: 14
        ThresholdRibbon { width: parent.width; value: 60; bands: root.bands; color: Fernlo.colors.textPrimary }
        ThresholdRibbon { width: parent.width; value: 92; bands: root.bands; color: Fernlo.colors.textPrimary
                          labels: root.labels; marks: [55, 70, 88] }
        ThresholdRibbon { width: parent.width; value: NaN; bands: root.bands; color: Fernlo.colors.textPrimary
                          labels: root.labels }
        ThresholdRibbon { width: parent.width; value: 5; bands: []; color: Fernlo.colors.textPrimary }
        ThresholdRibbon { width: 160; value: 20; bands: root.bands; color: Fernlo.colors.textPrimary
                          labels: root.labels }
    }
}
)";

// Instrument tiles of each form at falling heights, for readings in each
// safety state: the ladder of rungs, the band and mark labels beneath.
constexpr auto kTileGalleryQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    id: root
    property var readings: []
    width: 900; height: 1060
    color: Fernlo.colors.surfaceNested
    Column {
        x: 12; y: 12; spacing: 12
        Repeater {
            model: root.readings
            Row {
                id: line
                required property var modelData
                spacing: 12
                Repeater {
                    model: [[220, 160, InstrumentForm.InstrumentForm.comfortable],
                            [200, 110, InstrumentForm.InstrumentForm.phone],
                            [170, 64, InstrumentForm.InstrumentForm.stacked],
                            [150, 40, InstrumentForm.InstrumentForm.ledger],
                            [90, 22, InstrumentForm.InstrumentForm.ledger]]
                    Rectangle {
                        id: cell
                        required property var modelData
                        width: modelData[0]; height: modelData[1]
                        radius: 8; clip: true
                        // A mapped state's surface, as the panel frame paints it.
                        color: rec.mappedFill.a > 0 ? rec.mappedFill : Fernlo.colors.surface
                        border.color: rec.mappedBorderColor
                        border.width: rec.mappedBorderWidth
                        InstrumentPaint { id: rec; reading: line.modelData; form: cell.modelData[2] }
                        InstrumentTile { anchors.fill: parent; reading: line.modelData; form: cell.modelData[2] }
                    }
                }
            }
        }
    }
}
)";

namespace {

// Builds one row of a bank. When mapped, the text becomes the state word, and the suffix and
// active band are dropped whatever the caller passes. NaN without a mapping becomes no data and
// loses its band too. The two defaults at the end let the ordinary rows stop after the band index.
InstrumentReading bankGalleryReading(const QString &label, const QString &text, const std::optional<QString> &suffix,
                                     double value, InstrumentFamily family, InstrumentDirection direction, bool outer,
                                     std::optional<int> active, bool mapped = false, bool stale = false)
{
    // The mapped test comes in so that a state word with a NaN value would not count as missing
    // data; the mapped rows below happen to pass 0.
    const bool noData = !mapped && std::isnan(value);
    // The limit text depends on the direction alone: high gives "90", low gives "25", and none
    // leaves it absent, because a limit goes only with a direction. It is not worked out from the
    // value or the band.
    const std::optional<QString> limit =
        direction == InstrumentDirection::none ? std::nullopt : std::optional(direction == InstrumentDirection::high ? u"90"_s : u"25"_s);
    // Pegged compares with the fixed domain of 0..100: 120 is pegged, the 0 of a mapped row is
    // not, and NaN fails both comparisons and is not either.
    return InstrumentReading(label, text, std::nullopt, mapped ? std::nullopt : suffix, value, family, direction, outer,
                             mapped, mapped ? std::optional(text) : std::nullopt, family != InstrumentFamily::neutral,
                             0.0, 100.0, bandGallerySegments(), mapped || noData ? std::nullopt : active,
                             value > 100 || value < 0, stale, noData, limit, false, {});
}

// Takes the first readings of the pool, so a short bank shows the same rows as the start of a
// longer one. A count above 12 starts again at the top, so the 13th row would be feed pump A once
// more; zero gives an empty list.
QVariantList bankGalleryReadings(int count)
{
    using F = InstrumentFamily;
    using D = InstrumentDirection;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The order decides what each bank shows. Two rows give a reading in range and an alarm; five
    // add a low warning, a mapped alarm and a stale reading. The rest appear only in the bank of
    // twelve, among them a reading without data, one without a label, a long label and 120 past
    // the end of the domain. A new case that the small banks should show has to go near the front.
    const QList<InstrumentReading> pool = {
        bankGalleryReading(u"Feed pump A discharge"_s, u"42.5"_s, u" bar"_s, 42.5, F::neutral, D::none, false, 2),
        bankGalleryReading(u"Feed pump B discharge"_s, u"96.1"_s, u" bar"_s, 96.1, F::alarm, D::high, true, 5),
        bankGalleryReading(u"Suction"_s, u"18.0"_s, u" bar"_s, 18, F::warning, D::low, false, 1),
        bankGalleryReading(u"Pump C"_s, u"TRIPPED"_s, std::nullopt, 0, F::alarm, D::none, false, std::nullopt, true),
        bankGalleryReading(u"Header temperature"_s, u"61"_s, u" °C"_s, 61, F::neutral, D::none, false, 3, false, true),
        bankGalleryReading(u"Condensate flow"_s, QString(), u" m³/h"_s, nan, F::neutral, D::none, false, std::nullopt),
        bankGalleryReading(u"Valve V-12"_s, u"CLOSED"_s, std::nullopt, 0, F::neutral, D::none, false, std::nullopt, true),
        bankGalleryReading(u"Tank 4 level"_s, u"77.0"_s, u" %"_s, 77, F::warning, D::high, false, 4),
        bankGalleryReading(QString(), u"55.2"_s, u" kPa"_s, 55.2, F::neutral, D::none, false, 3),
        bankGalleryReading(u"Boiler drum pressure, north train"_s, u"33.9"_s, u" bar"_s, 33.9, F::neutral, D::none, false, 2),
        bankGalleryReading(u"Flue O₂"_s, u"3.4"_s, u" %"_s, 3.4, F::alarm, D::low, true, 0),
        bankGalleryReading(u"Stack"_s, u"120"_s, u" °C"_s, 120, F::alarm, D::high, false, 5),
    };
    QVariantList out;
    for (int i = 0; i < count; ++i)
        out.append(QVariant::fromValue(pool.at(i % pool.size())));
    return out;
}

// Instrument bank panels of 2, 5 and 12 rows: at their natural height with
// bands, cut so that the lines tighten, the bands drop and the rows scroll,
// narrow, and in both densities. The caption names what each bank chose.
constexpr auto kBankGalleryQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    id: root
    property var two: []
    property var five: []
    property var twelve: []
    width: 980; height: 820
    color: Fernlo.colors.background
    component Cell: Column {
        id: cell
        property var readings: []
        property string title
        property int density: InstrumentDensity.InstrumentDensity.compact
        property real cut: 0
        property real fixedHeight: 0
        property real cellWidth: 224
        property bool stale: false
        spacing: 4
        Text {
            text: Math.round(panel.height) + " px · " + (panel.bank.face.scrolls ? "scrolls"
                  : panel.bank.face.hasBands ? "bands" : "no bands") + " · line " + panel.bank.face.lineHeight.toFixed(1)
            color: Fernlo.colors.textMuted
            font: Fernlo.type.micro.font
        }
        InstrumentBankPanel {
            id: panel
            width: cell.cellWidth
            height: cell.fixedHeight > 0 ? cell.fixedHeight : implicitHeight - cell.cut
            readings: cell.readings
            title: cell.title
            density: cell.density
            isStale: cell.stale
        }
    }
    Grid {
        x: 16; y: 16; columns: 4; columnSpacing: 16; rowSpacing: 16
        Cell { readings: root.two; title: "Feed pumps"; density: InstrumentDensity.InstrumentDensity.comfortable }
        Cell { readings: root.five }
        Cell { readings: root.five; cut: 6 }
        Cell { readings: root.five; cut: 22 }
        Cell { readings: root.five; cut: 44; stale: true }
        Cell { readings: root.twelve; title: "Boiler house"; density: InstrumentDensity.InstrumentDensity.comfortable }
        Cell { readings: root.twelve; fixedHeight: 170; title: "Boiler house" }
        Cell { readings: root.two; cellWidth: 120 }
    }
}
)";

} // namespace

// Registers two sorts of entry: a paint function that receives painter, size and appearance, or a
// QML text with values for the properties of its root. The keys of each map have to match the
// property names in that text exactly; the compiler sees only strings on both sides and cannot
// tell when one is renamed.
void registerInstrumentGallery()
{
    registerGalleryElement(u"InstrumentBand"_s, paintBandGallery);
    // Gives the item three cases: 82 in warning band 4, 130 past the end and also stale, and 42 in
    // normal band 2. The geometries are handed in as values, so the item starts from the same
    // measures as the painted entry above.
    registerGalleryElement(u"InstrumentBandItem"_s, QString::fromUtf8(kBandGalleryQml),
                           {{u"first"_s, QVariant::fromValue(bandGalleryReading(82, 4, false))},
                            {u"second"_s, QVariant::fromValue(bandGalleryReading(130, 5, true))},
                            {u"third"_s, QVariant::fromValue(bandGalleryReading(42, 2, false))},
                            {u"comfortable"_s, QVariant::fromValue(InstrumentBandGeometry::tileComfortable())},
                            {u"bank"_s, QVariant::fromValue(InstrumentBandGeometry::bankRow())}});
    // One reading drives all six widths. The first is the picture's width less 16 on each side,
    // the others are fixed from 220 down to 30, so the picture has to be wider than 252 for the
    // widths to keep falling.
    registerGalleryElement(u"InstrumentMarkLabels"_s, QString::fromUtf8(kMarkGalleryQml),
                           {{u"reading"_s, QVariant::fromValue(markGalleryReading(42, 2))},
                            {u"comfortable"_s, QVariant::fromValue(InstrumentBandGeometry::tileComfortable())}});
    registerGalleryElement(u"InstrumentLabelFit"_s, paintLabelFitGallery);
    using F = InstrumentFamily;
    using D = InstrumentDirection;
    // An alarm past the outer high limit, a low warning, a stale reading and one without data,
    // whose text is empty to match. The tile entry below uses the same list, so a change here
    // shows in both.
    const QVariantList readings = {
        QVariant::fromValue(lockupGalleryReading(u"Boiler feed pump discharge pressure"_s, u"118.4"_s, F::alarm,
                                                 D::high, true, false, false, false)),
        QVariant::fromValue(lockupGalleryReading(u"Suction"_s, u"0.42"_s, F::warning, D::low, false, false, false, false)),
        QVariant::fromValue(lockupGalleryReading(u"Tank A level"_s, u"7.5"_s, F::neutral, D::none, false, false, true, false)),
        QVariant::fromValue(lockupGalleryReading(u"Header"_s, QString(), F::neutral, D::none, false, false, false, true)),
    };
    // The alarm word has to stay first, since the tile entry takes first() from this list. The
    // valve's text is long on purpose of the fit: its card allows the word only 90 of its 120
    // width.
    const QVariantList mappedReadings = {
        QVariant::fromValue(lockupGalleryReading(u"Pump"_s, u"TRIPPED"_s, F::alarm, D::none, false, true, false, false)),
        QVariant::fromValue(lockupGalleryReading(u"Valve"_s, u"Closed and locked out"_s, F::neutral, D::none, false, true, false, false)),
    };
    // The label's binding reads rec.labelText before it calls rec.fitLabel(150). The QML engine
    // tracks the properties a binding reads, not what a C++ method uses inside, so without that
    // extra read the label could keep its old text when the reading changes.
    registerGalleryElement(u"InstrumentLockups"_s, QString::fromUtf8(kLockupGalleryQml),
                           {{u"readings"_s, readings}, {u"mappedReadings"_s, mappedReadings}});
    // A copy, so the two readings appended below do not turn up in the lockup entry.
    QVariantList tileReadings = readings;
    tileReadings.append(mappedReadings.first());
    // The lockup readings have empty segment lists; this one brings the six bands, so the tiles
    // have a scale with colours to draw.
    tileReadings.append(QVariant::fromValue(bandGalleryReading(82, 4, false)));
    // Six readings in five sizes make 30 tiles. The tallest tile sets each row's height to 160, so
    // the column ends at 12 + 6 × 160 + 5 × 12 = 1032 of the 1060 high root. A seventh reading
    // would end at 1204 and needs a taller root.
    registerGalleryElement(u"InstrumentTile"_s, QString::fromUtf8(kTileGalleryQml), {{u"readings"_s, tileReadings}});
    // Eight cells in four columns end at 16 + 4 × 224 + 3 × 16 = 960 of the root's 980. In a cell,
    // cut takes height off the panel's natural height, while a fixedHeight above 0 replaces it and
    // makes cut void. The four banks of five differ by cuts of 0, 6, 22 and 44, the last also
    // being stale.
    registerGalleryElement(u"InstrumentBank"_s, QString::fromUtf8(kBankGalleryQml),
                           {{u"two"_s, bankGalleryReadings(2)},
                            {u"five"_s, bankGalleryReadings(5)},
                            {u"twelve"_s, bankGalleryReadings(12)}});
    // Needs no properties, since the QML text holds its own values. The gauges without data and
    // while loading both have a NaN value and are told apart by the state, and -12 lies below a
    // minimum of -10.5 to show the low end.
    registerGalleryElement(u"KorvoGauge"_s, QString::fromUtf8(kGaugeGalleryQml), {});
    // Also complete in itself. Its bands use infinite ends as the segments above do, so 92 falls
    // into the band that starts at 80 with no upper limit.
    registerGalleryElement(u"ThresholdRibbon"_s, QString::fromUtf8(kRibbonGalleryQml), {});
}

} // namespace korvo::ds
