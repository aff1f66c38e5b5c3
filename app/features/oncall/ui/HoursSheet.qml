import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall

// The hours sheet: every on-call window of one person on one schedule, each
// edited (or a new one added) through the window sheet, removed from the
// "REMOVE A WINDOW" card while two or more remain, then the summary and the
// zone note. "Save hours" closes with the whole list as an HoursSet.
KorvoModalBody {
    id: root
    objectName: "hours-sheet"

    required property string personLabel
    required property string scheduleName
    required property string timeZone
    required property var rules // QList<ScheduleRule>

    HoursSheetModel {
        id: hours
        personLabel: root.personLabel
        scheduleName: root.scheduleName
        timeZone: root.timeZone
        rules: root.rules
        // The rows are made anew: keep the keyboard on the window just edited.
        onEdited: index => Qt.callLater(() => root.focusItem(windows.itemAt(index)))
    }

    HoursFocusReveal {
        body: root
    }

    title: hours.title

    function focusItem(item: Item) {
        if (item)
            item.children[1].forceActiveFocus(Qt.TabFocusReason)
    }
    // The removed row goes with its delegate: the keyboard moves on to the
    // row now at its place, or to "Add a window".
    function removeAt(index: int) {
        hours.remove(index)
        Qt.callLater(() => focusAfterRemoval(index))
    }
    function focusAfterRemoval(index: int) {
        if (removals.count > 0)
            focusItem(removals.itemAt(Math.min(index, removals.count - 1)))
        else
            addRow.forceActiveFocus(Qt.TabFocusReason)
    }

    ColumnLayout {
        spacing: Fernlo.spacing.sectionGap

        KorvoSettingCard {
            objectName: "hours-on-call-card"
            Layout.fillWidth: true
            header: hours.onCallHeader
            caption: hours.caption

            Repeater {
                id: windows
                model: hours.rows

                ColumnLayout {
                    id: windowEntry
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0

                    KorvoRowDivider {
                        visible: windowEntry.index > 0
                        Layout.fillWidth: true
                    }
                    KorvoSettingRow {
                        objectName: "hours-window-" + windowEntry.index
                        Layout.fillWidth: true
                        title: windowEntry.modelData
                        value: hours.editLabel
                        kind: KorvoRowKind.KorvoRowKind.action
                        tapAction: () => hours.edit(root, windowEntry.index)
                    }
                }
            }
            KorvoRowDivider {
                visible: windows.count > 0
            }
            KorvoSettingRow {
                id: addRow
                objectName: "hours-add-window"
                title: hours.addLabel
                leadingIcon: Icon.Plus
                kind: KorvoRowKind.KorvoRowKind.action
                tapAction: () => hours.edit(root, -1)
            }
        }

        KorvoSettingCard {
            objectName: "hours-remove-card"
            visible: hours.removable
            Layout.fillWidth: true
            header: hours.removeHeader
            caption: hours.removeCaption

            Repeater {
                id: removals
                model: hours.removable ? hours.rows : []

                ColumnLayout {
                    id: removeEntry
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0

                    KorvoRowDivider {
                        visible: removeEntry.index > 0
                        Layout.fillWidth: true
                    }
                    KorvoSettingRow {
                        objectName: "hours-remove-" + removeEntry.index
                        Layout.fillWidth: true
                        title: removeEntry.modelData
                        leadingIcon: Icon.Trash2
                        kind: KorvoRowKind.KorvoRowKind.action
                        tapAction: () => root.removeAt(removeEntry.index)
                    }
                }
            }
        }

        Text {
            objectName: "hours-summary"
            Layout.fillWidth: true
            text: hours.summary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: hours.summaryWarns ? Fernlo.colors.warningText : Fernlo.colors.textSecondary
        }
        Text {
            objectName: "hours-zone-note"
            Layout.fillWidth: true
            text: hours.zoneNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.caption.font
            color: Fernlo.colors.textMuted
        }
    }

    actions: [
        KorvoButton {
            objectName: "hours-cancel"
            label: hours.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "hours-save"
            enabled: hours.valid
            label: hours.saveLabel
            variant: KorvoButtonVariant.Primary
            onClicked: KorvoModalRoute.close(hours.result())
        }
    ]

    Component.onCompleted: Qt.callLater(() => {
        if (windows.count > 0)
            focusItem(windows.itemAt(0))
        else
            addRow.forceActiveFocus(Qt.TabFocusReason)
    })
}
