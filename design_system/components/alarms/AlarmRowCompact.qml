import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// One standing alarm as a tinted strip with a severity edge bar: the cascade
// layout (text column, optional sparkline) or the denser ledger layout
// (headline, dot-separated details, severity pill and age). The text speaks
// the whole row as one sentence; the "Ack" button stays outside it.
// `openAction` makes the row one tap target; `acknowledgeAction` offers
// "Ack" while not acknowledged.
AlarmRowCompactItem {
    id: compactRow
    property var openAction: null
    property var acknowledgeAction: null
    // An acknowledgement runs: the "Ack" button stays shown but off.
    property bool acknowledging: false

    readonly property real u: Fernlo.spacing.unit
    readonly property real radius: Fernlo.elevation.nestedRadius

    colors: Fernlo.colors
    type: FernloText.type
    edgeWidth: Fernlo.elevation.accentBarWidth
    canOpen: typeof openAction === "function"
    canAcknowledge: typeof acknowledgeAction === "function"
    implicitWidth: 360
    implicitHeight: Math.max(ledger || canOpen ? Fernlo.spacing.minTarget : 0, body.implicitHeight + 4 * u)

    Rectangle {
        objectName: "korvo-alarm-row-frame"
        anchors.fill: parent
        radius: compactRow.radius
        color: Fernlo.colors.surfaceNested
        border.width: compactRow.ledger && Fernlo.effects.plainEmphasis ? Fernlo.elevation.borderWidth : 0
        border.color: Fernlo.colors.borderSubtle
    }

    // The edge bar: the frame's own rounded shape cut to the bar's width.
    Item {
        objectName: "korvo-alarm-row-edge"
        width: compactRow.edgeWidth
        height: compactRow.height
        clip: true
        Rectangle {
            width: compactRow.width
            height: compactRow.height
            radius: compactRow.radius
            color: compactRow.fillColor
        }
    }

    Loader {
        id: body
        x: compactRow.edgeWidth + 3 * compactRow.u
        y: 2 * compactRow.u
        width: Math.max(0, compactRow.width - compactRow.edgeWidth - 6 * compactRow.u)
        height: Math.max(implicitHeight, compactRow.height - 4 * compactRow.u)
        sourceComponent: compactRow.ledger ? ledgerBody : cascadeBody
    }

    Rectangle {
        objectName: "korvo-alarm-row-ink"
        anchors.fill: parent
        radius: compactRow.radius
        visible: compactRow.canOpen && (tap.pressed || hover.hovered)
        color: Qt.rgba(Fernlo.colors.textPrimary.r, Fernlo.colors.textPrimary.g, Fernlo.colors.textPrimary.b,
                       tap.pressed ? 0.12 : 0.04)
    }
    HoverHandler { id: hover; enabled: compactRow.canOpen }
    TapHandler {
        id: tap
        enabled: compactRow.canOpen
        onTapped: compactRow.openAction()
    }

    Component {
        id: cascadeBody
        AlarmRowCascadeBody {
            row: compactRow
            onAcknowledge: compactRow.acknowledgeAction()
        }
    }
    Component {
        id: ledgerBody
        AlarmRowLedgerBody {
            row: compactRow
            onAcknowledge: compactRow.acknowledgeAction()
        }
    }
}
