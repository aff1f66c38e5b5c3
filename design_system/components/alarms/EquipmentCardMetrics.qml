import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The metrics footer: one column per supporting metric, 20 apart within a run
// and 8 between runs.
Flow {
    id: footer

    property list<supportingMetric> metrics: []

    spacing: 8
    Accessible.ignored: true

    Repeater {
        model: footer.metrics
        delegate: Item {
            required property supportingMetric modelData
            // The trailing 12 and the flow's 8 make 20 between items.
            implicitWidth: column.implicitWidth + 12
            implicitHeight: column.implicitHeight
            width: Math.min(implicitWidth, footer.width)
            height: implicitHeight

            Column {
                id: column
                width: Math.min(implicitWidth, footer.width)
                spacing: 2
                Row {
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                        textFormat: Text.PlainText
                        font: FernloText.type.caption.font
                        color: Fernlo.colors.textSecondary
                        Accessible.ignored: true
                    }
                    EquipmentCardChip {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: modelData.inAlarm
                        label: EquipmentCards.alarmChipText
                    }
                }
                Text {
                    text: modelData.valueText
                    textFormat: Text.PlainText
                    font: FernloText.type.bodyFigure.font
                    color: modelData.color
                    Accessible.ignored: true
                }
            }
        }
    }
}
