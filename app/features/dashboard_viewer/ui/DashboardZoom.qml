import QtQuick

// The laid-out page scaled by `factor` from its top left corner. With a
// factor other than 1 the box is at least the viewport's inner height.
Item {
    id: zoom

    property real factor: 1
    property real pageWidth: 0
    property real pageHeight: 0
    property real viewportHeight: 0
    default property alias content: page.data

    width: pageWidth * factor
    height: factor !== 1 ? Math.max(viewportHeight, pageHeight * factor) : pageHeight

    Item {
        id: page
        objectName: "dashboard-zoom-page"
        width: zoom.pageWidth
        height: zoom.pageHeight
        scale: zoom.factor
        transformOrigin: Item.TopLeft
    }
}
