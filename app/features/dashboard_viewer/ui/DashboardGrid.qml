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
            }
        }
    }
}
