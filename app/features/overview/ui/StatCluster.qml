import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Overview

// The two big figures beside or under the board's hero: critical conditions
// (3 parts) and assets online (2 parts), stacked or side by side.
GridLayout {
    id: cluster

    property int axis: Qt.Vertical
    readonly property bool vertical: axis === Qt.Vertical
    readonly property StatClusterModel model: statModel

    objectName: "overview-stat-cluster"
    columns: vertical ? 1 : 2
    rowSpacing: Fernlo.spacing.gap
    columnSpacing: Fernlo.spacing.gap

    StatClusterModel {
        id: statModel
        objectName: "stat-cluster-model"
        colors: Fernlo.colors
    }

    StatBox {
        objectName: "stat-cluster-critical"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: cluster.vertical ? -1 : 3
        Layout.preferredHeight: cluster.vertical ? 3 : -1
        fillsHeight: cluster.vertical
        label: statModel.criticalLabel
        value: statModel.criticalValue
        valueColor: statModel.criticalColor
        valueFont: Fernlo.type.figureXLarge.font
        caption: statModel.criticalCaption
        captionInline: true
        registerLines: statModel.criticalRegister
    }
    StatBox {
        objectName: "stat-cluster-assets"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: cluster.vertical ? -1 : 2
        Layout.preferredHeight: cluster.vertical ? 2 : -1
        fillsHeight: cluster.vertical
        label: statModel.assetsLabel
        value: statModel.assetsValue
        valueColor: statModel.assetsColor
        valueFont: cluster.vertical ? Fernlo.type.figureLarge.font : reduced
        caption: statModel.assetsCaption
        captionInline: true
        readonly property font reduced: Qt.font({
            family: Fernlo.type.figureLarge.font.family,
            weight: Fernlo.type.figureLarge.font.weight,
            pixelSize: Math.round((Fernlo.type.figureLarge.font.pixelSize > 0
                                   ? Fernlo.type.figureLarge.font.pixelSize : 48) * 2 / 3)
        })
    }
}
