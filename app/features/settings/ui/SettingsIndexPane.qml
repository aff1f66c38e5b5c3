import QtQuick
import Korvo.DesignSystem
import Korvo.Settings

// The index of the two-pane layout: identity blocks, then each group's
// upper-cased label and its rows; the open section is selected.
SettingsPane {
    id: pane

    required property list<QtObject> entries
    signal open(string sectionId)

    readonly property real u: Fernlo.spacing.unit

    Flickable {
        id: list
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 4 * pane.u
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 2 * pane.u
            y: 2 * pane.u
            width: list.width - 4 * pane.u

            Repeater {
                model: pane.entries
                delegate: Loader {
                    id: slot
                    required property SettingsEntry modelData
                    width: column.width
                    sourceComponent: slot.modelData.kind === SettingsEntryKind.Label ? label
                                     : slot.modelData.kind === SettingsEntryKind.Row ? row : block

                    Component {
                        id: label
                        Column {
                            topPadding: 4 * pane.u
                            bottomPadding: pane.u
                            leftPadding: pane.u
                            spacing: 0.5 * pane.u
                            Text {
                                width: slot.width - pane.u
                                text: slot.modelData.label
                                textFormat: Text.PlainText
                                font: Fernlo.type.overline.font
                                color: Fernlo.colors.textSecondary
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            Text {
                                visible: slot.modelData.caption.length > 0
                                width: slot.width - pane.u
                                text: slot.modelData.caption
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: Fernlo.type.caption.font
                                color: Fernlo.colors.textSecondary
                            }
                        }
                    }
                    Component {
                        id: row
                        SettingsSectionRow {
                            entry: slot.modelData
                            onOpen: id => pane.open(id)
                        }
                    }
                    Component {
                        id: block
                        SettingsBlockHost {
                            entry: slot.modelData
                            onOpen: id => pane.open(id)
                        }
                    }
                }
            }
        }
    }
}
