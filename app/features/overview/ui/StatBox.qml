import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Overview

// One box of the stat cluster: the label, the value on one line scaled down
// to fit (an inline caption after it), a caption below otherwise, and the
// register lines.
Rectangle {
    id: box

    property string label
    property string value
    property color valueColor: Fernlo.colors.textPrimary
    property font valueFont: Fernlo.type.figureLarge.font
    property string caption
    property bool captionInline: false
    property list<statRegisterLine> registerLines
    // The value line takes the box's remaining height.
    property bool fillsHeight: false

    implicitWidth: 200
    implicitHeight: column.implicitHeight + 2 * Fernlo.spacing.cardPadding
    color: Fernlo.colors.surface
    border.width: 1
    border.color: Fernlo.colors.border
    radius: 12

    Accessible.role: Accessible.StaticText
    Accessible.name: box.label + ": " + box.value + (box.caption !== "" ? " " + box.caption : "")

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Fernlo.spacing.cardPadding
        spacing: Fernlo.spacing.unit

        Text {
            Layout.fillWidth: true
            text: box.label.toUpperCase()
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fernlo.type.labelSmall.font
            color: Fernlo.colors.textMuted
            Accessible.ignored: true
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: box.fillsHeight
            spacing: Fernlo.spacing.unit
            Text {
                objectName: "stat-value"
                Layout.fillWidth: !box.captionInline || box.caption === ""
                Layout.fillHeight: box.fillsHeight
                Layout.maximumWidth: implicitWidth
                Layout.alignment: Qt.AlignBottom | Qt.AlignLeft
                text: box.value
                textFormat: Text.PlainText
                font: box.valueFont
                color: box.valueColor
                fontSizeMode: Text.Fit
                minimumPixelSize: 10
                verticalAlignment: Text.AlignBottom
                maximumLineCount: 1
                Accessible.ignored: true
            }
            Text {
                objectName: "stat-caption-inline"
                visible: box.captionInline && box.caption !== ""
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                text: box.caption
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fernlo.type.meta.font
                color: Fernlo.colors.textSecondary
                Accessible.ignored: true
            }
        }
        Text {
            objectName: "stat-caption"
            visible: !box.captionInline && box.caption !== ""
            Layout.fillWidth: true
            text: box.caption
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fernlo.type.meta.font
            color: Fernlo.colors.textSecondary
            Accessible.ignored: true
        }
        Repeater {
            model: box.registerLines
            delegate: Text {
                required property statRegisterLine modelData
                Layout.fillWidth: true
                text: modelData.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fernlo.type.caption.font
                color: modelData.color
                Accessible.ignored: true
            }
        }
    }
}
