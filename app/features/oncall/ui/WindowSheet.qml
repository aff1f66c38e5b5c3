import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall

// The window sheet: All day, or the start and end picked with the time
// picker; the seven days; the preview, the same-time warning and the zone
// note. The primary button closes with the window (an HoursIntent) while it
// is valid.
KorvoModalBody {
    id: root
    objectName: "window-sheet"

    required property string personLabel
    required property string scheduleName
    required property string timeZone
    property var window: null // HoursIntent, or null for a new window

    WindowSheetModel {
        id: sheet
        personLabel: root.personLabel
        scheduleName: root.scheduleName
        timeZone: root.timeZone
        window: root.window
    }

    HoursFocusReveal {
        body: root
    }

    title: sheet.title

    ColumnLayout {
        spacing: Fernlo.spacing.sectionGap

        KorvoSettingCard {
            Layout.fillWidth: true

            KorvoSwitchRow {
                id: allDayRow
                objectName: "window-all-day"
                title: sheet.allDayLabel
                subtitle: sheet.allDaySubtitle
                value: sheet.allDay
                onChangeRequested: newValue => sheet.allDay = newValue
            }
            KorvoRowDivider {
                visible: !sheet.allDay
            }
            KorvoSettingRow {
                objectName: "window-from"
                visible: !sheet.allDay
                title: sheet.fromLabel
                value: sheet.startShown
                kind: KorvoRowKind.KorvoRowKind.action
                tapAction: () => sheet.pick(root, false)
            }
            KorvoRowDivider {
                visible: !sheet.allDay
            }
            KorvoSettingRow {
                objectName: "window-until"
                visible: !sheet.allDay
                title: sheet.untilLabel
                value: sheet.endShown
                kind: KorvoRowKind.KorvoRowKind.action
                tapAction: () => sheet.pick(root, true)
            }
        }

        KorvoSettingCard {
            Layout.fillWidth: true
            header: sheet.daysHeader
            caption: sheet.daysCaption

            Repeater {
                model: sheet.dayRows

                ColumnLayout {
                    id: dayEntry
                    required property hoursDayItem modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0

                    KorvoRowDivider {
                        visible: dayEntry.index > 0
                        Layout.fillWidth: true
                    }
                    KorvoSwitchRow {
                        objectName: "window-day-" + dayEntry.modelData.key
                        Layout.fillWidth: true
                        title: dayEntry.modelData.name
                        value: sheet.chosenDays.indexOf(dayEntry.modelData.key) >= 0
                        onChangeRequested: newValue => sheet.setDay(dayEntry.modelData.key, newValue)
                    }
                }
            }
        }

        Text {
            objectName: "window-preview"
            Layout.fillWidth: true
            text: sheet.preview
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: sheet.valid ? Fernlo.colors.textSecondary : Fernlo.colors.warningText
        }
        Text {
            objectName: "window-same-time"
            visible: sheet.sameStartAndEnd
            Layout.fillWidth: true
            text: sheet.sameTimeWarning
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.warningText
        }
        Text {
            objectName: "window-zone-note"
            Layout.fillWidth: true
            text: sheet.zoneNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.caption.font
            color: Fernlo.colors.textMuted
        }
    }

    actions: [
        KorvoButton {
            objectName: "window-cancel"
            label: sheet.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "window-save"
            enabled: sheet.valid
            label: sheet.primaryLabel
            variant: KorvoButtonVariant.Primary
            onClicked: KorvoModalRoute.close(sheet.result())
        }
    ]

    Component.onCompleted: Qt.callLater(() => allDayRow.forceActiveFocus(Qt.TabFocusReason))
}
