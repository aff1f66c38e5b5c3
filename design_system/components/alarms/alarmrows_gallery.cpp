// Gallery pages of the breach sparkline, breach rows and compact alarm rows.
#include "galleryareas.h"
#include "galleryregistry.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

// Sparklines: a breach with limit and marker; the line and grid colours of
// the focus evidence; a limit far above; a flat series on its limit; gaps
// (leading NaN and one inside); no limit; one sample (an empty box).
constexpr auto kSparklineGalleryQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    id: root
    color: Fernlo.colors.surface
    readonly property var rising: [40, 42, 41, 45, 48, 52, 57, 63, 70, 74, 79, 83, 86, 88, 91]
    Column {
        x: 16; y: 16; width: root.width - 32; spacing: 12
        BreachSparkline { width: parent.width; height: 56; samples: root.rising; limit: 72
            color: Fernlo.colors.critical; breachIndex: 9 }
        Rectangle {
            width: parent.width; height: 64; radius: 10; clip: true
            color: Fernlo.colors.surfaceNested; border.color: Fernlo.colors.borderSubtle
            BreachSparkline { anchors.fill: parent; samples: root.rising; limit: 72
                color: Fernlo.colors.criticalText; breachIndex: 9
                lineColor: Fernlo.colors.accent; hasLineColor: true
                gridColor: Fernlo.colors.borderSubtle; hasGridColor: true }
        }
        Row {
            spacing: 12
            BreachSparkline { width: 96; height: 32; samples: [3, 4, 3.5, 5, 4.2]; limit: 40
                color: Fernlo.colors.warningText; breachIndex: 3 }
            BreachSparkline { width: 96; height: 32; samples: [20, 20, 20, 20]; limit: 20
                color: Fernlo.colors.criticalText; breachIndex: 0 }
            BreachSparkline { width: 96; height: 32; samples: [NaN, 5, 7, NaN, 9, 12, 11, 14]; limit: 10
                color: Fernlo.colors.criticalText; breachIndex: 5 }
            BreachSparkline { width: 96; height: 32; samples: [9, 7, 8, 5, 3, 2]; limit: NaN
                color: Fernlo.colors.textSecondary }
            BreachSparkline { width: 96; height: 32; samples: [5]; limit: 4; color: Fernlo.colors.criticalText }
        }
    }
}
)";

// Breach rows: critical narrow with its trend under the text, warning wide
// with the trend beside it, at the limit, without a limit text, and a very
// long title.
constexpr auto kBreachRowGalleryQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    id: root
    color: Fernlo.colors.background
    readonly property var trend: [61, 63, 62, 66, 70, 74, 79, 83, 85, 88]
    Row {
        x: 16; y: 16; spacing: 16
        Column {
            width: 380; spacing: 12
            BreachRow { width: parent.width; title: "Boiler 2 outlet temperature"; valueText: "88.4 °C"
                limitText: "80 °C"; direction: BreachDirection.BreachDirection.above; trend: root.trend
                limitValue: 80; breachIndex: 6; tapAction: function() {} }
            BreachRow { width: parent.width; title: "Clearwell level"; valueText: "1.2 m"
                limitText: "1.5 m"; direction: BreachDirection.BreachDirection.below; warning: true
                trend: [2.1, 1.9, 1.8, 1.6, 1.4, 1.3, 1.2]; limitValue: 1.5; breachIndex: 4 }
            BreachRow { width: parent.width; title: "Feed pump pressure"; valueText: "6.0 bar"
                limitText: "6.0 bar"; direction: BreachDirection.BreachDirection.at; warning: true }
            BreachRow { width: parent.width; title: "A very long panel title that names the equipment, its loop and the measured quantity in full"
                valueText: "512 kPa"; limitText: undefined; trend: [1, 2, 3] }
        }
        Column {
            width: 560; spacing: 12
            BreachRow { width: parent.width; title: "Boiler 2 outlet temperature"; valueText: "88.4 °C"
                limitText: "80 °C"; direction: BreachDirection.BreachDirection.above; trend: root.trend
                limitValue: 80; breachIndex: 6 }
            BreachRow { width: parent.width; title: "Clearwell level"; valueText: "1.2 m"
                limitText: "1.5 m"; direction: BreachDirection.BreachDirection.below; warning: true
                trend: [2.1, 1.9, 1.8, 1.6, 1.4, 1.3, 1.2]; limitValue: 1.5; breachIndex: 4 }
        }
    }
}
)";

