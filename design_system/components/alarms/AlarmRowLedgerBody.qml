import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The ledger layout of AlarmRowCompact: glyph, the headline with its
// dot-separated details (spoken as the row), the severity pill and age, and
// the "Ack" button.
RowLayout {
    id: body
    required property AlarmRowCompactItem row
    readonly property real u: Fernlo.spacing.unit

    signal acknowledge()

    spacing: 2 * body.u

    SafetyGlyph {
        severity: body.row.severity
        filled: body.row.glyphFilled
        size: 20
        color: body.row.textColor
        Accessible.ignored: true
    }
    ColumnLayout {
        objectName: "korvo-alarm-row-text"
        Layout.fillWidth: true
        spacing: body.u / 2
        Accessible.role: Accessible.StaticText
        Accessible.name: body.row.semanticSentence
        Text {
            objectName: "korvo-alarm-row-headline"
            Layout.fillWidth: true
            text: body.row.ledgerHeadline
            textFormat: Text.StyledText
            font: FernloText.type.title.font
            color: Fernlo.colors.textPrimary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Flow {
            objectName: "korvo-alarm-row-details"
            visible: body.row.ledgerDetails.length > 0
            Layout.fillWidth: true
            spacing: 1.5 * body.u
            Repeater {
                model: body.row.ledgerDetails
                Row {
                    required property var modelData
                    spacing: 1.5 * body.u
                    width: Math.min(implicitWidth, parent.width)
                    Row {
                        spacing: body.u
                        IconGlyph {
                            visible: modelData.icon >= 0
                            icon: Math.max(0, modelData.icon)
                            size: 14
                            color: Fernlo.colors.textSecondary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "korvo-alarm-row-detail-item"
                            text: modelData.label
                            textFormat: Text.PlainText
                            font: FernloText.type.meta.font
                            color: Fernlo.colors.textSecondary
                            wrapMode: modelData.lines > 1 ? Text.Wrap : Text.NoWrap
                            maximumLineCount: modelData.lines
                            elide: Text.ElideRight
                            width: Math.min(implicitWidth, body.row.width / 2)
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.ignored: true
                        }
                    }
                    Text {
                        visible: !modelData.last
                        text: "\u00B7"
                        font: FernloText.type.meta.font
                        color: Fernlo.colors.textMuted
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
    GridLayout {
        objectName: "korvo-alarm-row-trailing"
        flow: body.row.trailingSideBySide ? GridLayout.LeftToRight : GridLayout.TopToBottom
        columnSpacing: 2 * body.u
        rowSpacing: body.u
        Accessible.ignored: true
        StatusPill {
            objectName: "korvo-alarm-row-pill"
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            label: body.row.pillWord
            statusColor: body.row.fillColor
            surfaceColor: Fernlo.colors.surfaceNested
            Accessible.ignored: true
        }
        Text {
            objectName: "korvo-alarm-row-ledger-age"
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
            text: body.row.age
            textFormat: Text.PlainText
            font: FernloText.type.meta.font
            color: Fernlo.colors.textSecondary
            Accessible.ignored: true
        }
    }
    AlarmAckButton {
        objectName: "korvo-alarm-row-ack"
        visible: body.row.ackOffered
        enabled: !body.row.acknowledging
        labelColor: body.row.textColor
        labelFont: Qt.font({ family: FernloText.type.label.font.family,
                             pixelSize: FernloText.type.label.font.pixelSize, weight: 600 })
        onClicked: body.acknowledge()
    }
}
