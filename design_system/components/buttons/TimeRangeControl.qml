import QtQuick
import Korvo.DesignSystem

// Picks the time window of the data on screen from `presets` (objects or
// TimeRangePreset values with key, label, shortLabel, durationMs). It keeps
// no time state: the caller passes the current key and changes the window on
// selected(preset). `refreshable` adds the refresh button where the variant
// has one.
Row {
    id: root

    property int variant: TimeRangeControlVariant.Medium
    property string currentKey
    property var presets: []
    property bool refreshable: false

    readonly property alias model: model

    signal selected(var preset)
    signal refreshRequested()

    TimeRangeControlModel {
        id: model
        variant: root.variant
        currentKey: root.currentKey
        presets: root.presets
        refreshable: root.refreshable
    }

    TimeRangePresetMenu {
        visible: model.showsMenu
        control: model
        anchors.verticalCenter: parent.verticalCenter
        onChosen: preset => root.selected(preset)
    }
    Item {
        width: 8
        height: 1
        visible: model.showsMenu && model.showsSegments
    }
    TimeRangeSegments {
        visible: model.showsSegments
        control: model
        anchors.verticalCenter: parent.verticalCenter
        onChosen: preset => root.selected(preset)
    }
    Item {
        width: 4
        height: 1
        visible: model.showsRefresh
    }
    KorvoIconButton {
        visible: model.showsRefresh
        glyph: Icon.RefreshCw
        tooltip: model.refreshTooltip
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.refreshRequested()
    }
}
