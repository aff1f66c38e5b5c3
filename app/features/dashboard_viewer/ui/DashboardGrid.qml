import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.DashboardViewer

// The scrolling page of one dashboard's panels. DashboardGridLayout decides
// where each panel goes and which of them are near enough to the viewport to
// have a tile; this places a DashboardGridCell for each of those (the
// `delegate`, given `panelId` and `panelIndex` as required properties, inside
// an InstrumentPresentationScope) in a DashboardZoom, and scrolls to the
// focus panel and to jump requests when the layout asks.
Flickable {
    id: grid

    property alias panels: layout.panels
    property alias authoredPanels: layout.authoredPanels
    property alias density: layout.density
    property alias fill: layout.fill
    property alias focusPanel: layout.focusPanel
    property alias jump: layout.jump
    property alias bankRows: layout.bankRows
    property Component delegate
    readonly property alias layout: layout
    // Where on the page (in its own units) a tile can be seen: the viewport,
    // widened above and below by as much as the window may show beyond the
    // grid (at most the window's height less the grid's). A cell whose room
    // lies wholly outside is hidden, so the scene graph leaves its nodes out
    // of every frame and its pictures are let go until it comes near again.
    readonly property real beyond: Math.max(0, Window.height - height)
    readonly property real shownTop: layout.zoomFactor > 0
                                     ? (contentY - beyond - layout.pageY) / layout.zoomFactor : -Infinity
    readonly property real shownBottom: layout.zoomFactor > 0
                                        ? (contentY + height + beyond - layout.pageY) / layout.zoomFactor : Infinity

    objectName: "dashboard-grid"
    clip: true
    contentWidth: width
    contentHeight: layout.scrollExtent
    flickableDirection: Flickable.VerticalFlick

    DashboardGridLayout {
        id: layout
        availableWidth: grid.width
        availableHeight: grid.height
        viewportY: grid.contentY
        viewportTarget: scrollAnimation.running ? scrollAnimation.to : Number.NaN
        onScrollRequested: (offset, animate) => {
            scrollAnimation.stop()
            if (animate) {
                scrollAnimation.from = grid.contentY
                scrollAnimation.to = offset
                scrollAnimation.start()
            } else {
                grid.contentY = offset
            }
        }
    }

    NumberAnimation {
        id: scrollAnimation
        target: grid
        property: "contentY"
        duration: 250
        easing.type: Easing.OutCubic
    }

    DashboardZoom {
        x: layout.pageX
        y: layout.pageY
        factor: layout.zoomFactor
        pageWidth: layout.pageWidth
        pageHeight: layout.pageHeight
        viewportHeight: layout.viewportHeight

        Repeater {
            model: layout.cells
            delegate: DashboardGridCell {
                panelDelegate: grid.delegate
                instrumentDensity: layout.instrumentDensity
                stackedAllowed: layout.stacked
                shownTop: grid.shownTop
                shownBottom: grid.shownBottom
            }
        }
    }
}
