import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.OnCall

// The week card's narrow form: today's section, then the six other days
// folded under "The rest of the week". The fold's state is the caller's.
ColumnLayout {
    id: list
    objectName: "oncall-week-list"
    // Its days and lanes.
    required property OnCallWeekModel weekModel
    required property string coverLabel
    required property string restTitle
    property bool open: false
    signal toggled(bool open)
    readonly property real u: Fernlo.spacing.unit

    spacing: 0

    component DaySection: ColumnLayout {
        id: section
        required property int day
        readonly property weekDayItem dayRow: list.weekModel.days[day] ?? blankDay
        // Shown while the week has no such day.
        property weekDayItem blankDay
        objectName: "oncall-week-section-" + day
        spacing: 3 * list.u

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 2 * list.u
            text: section.dayRow.listTitle || ""
            textFormat: Text.PlainText
            font: Fernlo.type.caption.font
            color: section.dayRow.today ? Fernlo.colors.accent : Fernlo.colors.textSecondary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Repeater {
            model: list.weekModel.lanes
            ColumnLayout {
                id: block
                required property weekLaneItem modelData
                required property int index
                readonly property weekCellItem cell: modelData.cells[section.day]
                objectName: "oncall-week-block-" + section.day + "-" + index
                Layout.fillWidth: true
                Layout.bottomMargin: index === list.weekModel.lanes.length - 1 ? 2 * list.u : 0
                spacing: list.u
                Accessible.role: Accessible.StaticText
                Accessible.name: block.cell.spoken

                Text {
                    Layout.fillWidth: true
                    text: block.modelData.listName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.caption.font
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
                WeekCellEntries {
                    Layout.fillWidth: true
                    cell: block.cell
                    nameFont: Fernlo.type.label.font
                    spanFont: Fernlo.type.caption.font
                    coverLabel: list.coverLabel
                }
            }
        }
    }

    DaySection {
        Layout.fillWidth: true
        day: 0
    }
    KorvoRowDivider {
        Layout.fillWidth: true
    }
    KorvoDiscloseRow {
        objectName: "oncall-week-rest"
        Layout.fillWidth: true
        title: list.restTitle
        expanded: list.open
        onToggleRequested: expanded => list.toggled(expanded)
        body: Component {
            ColumnLayout {
                spacing: 0
                Repeater {
                    model: 6
                    ColumnLayout {
                        id: slot
                        required property int index
                        Layout.fillWidth: true
                        spacing: 0
                        KorvoRowDivider {
                            visible: slot.index > 0
                            Layout.fillWidth: true
                        }
                        DaySection {
                            Layout.fillWidth: true
                            day: slot.index + 1
                        }
                    }
                }
            }
        }
    }
}
