import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.FieldReport

// One category of the composer, an exclusive choice: its icon, title and
// line; the chosen row is marked, bold, with an accent border on an accent
// tint.
KorvoFocusRing {
    id: row

    required property composerCategoryItem modelData
    readonly property real u: Fernlo.spacing.unit
    // With the row's category (a ReportCategory as an int).
    signal choose(int category)

    objectName: "field-report-category-" + modelData.category
    implicitHeight: Math.max(Fernlo.spacing.minTarget, rowLayout.implicitHeight + 3 * u)
    activatable: true
    cornerRadius: Fernlo.elevation.buttonRadius
    onActivated: row.choose(row.modelData.category)
    Accessible.role: Accessible.RadioButton
    Accessible.name: row.modelData.title
    Accessible.description: row.modelData.line
    Accessible.checkable: true
    Accessible.checked: row.modelData.chosen
    Accessible.onPressAction: row.choose(row.modelData.category)

    Rectangle {
        anchors.fill: parent
        radius: Fernlo.elevation.buttonRadius
        color: row.modelData.chosen
               ? Qt.rgba(Fernlo.colors.accent.r, Fernlo.colors.accent.g, Fernlo.colors.accent.b, 0.10)
               : "transparent"
        border.width: row.modelData.chosen ? 1.5 : 1
        border.color: row.modelData.chosen ? Fernlo.colors.accent : Fernlo.colors.borderSubtle
    }
    RowLayout {
        id: rowLayout
        x: 2 * row.u
        y: 1.5 * row.u
        width: parent.width - 4 * row.u
        spacing: 2 * row.u
        Item {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            IconGlyph {
                anchors.centerIn: parent
                visible: row.modelData.chosen
                icon: Icon.Check
                size: 18
                color: Fernlo.colors.accent
            }
            Rectangle {
                anchors.centerIn: parent
                visible: !row.modelData.chosen
                width: 16
                height: 16
                radius: 8
                color: "transparent"
                border.width: 1.5
                border.color: Fernlo.colors.textMuted
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.modelData.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Fernlo.type.body.font.family
                font.pixelSize: Fernlo.type.body.font.pixelSize
                font.weight: row.modelData.chosen ? Font.Bold : Font.Medium
                color: Fernlo.colors.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: row.modelData.line
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.caption.font
                color: Fernlo.colors.textSecondary
            }
        }
    }
    TapHandler {
        onTapped: row.choose(row.modelData.category)
    }
}
