import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The cascade layout of AlarmRowCompact: glyph, the text column that speaks
// the row, the sparkline from 480 wide and the "Ack" button.
RowLayout {
    id: body
    required property AlarmRowCompactItem row
    readonly property real u: Fernlo.spacing.unit

    signal acknowledge()

    spacing: 2 * body.u

    SafetyGlyph {
        visible: body.row.glyph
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
            objectName: "korvo-alarm-row-title"
            Layout.fillWidth: true
            text: body.row.title
            textFormat: Text.PlainText
            font: FernloText.type.title.font
            color: Fernlo.colors.textPrimary
            maximumLineCount: 1
            elide: Text.ElideRight
            Accessible.ignored: true
            ToolTipArea { text: body.row.title }
        }
        Text {
            objectName: "korvo-alarm-row-detail"
            visible: !body.row.hasValue && body.row.detail.length > 0
            Layout.fillWidth: true
            text: body.row.detail
            textFormat: Text.PlainText
            font: FernloText.type.body.font
            color: Fernlo.colors.textSecondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Text {
            objectName: "korvo-alarm-row-age"
            visible: !body.row.hasValue
            Layout.fillWidth: true
            text: body.row.age
            textFormat: Text.PlainText
            font: FernloText.type.meta.font
            color: Fernlo.colors.textSecondary
            maximumLineCount: 1
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Item {
            visible: body.row.hasValue
            Layout.fillWidth: true
            implicitHeight: valueSpan.implicitHeight
            Text {
                id: valueSpan
                objectName: "korvo-alarm-row-value"
                width: Math.min(implicitWidth, parent.width)
                text: body.row.valueSpan
                textFormat: Text.PlainText
                font: FernloText.type.bodyFigure.font
                color: body.row.textColor
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Text {
                objectName: "korvo-alarm-row-limit"
                x: valueSpan.width
                anchors.baseline: valueSpan.baseline
                width: Math.max(0, parent.width - valueSpan.width)
                text: body.row.limitSpan
                textFormat: Text.PlainText
                font: FernloText.type.bodySmall.font
                color: Fernlo.colors.textSecondary
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        Text {
            objectName: "korvo-alarm-row-ack-text"
            visible: body.row.showsAckText
            Layout.fillWidth: true
            text: body.row.ackText
            textFormat: Text.PlainText
            font: FernloText.type.meta.font
            color: Fernlo.colors.textSecondary
            maximumLineCount: 1
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }
    BreachSparkline {
        objectName: "korvo-alarm-row-spark"
        visible: body.row.showSparkline
        Layout.preferredWidth: 96
        Layout.preferredHeight: 32
        height: 32
        samples: body.row.trend
        limit: body.row.limitValue
        color: body.row.textColor
        breachIndex: body.row.breachIndex
    }
    AlarmAckButton {
        objectName: "korvo-alarm-row-ack"
        visible: body.row.ackOffered
        enabled: !body.row.acknowledging
        labelColor: body.row.textColor
        onClicked: body.acknowledge()
    }
}