// Compact alarm rows: cascade (value with sparkline, warning without a
// limit, a summary without a reading, acknowledged, wall-mount) and ledger
// (critical, warning with statuses, info, acknowledged, narrow stacked).
constexpr auto kAlarmRowGalleryQml = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Rectangle {
    id: root
    color: Fernlo.colors.surface
    readonly property var trend: [61, 63, 62, 66, 70, 74, 79, 83, 85, 88]
    readonly property int ledger: AlarmRowLayout.AlarmRowLayout.ledger
    Row {
        x: 16; y: 16; spacing: 16
        Column {
            width: 520; spacing: 10
            AlarmRowCompact { width: parent.width; title: "Boiler 2 outlet temperature"; valueText: "88.4 °C"
                limitText: "80 °C"; age: "12 min"; trend: root.trend; limitValue: 80; breachIndex: 6
                openAction: function() {}; acknowledgeAction: function() {} }
            AlarmRowCompact { width: parent.width; title: "Clearwell level"; valueText: "1.2 m"; limitText: "—"
                age: "3 min"; breachDirection: BreachDirection.BreachDirection.below; warning: true
                acknowledgeAction: function() {} }
            AlarmRowCompact { width: parent.width; title: "Chlorine analyser"; detail: "Communication lost with the analyser on line 2"
                age: "Since 9:41 AM"; limitText: "—"; acknowledgeAction: function() {} }
            AlarmRowCompact { width: parent.width; title: "Feed pump pressure"; valueText: "6.0 bar"; limitText: "6.0 bar"
                age: "1 h"; breachDirection: BreachDirection.BreachDirection.at; acknowledged: true
                ackText: "Acknowledged by Mara Quist · 10:02 AM"; acknowledgeAction: function() {} }
            AlarmRowCompact { width: parent.width; title: "Intake screen differential"; valueText: "41 cm"
                limitText: "30 cm"; age: "5 min"; glyph: false }
        }
        Column {
            width: 520; spacing: 10
            AlarmRowCompact { width: parent.width; layout: root.ledger; title: "Boiler 2 outlet temperature"
                valueText: "88.4 °C"; limitText: "80 °C"; age: "12 min"; acknowledgeAction: function() {} }
            AlarmRowCompact { width: parent.width; layout: root.ledger; warning: true; title: "Clearwell level"
                valueText: "1.2 m"; limitText: "1.5 m"; breachDirection: BreachDirection.BreachDirection.below
                age: "3 min"; statuses: [{ label: "since 9:41 AM" }, { label: "Muted for you", icon: Icon.BellOff }] }
            AlarmRowCompact { width: parent.width; layout: root.ledger; info: true; title: "Filter 4 backwash due"
                detail: "Scheduled maintenance window opens at 14:00"; age: "20 min"; limitText: "—" }
            AlarmRowCompact { width: parent.width; layout: root.ledger; title: "Feed pump pressure"
                valueText: "6.0 bar"; limitText: "—"; age: "1 h"; acknowledged: true
                ackText: "Acknowledged by Mara Quist" }
            AlarmRowCompact { width: 380; layout: root.ledger; title: "Outfall turbidity"
                valueText: "4.1 NTU"; limitText: "4 NTU"; age: "2 min"; acknowledgeAction: function() {} }
        }
    }
}
)";

} // namespace

// Passes three QML pages to the gallery, each held above as a raw string and keyed by the element
// it shows. The C++ compiler sees plain text, so a misspelt property or element comes to light
// when the page is loaded, not when this file is built. A raw string ends at the first closing
// bracket followed by a double quote, so a label such as "Pump (A)" inside a page would cut it
// off. The pages contain signs such as "°", "·" and "—", so their bytes must be UTF-8 for fromUtf8
// to read them.
void registerAlarmRowGallery()
{
    // The breachIndex values count from 0 and include gaps. In the large example 70 at index 8 is
    // under the limit of 72 and 74 at index 9 is the first above it, so the index given is 9. In
    // the series with gaps the two NaN entries take up index 0 and 3, and 12 at index 5 is the
    // first above 10; removing them would mean changing the index too. The lower row holds five
    // boxes of 96 with four gaps of 12, so it needs 528, or 560 with a margin of 16 on both sides.
    registerGalleryElement(u"BreachSparkline"_s, QString::fromUtf8(kSparklineGalleryQml), {});
    // The boiler and clearwell rows stand in both columns with the same readings, limits and
    // trends, so apart from the tap action on the left boiler row the columns differ in their
    // widths of 380 and 560; keep both copies in step when editing one. The clearwell trend falls,
    // and 1.4 at index 4 is its first value under 1.5. The long-titled row passes undefined as its
    // limit text and gives a trend without a limit value. Both columns together reach 16 + 380 +
    // 16 + 560 = 972.
    registerGalleryElement(u"BreachRow"_s, QString::fromUtf8(kBreachRowGalleryQml), {});
    // The widths decide which layout choices appear. A cascade row of 520 is over the 480 that a
    // sparkline needs, but only the boiler row there also has a trend and a limit value. In the
    // ledger, 520 less the default edge of 3 and a further 24 leaves 493, above 420, while the 380
    // of the last row leaves 353, so its trailing parts are not set side by side. The backwash row
    // has no reading, so its detail comes first and may take two lines. Changing a width or
    // removing a text here can drop a case from the page.
    registerGalleryElement(u"AlarmRowCompact"_s, QString::fromUtf8(kAlarmRowGalleryQml), {});
}

} // namespace korvo::ds
