import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

// One bar of a bar gauge: the value text, the title and our linear gauge,
// placed where BargaugeBarItem says for the anatomy and size.
BargaugeBarItem {
    id: root

    Accessible.role: Accessible.ProgressBar
    Accessible.name: root.bar.accessibleName

    Text {
        objectName: "bargauge-title"
        visible: root.bar.hasTitle
        x: root.titleBox.x
        y: root.titleBox.y
        width: root.titleBox.width
        height: root.titleBox.height
        text: root.bar.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: root.titleCentred ? Text.AlignHCenter : Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        font: Fernlo.type.label.font
        color: Fernlo.colors.textSecondary
        Accessible.ignored: true
    }

    Text {
        objectName: "bargauge-value"
        x: root.valueBox.x
        y: root.valueBox.y
        width: root.valueBox.width
        height: root.valueBox.height
        text: root.bar.valueText
        textFormat: Text.PlainText
        maximumLineCount: 1
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        font: Fernlo.type.figure.font
        color: root.bar.labelColor
        scale: root.valueScale
        transformOrigin: Item.Right
        Accessible.ignored: true
    }

    TruthfulValue {
        id: motion
        value: root.bar.shown
        disableAnimations: KorvoMotionSettings.platformDisablesAnimations
        // A step shows once the bar's end moves a pixel.
        visibleStep: (root.bar.max - root.bar.min) / Math.max(1, root.vertical ? gauge.height : gauge.width)
    }

    LinearGauge {
        id: gauge
        objectName: "bargauge-gauge"
        x: root.gaugeBox.x
        y: root.gaugeBox.y
        width: root.gaugeBox.width
        height: root.gaugeBox.height
        bar: root.bar
        value: motion.display
        vertical: root.vertical
        trackColor: Fernlo.dataViz.track
        markerColor: Fernlo.dataViz.marker
    }
}
