import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

// A dashboard "piechart" panel: a doughnut of the panel's slices with data
// labels and a legend, or the no-data text, inside the panel frame.
PanelChrome {
    id: chrome
    required property PanelInput input

    title: input ? input.title : ""
    hasLinks: pie.hasLinks
    isStale: input ? input.isStale : false
    staleTimestamp: input && !isNaN(input.staleTimestamp.getTime()) ? input.staleTimestamp : null

    Item {
        id: body
        objectName: "korvo-piechart-body"

        PiechartModel {
            id: pie
            input: chrome.input
            bodySize: Qt.size(Math.max(0, body.width - 24), Math.max(0, body.height - 24))
        }

        Item {
            x: 12
            y: 12
            width: pie.bodySize.width
            height: pie.bodySize.height
            visible: pie.hasSlices

            PiechartDoughnut {
                objectName: "korvo-piechart-doughnut"
                model: pie
                x: pie.chartRect.x
                y: pie.chartRect.y
                width: pie.chartRect.width
                height: pie.chartRect.height
                Accessible.role: Accessible.Chart
                Accessible.name: pie.accessibleText
            }

            Flickable {
                objectName: "korvo-piechart-legend"
                visible: pie.legendShown
                x: pie.legendRect.x
                y: pie.legendRect.y
                width: pie.legendRect.width
                height: pie.legendRect.height
                contentWidth: pie.legendContentSize.width
                contentHeight: pie.legendContentSize.height
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                PiechartLegend {
                    model: pie
                    x: Math.max(0, (parent.width - width) / 2)
                    width: pie.legendContentSize.width
                    height: pie.legendContentSize.height
                }
            }
        }

        Text {
            objectName: "korvo-piechart-nodata"
            anchors.fill: parent
            anchors.margins: 12
            visible: !pie.hasSlices
            text: pie.noDataText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: Fernlo.type.micro.font
            color: Fernlo.colors.textMuted
        }
    }
}
