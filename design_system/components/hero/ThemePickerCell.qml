import QtQuick
import Korvo.DesignSystem

// One cell of the theme picker: frame, scene, texts and check mark; a
// button with the selected state for assistive technology.
KorvoFocusRing {
    id: cell

    required property ThemePickerLayout picker // the KorvoThemePicker
    required property int pickedMode
    required property themePickerCellChoice choice
    // The cell was pressed, tapped or activated from the keyboard.
    signal chosen(int mode)
    readonly property bool selected: pickedMode === choice.mode
    readonly property bool vertical: picker.vertical
    readonly property real u: Fernlo.spacing.unit
    readonly property real b: Fernlo.elevation.borderWidth
    readonly property real c: vertical ? 2 * u : 1.5 * u
    readonly property real sceneW: vertical ? width - 2 * c - 2 * b : picker.sceneWidth
    readonly property real sceneH: vertical ? sceneW / 1.6 : picker.sceneHeight

    objectName: "korvo-theme-cell-" + choice.name
    implicitHeight: Math.max(Fernlo.spacing.minTarget,
                             4 * u + 2 * b + (vertical ? sceneH + 2 * u + textRow.height
                                                       : Math.max(sceneH, texts.implicitHeight, 5 * u)))
    cornerRadius: Fernlo.elevation.buttonRadius
    outset: 2
    activatable: true
    onActivated: cell.chosen(cell.choice.mode)

    Accessible.role: Accessible.Button
    Accessible.name: choice.semanticLabel
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: cell.chosen(cell.choice.mode)

    Rectangle {
        anchors.fill: parent
        radius: Fernlo.elevation.buttonRadius
        border.width: Fernlo.elevation.borderWidth
        border.color: cell.selected ? Fernlo.colors.accent : Fernlo.colors.borderSubtle
        color: cell.selected ? Qt.alpha(Fernlo.colors.accent, 0.16) : "transparent"
        Behavior on color { ColorAnimation { duration: KorvoMotionSettings.disableAnimations ? 0 : Fernlo.motion.select } }
        Behavior on border.color { ColorAnimation { duration: KorvoMotionSettings.disableAnimations ? 0 : Fernlo.motion.select } }
    }

    Item {
        id: sceneBox
        x: cell.b + cell.c
        y: cell.vertical ? cell.b + 2 * cell.u : (cell.height - height) / 2
        width: cell.sceneW
        height: cell.sceneH
        ThemeSceneItem {
            objectName: cell.choice.name === "system" ? "" : "korvo-theme-ground-" + cell.choice.name
            anchors.fill: parent
            mode: cell.choice.mode
            cornerRadius: Fernlo.elevation.pillRadius
        }
    }

    Row {
        id: textRow
        x: cell.vertical ? cell.b + cell.c : sceneBox.x + sceneBox.width + cell.c
        y: cell.vertical ? sceneBox.y + sceneBox.height + 2 * cell.u : (cell.height - height) / 2
        width: cell.width - x - cell.c - cell.b
        height: Math.max(texts.implicitHeight, check.height)
        spacing: cell.c
        Column {
            id: texts
            width: textRow.width - check.width - textRow.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0.5 * cell.u
            Text {
                width: parent.width
                text: cell.choice.label
                textFormat: Text.PlainText
                color: Fernlo.colors.textPrimary
                font.family: FernloText.type.label.font.family
                font.pixelSize: FernloText.type.label.fontSize * cell.picker.textScale
                font.weight: 600
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Text {
                visible: text.length > 0
                width: parent.width
                text: cell.choice.caption
                textFormat: Text.PlainText
                color: Fernlo.colors.textSecondary
                font.family: FernloText.type.caption.font.family
                font.pixelSize: FernloText.type.caption.fontSize * cell.picker.textScale
                wrapMode: Text.Wrap
                Accessible.ignored: true
            }
        }
        Rectangle {
            id: check
            objectName: cell.selected ? "korvo-theme-check-" + cell.choice.name : ""
            anchors.verticalCenter: parent.verticalCenter
            width: 5 * cell.u
            height: width
            radius: width / 2
            color: cell.selected ? (Fernlo.effects.plainEmphasis ? Fernlo.colors.textPrimary : Fernlo.colors.accent)
                                 : "transparent"
            border.width: cell.selected ? 0 : Fernlo.elevation.borderWidth
            border.color: Fernlo.colors.border
            IconGlyph {
                visible: cell.selected
                anchors.centerIn: parent
                icon: Icon.Check
                size: 3.5 * cell.u
                color: Fernlo.effects.plainEmphasis ? Fernlo.colors.surface : Fernlo.colors.onColor
            }
        }
    }

    TapHandler { onTapped: cell.chosen(cell.choice.mode) }
}
