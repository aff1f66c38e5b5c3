import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.OnCall

// The next seven days of on-call duty per schedule: a grid (a column per
// day) where the card is wide enough, else a list with today first and the
// other days folded. The open state of "The rest of the week" belongs to
// the caller, which receives toggled() and sets `open`.
KorvoSettingCard {
    id: card
    objectName: "oncall-week-card"
    // A korvo::OnCallBoard in a variant.
    property onCallBoardValue board
    property date now
    property bool open: false
    signal toggled(bool open)

    header: week.texts.header
    caption: week.texts.caption

    OnCallWeekModel {
        id: week
        board: card.board
        now: card.now
    }

    component LegendItem: Row {
        property alias text: legendText.text
        default property alias marker: markerBox.data
        // 4 units between items on a line, 2 between lines (the flow's).
        rightPadding: 2 * card.u
        spacing: 1.5 * card.u
        Item {
            id: markerBox
            width: childrenRect.width
            height: legendText.height
        }
        Text {
            id: legendText
            textFormat: Text.PlainText
            font: Fernlo.type.caption.font
            color: Fernlo.colors.textSecondary
        }
    }

    ColumnLayout {
        id: body
        spacing: 0

        Flow {
            id: legend
            objectName: "oncall-week-legend"
            Layout.fillWidth: true
            Layout.topMargin: card.u
            spacing: 2 * card.u
            LegendItem {
                text: week.texts.legendReachable
                StatusDot {
                    anchors.verticalCenter: parent.verticalCenter
                    diameter: 2 * card.u
                    color: Fernlo.colors.success
                }
            }
            LegendItem {
                text: week.texts.legendUnreachable
                IconGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: Icon.TriangleAlert
                    size: 4 * card.u
                    color: Fernlo.colors.warningText
                }
            }
            LegendItem {
                text: week.texts.legendCover
                RolePill {
                    anchors.verticalCenter: parent.verticalCenter
                    label: week.texts.coverPill
                    emphasis: RoleEmphasis.RoleEmphasis.neutral
                }
            }
        }

        Loader {
            id: form
            Layout.fillWidth: true
            Layout.topMargin: 3 * card.u
            Layout.bottomMargin: card.u
            readonly property bool grid: week.fitsGrid(body.width, card.u)
            sourceComponent: grid ? gridForm : listForm
        }
    }

    Component {
        id: gridForm
        WeekGrid {
            weekModel: week
            corner: week.texts.corner
            coverLabel: week.texts.coverPill
        }
    }

    Component {
        id: listForm
        WeekList {
            weekModel: week
            coverLabel: week.texts.coverPill
            restTitle: week.texts.restOfWeek
            open: card.open
            onToggled: open => card.toggled(open)
        }
    }
}
