import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.OnCall

// The week card's wide form: a column per day, a row per schedule. Today's
// header is tinted with the accent (a top accent border where the theme has
// no tint) and today's cells are filled; each row is as tall as its tallest
// cell.
ColumnLayout {
    id: grid
    objectName: "oncall-week-grid"
    // Its days and lanes.
    required property OnCallWeekModel weekModel
    required property string corner
    required property string coverLabel
    readonly property real u: Fernlo.spacing.unit
    readonly property real nameWidth: 28 * u
    readonly property real dayWidth: Math.max(0, (width - nameWidth) / 7)

    spacing: 0

    component Rule: Rectangle {
        color: Fernlo.colors.borderSubtle
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 0

        Item {
            Layout.preferredWidth: grid.nameWidth
            Layout.fillHeight: true
            implicitHeight: cornerText.implicitHeight + 2 * grid.u
            Text {
                id: cornerText
                anchors.bottom: parent.bottom
                anchors.bottomMargin: grid.u
                text: grid.corner
                textFormat: Text.PlainText
                font: Fernlo.type.caption.font
                color: Fernlo.colors.textSecondary
            }
        }

        Repeater {
            model: grid.weekModel.days
            Rectangle {
                id: dayHeader
                required property weekDayItem modelData
                required property int index
                readonly property bool today: modelData.today
                objectName: "oncall-week-day-" + index
                Layout.preferredWidth: grid.dayWidth
                Layout.fillHeight: true
                implicitHeight: dayTexts.implicitHeight + 2 * grid.u
                color: today && Fernlo.colors.hasAccentTint ? Fernlo.colors.accentTint : "transparent"
                Accessible.role: Accessible.Heading
                Accessible.name: modelData.name

                Rule { width: 1; height: parent.height }
                Rectangle {
                    visible: dayHeader.today && !Fernlo.colors.hasAccentTint
                    width: parent.width
                    height: 0.75 * grid.u
                    color: Fernlo.colors.accent
                }
                Column {
                    id: dayTexts
                    x: 2 * grid.u
                    y: grid.u
                    width: parent.width - 3 * grid.u
                    Text {
                        width: parent.width
                        text: dayHeader.modelData.gridTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Fernlo.type.labelSmall.font
                        color: dayHeader.today ? Fernlo.colors.accent : Fernlo.colors.textPrimary
                        Accessible.ignored: true
                    }
                    Text {
                        width: parent.width
                        text: dayHeader.modelData.gridDate
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Fernlo.type.micro.font
                        color: dayHeader.today ? Fernlo.colors.accent : Fernlo.colors.textSecondary
                        Accessible.ignored: true
                    }
                }
            }
        }
    }

    Repeater {
        model: grid.weekModel.lanes

        ColumnLayout {
            id: lane
            required property weekLaneItem modelData
            required property int index
            objectName: "oncall-week-lane-" + index
            Layout.fillWidth: true
            spacing: 0

            Rule { Layout.fillWidth: true; implicitHeight: 1 }

            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                Column {
                    Layout.preferredWidth: grid.nameWidth
                    Layout.alignment: Qt.AlignTop
                    topPadding: 1.5 * grid.u
                    bottomPadding: 1.5 * grid.u
                    rightPadding: 2 * grid.u
                    Text {
                        width: grid.nameWidth - 2 * grid.u
                        text: lane.modelData.name
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Fernlo.type.labelSmall.font
                        color: Fernlo.colors.textPrimary
                    }
                    Text {
                        objectName: "oncall-week-summary-" + lane.index
                        width: grid.nameWidth - 2 * grid.u
                        text: lane.modelData.summary
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Fernlo.type.micro.font
                        color: Fernlo.colors.textSecondary
                    }
                }

                Repeater {
                    model: lane.modelData.cells
                    Rectangle {
                        id: dayCell
                        required property weekCellItem modelData
                        required property int index
                        objectName: "oncall-week-cell-" + lane.index + "-" + index
                        Layout.preferredWidth: grid.dayWidth
                        Layout.fillHeight: true
                        implicitHeight: cellContents.implicitHeight + 3 * grid.u
                        color: index === 0 ? Fernlo.colors.surfaceNested : "transparent"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.spoken

                        Rule { width: 1; height: parent.height }
                        WeekCellEntries {
                            id: cellContents
                            x: 1.5 * grid.u
                            y: 1.5 * grid.u
                            width: parent.width - 2.5 * grid.u
                            cell: dayCell.modelData
                            nameFont: Fernlo.type.labelSmall.font
                            spanFont: Fernlo.type.micro.font
                            coverLabel: grid.coverLabel
                        }
                    }
                }
            }
        }
    }
}
