import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Modal
import Korvo.Motion
import Korvo.SectionHeader
import Korvo.Overview

// What stands in alarm at the site now: panels in breach with an alert and
// alerts no panel carries, ordered for triage, the most urgent critical panel
// as an equipment card. `layout` is ledger (the command center: a section
// header, tiered rows, two columns on large windows) or stack (the wall-mount
// board: a titled stack of cascade rows). drill() opens the overview
// dashboard; drillPanel() opens one panel, only while `panelDrill` is set;
// navigate() asks for a location ("All alerts").
Item {
    id: band
    objectName: "overview-alarm-band"

    property string dashboardUid
    property int layout: AlarmBandLayout.AlarmBandLayout.ledger
    property int formFactor: KorvoFormFactor.KorvoFormFactor.compact
    // The owner handles drillPanel(); without it every entry opens through drill().
    property bool panelDrill: false

    signal drill()
    signal drillPanel(string dashboardUid, int panelId)
    signal navigate(string location)

    readonly property bool ledger: layout === AlarmBandLayout.AlarmBandLayout.ledger
    readonly property AlarmBandModel model: bandModel

    implicitWidth: 360
    implicitHeight: bandModel.empty ? 0 : body.implicitHeight
    visible: !bandModel.empty

    AlarmBandModel {
        id: bandModel
        layout: band.layout
        large: band.formFactor === KorvoFormFactor.KorvoFormFactor.large
        dashboardUid: band.dashboardUid
        panelDrill: band.panelDrill
        animationsDisabled: KorvoMotionSettings.disableAnimations
        colors: Fernlo.colors
        onDrill: band.drill()
        onDrillPanel: (uid, panelId) => band.drillPanel(uid, panelId)
        onNotice: text => KorvoModal.showSnackBar(band, text)
    }

    Column {
        id: body
        width: band.width

        OverviewSectionHeader {
            objectName: "alarm-band-header"
            visible: band.ledger
            height: visible ? implicitHeight : 0
            width: parent.width
            title: "ACTIVE ALARMS"
            formFactor: band.formFactor
            count: bandModel.count
            tone: bandModel.tone
            note: bandModel.subtitle
            actionLabel: "All alerts"
            hasAction: true
            liveRegion: true
            onAction: band.navigate("/alerts")
        }

        AlarmBandStackTitle {
            visible: !band.ledger
            height: visible ? implicitHeight : 0
            width: parent.width
            model: bandModel
        }

        // One column, or the card beside the rows (13 : 11) on large windows.
        Row {
            width: parent.width
            spacing: bandModel.twoColumns ? 16 : 0
            FlipResort {
                objectName: "alarm-band-list"
                width: bandModel.twoColumns ? (parent.width - 16) * 13 / 24 : parent.width
                height: implicitHeight
                entries: bandModel.twoColumns ? bandModel.cardEntries : bandModel.entries
                delegate: entryCell
            }
            FlipResort {
                objectName: "alarm-band-rows"
                visible: bandModel.twoColumns
                width: visible ? (parent.width - 16) * 11 / 24 : 0
                height: implicitHeight
                entries: bandModel.twoColumns ? bandModel.otherEntries : []
                delegate: entryCell
            }
        }
    }

    Component {
        id: entryCell
        AlarmBandEntry {
            band: bandModel
        }
    }
}
