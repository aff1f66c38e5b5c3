import QtQuick

// Holds a section of a page (or one row of a list) and clips it with room
// for the widest glow its cards draw (3 sigma of the critical emphasis's
// 32 px blur), so nothing shows cut. The clip lets the hover Qt sends after
// every frame while the pointer rests in the window skip the sections away
// from the pointer.
Item {
    id: room

    default property alias content: body.data
    readonly property real margin: 64

    Item {
        x: -room.margin
        y: -room.margin
        width: room.width + 2 * room.margin
        height: room.height + 2 * room.margin
        clip: true

        Item {
            id: body
            x: room.margin
            y: room.margin
            width: room.width
            height: room.height
        }
    }
}
