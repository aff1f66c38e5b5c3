import QtQuick
import Korvo.DesignSystem
import Korvo.Routing

// The frame of every state of a team screen: a list that can always be
// scrolled (so pulling down refreshes even a short page), the gutter on
// both sides, a column centred and at most columnWidth wide with the
// screen title (and titleTrailing beside it), a gap of a base unit, then
// the content. With onRefresh set, pulling past the top and letting go
// calls it; `refreshing` shows the indicator until it completes.
Flickable {
    id: frame
    objectName: "team-page-frame"
    property string title: "Team"
    property Component titleTrailing: null
    property real gutter: 16
    property real columnWidth: width - 2 * gutter
    property var onRefresh: null
    property bool refreshing: false
    default property alias content: column.data
    readonly property real u: Fernlo.spacing.unit
    readonly property real pullDistance: 16 * u
    readonly property alias column: column

    contentWidth: width
    contentHeight: Math.max(height + 1, column.y + column.height + u)
    boundsBehavior: Flickable.DragOverBounds
    clip: true

    onDragEnded: if (contentY < -pullDistance && typeof onRefresh === "function") onRefresh()

    // Brings `item` (inside the column) to the top when its top lies above
    // the visible area.
    function bringToTop(item: Item) {
        if (!item)
            return
        const top = item.mapToItem(column, 0, 0).y + column.y
        if (top < contentY)
            contentY = Math.max(0, Math.min(top, contentHeight - height))
    }

    Item {
        objectName: "team-pull-indicator"
        visible: typeof frame.onRefresh === "function" && (frame.refreshing || frame.contentY < 0)
        x: 0
        y: frame.refreshing ? 0 : frame.contentY
        width: frame.width
        height: frame.refreshing ? 10 * frame.u : Math.max(0, -frame.contentY)
        KorvoLoadProgress {
            objectName: "team-progress"
            anchors.centerIn: parent
            scale: 0.6
        }
    }

    Column {
        id: column
        x: (frame.width - width) / 2
        y: frame.u + (frame.refreshing ? 10 * frame.u : 0)
        width: Math.max(0, frame.columnWidth)
        spacing: frame.u

        ScreenTitle {
            objectName: "team-screen-title"
            width: column.width
            text: frame.title
            titleTrailing: frame.titleTrailing
        }
    }
}
