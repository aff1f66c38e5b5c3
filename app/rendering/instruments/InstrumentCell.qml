import QtQuick
import QtQuick.Controls
import Korvo.DesignSystem
import Korvo.Rendering

// Where a single-value panel places its instrument: the form follows the
// height the cell is given, and a non-empty `tooltip` shows after the
// pointer rests on the cell (hover only; a tap or long press shows nothing).
InstrumentCellBase {
    id: cell

    hovered: hover.hovered

    HoverHandler {
        id: hover
        enabled: cell.tooltip !== ""
    }

    ToolTip {
        objectName: "instrument-cell-tooltip"
        visible: cell.tooltipShown
        padding: 6
        contentItem: Text {
            text: cell.tooltip
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.caption.font
            color: Fernlo.colors.textPrimary
            Accessible.ignored: true
        }
        background: Rectangle {
            color: Fernlo.colors.surfaceRaised
            border.color: Fernlo.colors.borderSubtle
            radius: 4
        }
    }
}
