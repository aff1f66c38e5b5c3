import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Rendering
import Korvo.DashboardViewer

// The sections picker: "Sections" (with a close button in the dialog), the
// status line, one tile per section that hides or shows it, and "Show all
// sections". Every change goes straight to the viewer through `sections`;
// the picker rebuilds from it and stays open.
Item {
    id: content
    objectName: "sections-picker-content"

    // The viewer's DashboardSections.
    property QtObject sections
    // True in the dialog (a close button in the header), false in the sheet.
    property bool showClose: false
    readonly property SectionsPickerModel model: pickerModel

    implicitWidth: 520
    implicitHeight: column.implicitHeight + 2 * Fernlo.spacing.cardPadding

    // One section: its state icon, title, chips and state word; one toggle
    // for assistive technology, on while the section is showing.
    component SectionTile: Rectangle {
        id: tile
        required property sectionsPickerTile modelData
        readonly property string title: modelData.title
        readonly property bool collapsed: modelData.collapsed
        signal toggled()

        implicitHeight: Math.max(Fernlo.spacing.minTarget + 8, tileRow.implicitHeight + 16)
        radius: Fernlo.elevation.cardRadius
        color: Fernlo.colors.surfaceNested
        border.width: 1
        border.color: Fernlo.colors.borderSubtle
        activeFocusOnTab: true

        Accessible.role: Accessible.CheckBox
        Accessible.name: modelData.spokenLabel
        Accessible.checkable: true
        Accessible.checked: !collapsed
        Accessible.onToggleAction: tile.toggled()
        Accessible.onPressAction: tile.toggled()
        Keys.onSpacePressed: tile.toggled()
        Keys.onReturnPressed: tile.toggled()
        Keys.onEnterPressed: tile.toggled()

        Rectangle {
            id: ink
            anchors.fill: parent
            radius: parent.radius
            color: Fernlo.colors.textPrimary
            opacity: tapArea.pressed ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            radius: parent.radius + 2
            visible: tile.activeFocus
            color: "transparent"
            border.width: Fernlo.effects.focusBorder.width
            border.color: Fernlo.effects.focusBorder.color
        }
        RowLayout {
            id: tileRow
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 12
            IconGlyph {
                icon: tile.collapsed ? Icon.ChevronRight : Icon.ChevronDown
                size: 18
                color: tile.collapsed ? Fernlo.colors.textMuted : Fernlo.colors.textSecondary
                Accessible.ignored: true
            }
            Text {
                objectName: "section-tile-title"
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: Fernlo.type.body.font
                color: tile.collapsed ? Fernlo.colors.textMuted : Fernlo.colors.textPrimary
                Accessible.ignored: true
            }
            SectionCountChips {
                objectName: "section-tile-chips"
                visible: tile.modelData.hasChips
                counts: tile.modelData.counts
            }
            Text {
                objectName: "section-tile-state"
                text: tile.modelData.stateWord
                textFormat: Text.PlainText
                font: Fernlo.type.micro.font
                color: tile.collapsed ? Fernlo.colors.textMuted : Fernlo.colors.accent
                Accessible.ignored: true
            }
        }
        MouseArea {
            id: tapArea
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            Accessible.ignored: true
            onClicked: tile.toggled()
        }
    }

    SectionsPickerModel {
        id: pickerModel
        sections: content.sections
    }

    ColumnLayout {
        id: column
        x: Fernlo.spacing.cardPadding
        y: Fernlo.spacing.cardPadding
        width: content.width - 2 * Fernlo.spacing.cardPadding
        height: content.height - 2 * Fernlo.spacing.cardPadding
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "sections-picker-title"
                Layout.fillWidth: true
                text: pickerModel.title
                textFormat: Text.PlainText
                font: Fernlo.type.title.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KorvoIconButton {
                objectName: "sections-picker-close"
                visible: content.showClose
                glyph: Icon.X
                tooltip: pickerModel.closeLabel
                onClicked: KorvoModalRoute.close(undefined)
            }
        }
        Text {
            objectName: "sections-picker-status"
            Layout.fillWidth: true
            text: pickerModel.statusLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.caption.font
            color: Fernlo.colors.textMuted
        }
        Flickable {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: tiles.implicitHeight
            implicitHeight: tiles.implicitHeight
            contentWidth: width
            contentHeight: tiles.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            Column {
                id: tiles
                objectName: "sections-picker-tiles"
                width: list.width
                spacing: 4
                Repeater {
                    model: pickerModel.tiles
                    SectionTile {
                        objectName: "section-tile-" + modelData.rowId
                        width: tiles.width
                        onToggled: pickerModel.toggle(modelData.rowId)
                    }
                }
            }
        }
        // A full-width text button in the accent colour.
        Item {
            id: showAll
            objectName: "sections-picker-show-all"
            Layout.fillWidth: true
            implicitHeight: Math.max(Fernlo.spacing.minTarget, showAllRow.implicitHeight)
            enabled: pickerModel.showAllEnabled
            opacity: enabled ? 1 : 0.38
            activeFocusOnTab: enabled
            Accessible.role: Accessible.Button
            Accessible.name: pickerModel.showAllLabel
            Accessible.onPressAction: pickerModel.showAll()
            Keys.onSpacePressed: pickerModel.showAll()
            Keys.onReturnPressed: pickerModel.showAll()
            Rectangle {
                anchors.fill: parent
                radius: Fernlo.elevation.buttonRadius
                visible: showAll.activeFocus
                color: "transparent"
                border.width: Fernlo.effects.focusBorder.width
                border.color: Fernlo.effects.focusBorder.color
            }
            Row {
                id: showAllRow
                anchors.centerIn: parent
                spacing: 8
                IconGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: Icon.ChevronDown
                    size: 18
                    color: Fernlo.colors.accent
                    Accessible.ignored: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: pickerModel.showAllLabel
                    textFormat: Text.PlainText
                    font: Fernlo.type.labelStrong.font
                    color: Fernlo.colors.accent
                    Accessible.ignored: true
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                Accessible.ignored: true
                onClicked: pickerModel.showAll()
            }
        }
    }
}
