import QtQuick
import Korvo.DesignSystem

// The appearance chooser: four cells, each with a painted scene of its mode.
// Stateless: the caller passes `mode`, handles activated(mode) and passes the
// new choice back.
ThemePickerLayout {
    id: pickerRoot

    property int mode: AppearanceMode.AppearanceMode.system
    textScale: 1.0
    signal activated(int mode)

    implicitWidth: 600
    type: FernloText.type
    spacing: Fernlo.spacing
    elevation: Fernlo.elevation

    Repeater {
        model: pickerRoot.choices
        ThemePickerCell {
            id: themeCell
            required property themePickerCellChoice modelData
            picker: pickerRoot
            pickedMode: pickerRoot.mode
            choice: themeCell.modelData
            onChosen: mode => pickerRoot.activated(mode)
        }
    }
}
