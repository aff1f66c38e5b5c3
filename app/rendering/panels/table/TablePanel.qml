import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

// A dashboard "table" panel: its first frame with fields as a grid with a
// frozen header and first column inside the panel frame, or the panel's
// no-value text when there is nothing to show.
Item {
    id: root
    required property PanelInput input
    // False: the panel takes the height it needs (at most ten rows show).
    property bool heightBounded: true

    implicitWidth: chrome.implicitWidth
    implicitHeight: chrome.implicitHeight

    TablePanelModel {
        id: table
        objectName: "korvo-table-model"
        input: root.input
        inScope: root.InstrumentPresentationScope.present
        viewWidth: Math.max(0, grid.width - 2 * table.padding)
    }

    PanelChrome {
        id: chrome
        anchors.fill: parent
        title: root.input ? root.input.title : ""
        hasLinks: table.hasLinks
        isStale: root.input ? root.input.isStale : false
        staleTimestamp: root.input ? root.input.staleTimestamp : null
        heightBounded: root.heightBounded

        Item {
            implicitHeight: table.hasColumns ? grid.implicitHeight : empty.implicitHeight
            Text {
                id: empty
                objectName: "korvo-table-empty"
                anchors.fill: parent
                visible: !table.hasColumns
                padding: table.padding
                text: table.emptyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Fernlo.type.micro.font
                color: Fernlo.colors.textMuted
            }
            TableGrid {
                id: grid
                objectName: "korvo-table-grid"
                anchors.fill: parent
                visible: table.hasColumns
                table: table
                heightBounded: root.heightBounded
            }
        }
    }
}
