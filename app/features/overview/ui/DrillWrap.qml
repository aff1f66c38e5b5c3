import QtQuick
import Korvo.DesignSystem
import Korvo.Reporting

// Makes a whole tile one button: with a tap action, a faint drill glyph in
// the top-right corner and an ink surface over the tile that takes the tap;
// without one the tile shows as it is. With a panel to report, a press held
// on the tile reports it instead of opening, unless reporting is off. Either
// way the tile is one accessibility container.
KorvoFocusRing {
    id: wrap

    property var tapAction: null
    // The panel a long press reports (a field report pointing at it); -1
    // for no long press.
    property int reportPanelId: -1
    property string label
    readonly property bool drillable: typeof tapAction === "function"
    readonly property bool hovered: hover.hovered
    readonly property bool pressed: tap.pressed
    default property alias content: body.data

    activatable: drillable
    cornerRadius: 12
    outset: 2

    Accessible.role: drillable ? Accessible.Button : Accessible.Grouping
    Accessible.name: label
    Accessible.onPressAction: wrap.open()
    onActivated: wrap.open()

    function open() {
        if (wrap.drillable)
            wrap.tapAction()
    }

    ReportLongPress {
        objectName: "drill-long-press"
        anchors.fill: parent
        panelId: wrap.reportPanelId
        offered: wrap.reportPanelId >= 0

        Item {
            id: body
            anchors.fill: parent
        }
    }

    IconGlyph {
        objectName: "drill-glyph"
        visible: wrap.drillable
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        icon: 57455
        size: 14
        color: Fernlo.colors.textMuted
        opacity: 0.55
    }

    Rectangle {
        objectName: "drill-ink"
        anchors.fill: parent
        visible: wrap.drillable
        radius: 12
        color: Fernlo.colors.textPrimary
        opacity: tap.pressed ? 0.10 : hover.hovered ? 0.05 : 0
        Accessible.ignored: true
    }

    HoverHandler {
        id: hover
        enabled: wrap.drillable
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        enabled: wrap.drillable
        onTapped: wrap.open()
    }
}
