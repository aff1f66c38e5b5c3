import QtQuick
import Korvo.Modal

// Keeps the keyboard's item in sight inside a tall sheet: when the focus
// moves to an item of `body` (a KorvoModalBody) that lies outside its
// visible part, the body scrolls just enough to show it.
QtObject {
    id: reveal

    required property KorvoModalBody body

    readonly property Connections watcher: Connections {
        target: reveal.body.Window.window
        function onActiveFocusItemChanged() {
            reveal.show(reveal.body.Window.window.activeFocusItem)
        }
    }

    function show(item: Item) {
        if (!item || !body.interactive)
            return
        let inside = item.parent
        while (inside && inside !== body.contentItem)
            inside = inside.parent
        if (!inside)
            return
        const at = item.mapToItem(body.contentItem, 0, 0)
        const margin = body.padding
        if (at.y - margin < body.contentY)
            body.contentY = Math.max(0, at.y - margin)
        else if (at.y + item.height + margin > body.contentY + body.height)
            body.contentY = Math.min(body.contentHeight - body.height, at.y + item.height + margin - body.height)
    }
}
