import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// What stands in alarm at the site now: panels in breach with an alert and
// alerts no panel carries, ordered for triage, the most urgent critical panel
// as an equipment card. `layout` is ledger (the command center: a section
// header, tiered rows, two columns on large windows) or stack (the wall-mount
// board: a titled stack of cascade rows). drill() opens the overview
// dashboard; drillPanel() opens one panel, only while `panelDrill` is set.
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

    implicitWidth: 360
    implicitHeight: 0
}
