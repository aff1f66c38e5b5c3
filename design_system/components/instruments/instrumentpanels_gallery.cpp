// Gallery entry of the instrument panel: each form (columns) for readings
// in each state (rows: a warning, an alarm, a mapped alarm, a mapped
// neutral state, a stale reading with its fetch time, no data). The cells
// share the picture, so the picture's size sets the cell size:
// 4 × cellWidth + 40 wide and 6 × cellHeight + 56 high.
#include "galleryareas.h"
#include "galleryregistry.h"

#include "design_system/components/instruments/instrumentreading.h"
#include "design_system/components/status/korvoclock.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// A fixed local time, so that the age of the stale reading is the same in each picture. It is both
// the clock and the base of the stamp: 14:05 less 3 × 3600 + 60 = 10860 seconds is 11:04, three
// hours and one minute earlier.
QDateTime panelGalleryNowOf() { return QDateTime(QDate(2025, 3, 4), QTime(14, 5, 0)); }

// The end bands run to infinity, so a value beyond the 0..100 domain would still have a band. The
// order matters because the rows name their band by index: 81.4 lies in 75..90, which is index 3.
QList<InstrumentSegment> panelGallerySegments()
{
    const double inf = std::numeric_limits<double>::infinity();
    return {{{-inf, 10, QColor(0xD6, 0x35, 0x28)}, InstrumentFamily::alarm},
            {{10, 25, QColor(0xFF, 0xC5, 0x3D)}, InstrumentFamily::warning},
            {{25, 75, QColor(0x22, 0xC5, 0x5E)}, InstrumentFamily::neutral},
            {{75, 90, QColor(0xFF, 0xC5, 0x3D)}, InstrumentFamily::warning},
            {{90, inf, QColor(0xD6, 0x35, 0x28)}, InstrumentFamily::alarm}};
}

QList<InstrumentMarkLabel> panelGalleryMarks()
{
    return {{0, u"0"_s}, {10, u"10"_s}, {25, u"25"_s}, {75, u"75"_s}, {90, u"90"_s}, {100, u"100"_s}};
}

struct PanelGalleryRow {
    QString label;
    double value;
    InstrumentFamily family;
    InstrumentDirection direction;
    bool outer;
    // Index into panelGallerySegments(), set by hand; nothing here checks it against the value.
    std::optional<int> active;
    std::optional<QString> limit;
    std::optional<QString> mappedText;
    bool stale;
};

// Makes one of three kinds of reading. A row with mapped text shows that word, without unit or
// active band; a NaN row without one becomes no data with an empty text; any other row shows its
// number with one decimal, so 48.0 reads "48.0".
InstrumentReading panelGalleryReading(const PanelGalleryRow &r)
{
    const bool mapped = r.mappedText.has_value();
    // The mapped rows carry NaN as well, so NaN alone must not count as missing data; otherwise
    // "TRIPPED" would be flagged noData.
    const bool noData = std::isnan(r.value) && !mapped;
    const QString text = mapped ? *r.mappedText : noData ? QString() : QString::number(r.value, 'f', 1);
    return InstrumentReading(r.label, text, std::nullopt, mapped ? std::nullopt : std::optional(u" bar"_s), r.value,
                             r.family, r.direction, r.outer, mapped, r.mappedText, mapped, 0.0, 100.0,
                             panelGallerySegments(), mapped ? std::nullopt : r.active, false, r.stale, noData,
                             r.limit, false, panelGalleryMarks());
}

// The index runs row by row: index 9 is reading 2 (9 / 4 rounded down) in form 1 (9 % 4). A
// picture 1000 wide gives cells of (1000 - 40) / 4 = 240. Math.max() avoids a division by zero
// while the readings are still empty.
constexpr auto kPanelGalleryQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    id: root
    required property NowSource clockSource
    required property date stamp
    property var readings: []
    readonly property var forms: [InstrumentForm.InstrumentForm.comfortable, InstrumentForm.InstrumentForm.phone,
                                  InstrumentForm.InstrumentForm.stacked, InstrumentForm.InstrumentForm.ledger]
    readonly property real cellWidth: Math.floor((width - 8 * (forms.length + 1)) / forms.length)
    readonly property real cellHeight: Math.floor((height - 8 * (readings.length + 1)) / Math.max(1, readings.length))
    KorvoClock {
        anchors.fill: parent
        now: root.clockSource
        Grid {
            x: 8; y: 8
            columns: root.forms.length
            spacing: 8
            Repeater {
                model: root.readings.length * root.forms.length
                InstrumentPanel {
                    required property int index
                    width: root.cellWidth
                    height: root.cellHeight
                    reading: root.readings[Math.floor(index / root.forms.length)]
                    form: root.forms[index % root.forms.length]
                    staleTimestamp: root.stamp
                }
            }
        }
    }
}
)";

} // namespace

namespace korvo::ds {

void registerInstrumentPanelGallery()
{
    using F = InstrumentFamily;
    using D = InstrumentDirection;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<PanelGalleryRow> rows = {
        {u"Condensate return temperature"_s, 81.4, F::warning, D::high, false, 3, u"75"_s, std::nullopt, false},
        {u"Boiler feed pump discharge pressure"_s, 96.2, F::alarm, D::high, true, 4, u"90"_s, std::nullopt, false},
        {u"Feed pump 2"_s, nan, F::alarm, D::none, false, std::nullopt, std::nullopt, u"TRIPPED"_s, false},
        {u"Inlet valve"_s, nan, F::neutral, D::none, false, std::nullopt, std::nullopt, u"Open"_s, false},
        {u"Drum level"_s, 48.0, F::neutral, D::none, false, 2, std::nullopt, std::nullopt, true},
        {u"Stack O2"_s, nan, F::neutral, D::none, false, std::nullopt, std::nullopt, std::nullopt, false},
    };
    QVariantList readings;
    for (const PanelGalleryRow &row : rows)
        readings.append(QVariant::fromValue(panelGalleryReading(row)));
    // Static because the QML scene uses the clock through a plain pointer after this function has
    // returned. It is made on the first call, and a further call would use the same one.
    static auto *source = new FunctionNowSource([] { return panelGalleryNowOf(); });
    registerGalleryElement(u"InstrumentPanel"_s, QString::fromUtf8(kPanelGalleryQml),
                           {{u"readings"_s, readings},
                            {u"clockSource"_s, QVariant::fromValue<QObject *>(source)},
                            {u"stamp"_s, panelGalleryNowOf().addSecs(-3 * 3600 - 60)}});
}

} // namespace korvo::ds
