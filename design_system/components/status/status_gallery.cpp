// Gallery pages of the live-status components: the connection marks, the
// freshness cluster in its forms and the clock that feeds it.
#include "galleryareas.h"
#include "galleryregistry.h"

#include "design_system/components/status/korvoclock.h"

using namespace Qt::StringLiterals;

namespace {

// A fixed "now" so the pictures do not change from run to run.
QDateTime statusGalleryNow() { return QDateTime(QDate(2025, 3, 4), QTime(14, 5, 0)); }

// Initial values for the pages that show times. The keys must match the required properties
// declared in the QML of those pages, because QML cannot create a component whose required
// property is left unset. Both times are offsets from the fixed now of 14:05:00: 75 s earlier is
// 14:03:45, and 3 * 3600 s earlier is 11:05:00.
QVariantMap statusClockInputs()
{
    // Made on the first call and shared by later ones. It has no parent and is not deleted here,
    // so the pointer stored in the returned maps stays valid for the rest of the run.
    static auto *source = new korvo::ds::FunctionNowSource([] { return statusGalleryNow(); });
    // The pointer is stored as a plain QObject *, and the pages receive it through a property of
    // type NowSource.
    return {{u"clockSource"_s, QVariant::fromValue<QObject *>(source)},
            {u"updatedAt"_s, statusGalleryNow().addSecs(-75)},
            {u"cachedAt"_s, statusGalleryNow().addSecs(-3 * 3600)}};
}

} // namespace

namespace korvo::ds {

// Each registration pairs an element name with the QML source of its page and, where the page
// declares required properties, their initial values. The QML is a raw string, so the C++ compiler
// does not check it, and a closing parenthesis directly followed by a double quote inside it would
// end the literal early.
void registerStatusGallery()
{
    // One 80 px column per status, five with 12 px gaps, so the row is 448 px wide. Each column
    // shows the mark at side 32 and again at its default size; the caption takes its text from the
    // second mark's label, so it follows the component's own wording. This page reads no time and
    // needs no initial values.
    registerGalleryElement(u"ConnectionIndicator"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Row {
        anchors.centerIn: parent
        spacing: 12
        Repeater {
            model: [ConnectionStatus.Live, ConnectionStatus.Delayed, ConnectionStatus.Offline,
                    ConnectionStatus.Stale, ConnectionStatus.Loading]
            Column {
                id: cell
                required property int modelData
                width: 80
                spacing: 10
                ConnectionIndicator {
                    status: cell.modelData
                    side: 32
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                ConnectionIndicator {
                    id: mark
                    status: cell.modelData
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                Text {
                    width: parent.width
                    text: mark.label
                    color: Fernlo.colors.textSecondary
                    font: Fernlo.type.caption.font
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
)"_s);

    // Each Sample puts a cluster in a bordered box and caps its width at the box width less 12,
    // which leaves 6 px on either side. Boxes of 200, 76 and 50 px therefore allow at most 188, 64
    // and 38 px, and the two smaller ones put the cluster under the pressure their captions
    // describe. Samples that omit lastUpdated show the status without a known time.
    registerGalleryElement(u"FreshnessCluster"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    id: page
    required property NowSource clockSource
    required property date updatedAt
    required property date cachedAt

    component Sample: Column {
        property alias status: c.status
        property alias lastUpdated: c.lastUpdated
        property real boxWidth: 200
        property string caption
        spacing: 4
        Text {
            text: parent.caption
            color: Fernlo.colors.textMuted
            font: Fernlo.type.micro.font
        }
        Rectangle {
            width: parent.boxWidth
            height: 24
            color: Fernlo.colors.surface
            border.color: Fernlo.colors.borderSubtle
            FreshnessCluster {
                id: c
                now: page.clockSource
                x: 6
                width: Math.min(implicitWidth, parent.width - 12)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Grid {
        anchors.fill: parent
        anchors.margins: 16
        columns: 2
        columnSpacing: 24
        rowSpacing: 12
        Sample { caption: "live, 75 s ago"; status: ConnectionStatus.Live; lastUpdated: page.updatedAt }
        Sample { caption: "live, nothing yet"; status: ConnectionStatus.Live }
        Sample { caption: "delayed"; status: ConnectionStatus.Delayed; lastUpdated: page.updatedAt }
        Sample { caption: "stale, known time"; status: ConnectionStatus.Stale; lastUpdated: page.cachedAt }
        Sample { caption: "stale, no time"; status: ConnectionStatus.Stale }
        Sample { caption: "offline"; status: ConnectionStatus.Offline; lastUpdated: page.updatedAt }
        Sample { caption: "loading"; status: ConnectionStatus.Loading }
        Sample { caption: "live, narrow: short form"; status: ConnectionStatus.Live; lastUpdated: page.updatedAt; boxWidth: 76 }
        Sample { caption: "stale, narrow: short form"; status: ConnectionStatus.Stale; lastUpdated: page.cachedAt; boxWidth: 76 }
        Sample { caption: "live, narrower: cut"; status: ConnectionStatus.Live; lastUpdated: page.updatedAt; boxWidth: 50 }
    }
}
)"_s, statusClockInputs());

    // The clock source is set on the enclosing KorvoClock alone; unlike on the FreshnessCluster
    // page, the clusters here get no now of their own. The 2:05 PM in the caption is fixed text
    // for 14:05, so it has to change together with statusGalleryNow().
    registerGalleryElement(u"KorvoClock"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    id: page
    required property NowSource clockSource
    required property date updatedAt
    required property date cachedAt

    KorvoClock {
        now: page.clockSource
        anchors.fill: parent
        Column {
            anchors.centerIn: parent
            spacing: 8
            Text {
                text: "KorvoClock at 2:05 PM; the clusters read it"
                color: Fernlo.colors.textSecondary
                font: Fernlo.type.caption.font
            }
            FreshnessCluster { status: ConnectionStatus.Live; lastUpdated: page.updatedAt }
            FreshnessCluster { status: ConnectionStatus.Stale; lastUpdated: page.cachedAt }
        }
    }
}
)"_s, statusClockInputs());

    // Twelve chips of 64 px with eleven 8 px gaps make 856 px of content, well beyond the 300 px
    // strip, so there is something to scroll. contentX is bound to offset, which puts each strip
    // at a set position without user input: offset 0 has nothing before it, while 200 has content
    // hidden on both sides.
    registerGalleryElement(u"KorvoScrollAffordance"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    component Strip: KorvoScrollAffordance {
        id: strip
        property real offset: 0
        width: 300
        height: 41
        scrollbar: true
        scrollbarGutter: true
        flickable: Flickable {
            contentWidth: chips.width
            contentHeight: 36
            contentX: strip.offset
            clip: true
            flickableDirection: Flickable.HorizontalFlick
            Row {
                id: chips
                spacing: 8
                Repeater {
                    model: 12
                    Rectangle {
                        required property int index
                        width: 64; height: 36; radius: 8
                        color: Fernlo.colors.accentTint
                        border.color: Fernlo.colors.accent
                        Text {
                            anchors.centerIn: parent
                            text: "Tag " + (parent.index + 1)
                            color: Fernlo.colors.textPrimary
                            font: Fernlo.type.label.font
                        }
                    }
                }
            }
        }
    }
    Column {
        anchors.centerIn: parent
        spacing: 16
        Strip { offset: 0 }
        Strip { offset: 200 }
        Strip { offset: 564 }
    }

}
)"_s);
}

} // namespace korvo::ds
