import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The stacked body's lifecycle row. Acknowledged: the check and the
// acknowledgement line. Unacknowledged: the state chip (left out while the
// glow breathes in its place) and the outlined Acknowledge control, spread
// apart, or at the end while breathing.
Item {
    id: row

    required property EquipmentAlarmCardItem card
    readonly property bool chipShown: !card.acked && !card.breathing
    readonly property bool buttonShown: !card.acked && card.acknowledges
    // Both on one run, else the button starts the next one.
    readonly property bool oneRun: !chipShown || !buttonShown
        || chip.implicitWidth + 8 + ackRing.width <= width

    implicitHeight: card.acked ? ackLine.implicitHeight
        : !chipShown && !buttonShown ? 0
        : oneRun ? Math.max(chipShown ? chip.implicitHeight : 0, buttonShown ? ackRing.height : 0)
        : chip.implicitHeight + 8 + ackRing.height
    height: implicitHeight

    Row {
        id: ackLine
        objectName: "equipment-card-ack-line"
        visible: row.card.acked
        width: row.width
        spacing: Fernlo.spacing.unit
        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            icon: Icon.Check
            size: 16
            color: Fernlo.colors.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, ackLine.width - 16 - Fernlo.spacing.unit)
            text: row.card.ackLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: FernloText.type.meta.font
            color: Fernlo.colors.textSecondary
            Accessible.ignored: true
        }
    }

    EquipmentCardChip {
        id: chip
        objectName: "equipment-card-state-chip"
        visible: row.chipShown
        stateChip: true
        label: row.card.stateLabel
        tone: Fernlo.colors.criticalText
        y: row.oneRun ? (row.height - height) / 2 : 0
    }

    KorvoFocusRing {
        id: ackRing
        objectName: "equipment-card-acknowledge"
        visible: row.buttonShown
        activatable: row.buttonShown && !row.card.acknowledging
        opacity: row.card.acknowledging ? 0.5 : 1
        cornerRadius: 24
        outset: 2
        width: Math.max(96, ackWord.implicitWidth + 2 * 4 * Fernlo.spacing.unit)
        height: 48
        x: row.oneRun ? row.width - width : 0
        y: row.oneRun ? (row.height - height) / 2 : chip.implicitHeight + 8
        onActivated: row.card.activateAcknowledge()
        Accessible.role: Accessible.Button
        Accessible.name: EquipmentCards.acknowledgeText
        Accessible.onPressAction: row.card.activateAcknowledge()

        Rectangle {
            anchors.fill: parent
            radius: 24
            color: "transparent"
            border.width: 1.5
            border.color: Fernlo.colors.critical
        }
        Text {
            id: ackWord
            anchors.centerIn: parent
            text: EquipmentCards.acknowledgeText
            textFormat: Text.PlainText
            font: FernloText.type.label.font
            color: Fernlo.colors.criticalText
            Accessible.ignored: true
        }
        MouseArea {
            anchors.fill: parent
            enabled: !row.card.acknowledging
            cursorShape: Qt.PointingHandCursor
            onClicked: row.card.activateAcknowledge()
        }
    }
}
