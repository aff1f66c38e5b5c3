import QtQuick
import QtQuick.Controls
import Korvo.DesignSystem
import Korvo.DashboardState
import Korvo.Reporting

// One cell of a dashboard: the panel joined to its data and drawn by the
// renderer of its type, or its loading placeholder or error card. A long
// press on a panel that shows data reports the panel, and so does the error
// card's report action.
Item {
    id: tile

    property string slug
    property string dashboardUid
    // The placed panels and this tile's panel among them.
    property dashboardPanelList panels
    property int panelIndex: -1
    // Whether a field report learns if this tile is in the window: the
    // dashboard grid's tiles are observed; the overview's slots are not, so
    // a report counts every overview panel as seen.
    property bool observed: true
    // Whether a long press here reports the panel; off where a wrapper
    // around the tile reports it already.
    property bool longPressReports: true

    implicitWidth: 240
    implicitHeight: 140

    DashboardPanelTileModel {
        id: tileModel
        objectName: "korvo-panel-tile-model"
        slug: tile.slug
        dashboardUid: tile.dashboardUid
        panels: tile.panels
        panelIndex: tile.panelIndex
        onRendererChanged: tile.loadRenderer()
    }

    // Tells a field report whether this tile was in the window.
    PanelViewportObserver {
        objectName: "korvo-panel-viewport-observer"
        anchors.fill: parent
        dashboardUid: tile.observed ? tile.dashboardUid : ""
        panelId: tileModel.panelId
    }

    ReportLongPress {
        id: reportable
        objectName: "korvo-panel-tile-long-press"
        anchors.fill: parent
        panelId: tileModel.panelId
        offered: tile.longPressReports && tileModel.reportsOnLongPress

        Loader {
            objectName: "korvo-panel-tile-loading"
            anchors.fill: parent
            active: tileModel.form === DashboardPanelTileModel.Loading
            visible: active
            sourceComponent: LoadingTile {
                title: tileModel.title
            }
        }

        Loader {
            objectName: "korvo-panel-tile-error"
            anchors.fill: parent
            active: tileModel.form === DashboardPanelTileModel.Error
            visible: active
            sourceComponent: PanelChrome {
                objectName: "korvo-panel-tile-error-card"
                title: tileModel.title
                showTitle: true
                dense: false
                hasError: true
                errorMessage: tileModel.errorMessage
                retryAction: tileModel.canRetry ? function() { tileModel.retry() } : null
                // Absent while reporting is off.
                reportAction: reportable.suppressed ? null : function() { reportable.report() }
            }
        }

        // The renderer is made anew only when its component changes; new frames
        // reach it through its input.
        Loader {
            id: renderer
            objectName: "korvo-panel-tile-renderer"
            anchors.fill: parent
            visible: tileModel.hasRenderer
            property int generation: -1
        }

        // A panel drawn without part of its settings says so in its corner: why,
        // on hover and on a press.
        Item {
            id: without
            objectName: "korvo-panel-tile-without"
            visible: tileModel.drawnWithout !== ""
            width: 24
            height: 24
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 6
            Accessible.role: Accessible.Button
            Accessible.name: tileModel.drawnWithout
            Accessible.onPressAction: withoutReason.open()

            IconGlyph {
                anchors.centerIn: parent
                icon: Icon.Info
                size: 14
                color: Fernlo.colors.textMuted
            }
            ToolTipArea {
                active: without.visible && !withoutReason.visible
                text: tileModel.drawnWithout
            }
            TapHandler {
                enabled: without.visible
                onTapped: withoutReason.open()
            }
            Popup {
                id: withoutReason
                objectName: "korvo-panel-tile-without-reason"
                x: without.width - width
                y: without.height
                width: Math.min(280, Math.max(200, tile.width))
                padding: Fernlo.spacing.unit * 2
                contentItem: Text {
                    objectName: "korvo-panel-tile-without-text"
                    text: tileModel.drawnWithout
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: FernloText.type.caption.font
                    color: Fernlo.colors.textPrimary
                }
                background: Rectangle {
                    color: Fernlo.colors.surfaceRaised
                    border.color: Fernlo.colors.borderSubtle
                    radius: 4
                }
            }
        }
    }

    function loadRenderer() {
        if (renderer.generation === tileModel.rendererGeneration)
            return
        renderer.generation = tileModel.rendererGeneration
        if (tileModel.hasRenderer)
            renderer.setSource(tileModel.rendererSource, tileModel.rendererProperties)
        else
            renderer.source = ""
    }

    Component.onCompleted: loadRenderer()
}
