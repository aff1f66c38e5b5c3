import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Korvo.DesignSystem

// Shows that a scrolling strip has more content beyond its edges: the edge
// with more content fades out over 16 px, and an optional slim scrollbar
// keeps its thumb visible. `flickable` is the strip's own scroll view.
Item {
    id: root

    property Flickable flickable
    property int axis: Qt.Horizontal
    property bool scrollbar: false
    property bool scrollbarGutter: false

    readonly property bool horizontal: axis === Qt.Horizontal
    readonly property real gutter: scrollbar && scrollbarGutter ? 5 : 0
    readonly property alias moreBefore: edges.moreBefore
    readonly property alias moreAfter: edges.moreAfter

    implicitWidth: flickable ? flickable.implicitWidth + (horizontal ? 0 : gutter) : 0
    implicitHeight: flickable ? flickable.implicitHeight + (horizontal ? gutter : 0) : 0

    ScrollAffordanceState {
        id: edges
        flickable: root.flickable
        axis: root.horizontal ? Qt.Horizontal : Qt.Vertical
    }

    Item {
        id: box
        width: root.width - (root.horizontal ? 0 : root.gutter)
        height: root.height - (root.horizontal ? root.gutter : 0)
        children: root.flickable ? [root.flickable] : []
        // The software renderer has no shader effects; the strip then shows unfaded.
        layer.enabled: edges.masked && root.GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: fadeMask
        }
    }

    Binding {
        target: root.flickable
        property: "width"
        value: box.width
        when: root.flickable !== null
    }
    Binding {
        target: root.flickable
        property: "height"
        value: box.height
        when: root.flickable !== null
    }

    Rectangle {
        id: fadeMask
        visible: false
        width: box.width
        height: box.height
        gradient: Gradient {
            orientation: root.horizontal ? Gradient.Horizontal : Gradient.Vertical
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, edges.startAlpha) }
            GradientStop { position: edges.fadeFraction; color: "black" }
            GradientStop { position: 1 - edges.fadeFraction; color: "black" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, edges.endAlpha) }
        }
    }

    T.ScrollBar {
        id: bar
        visible: root.scrollbar && root.flickable !== null
        orientation: root.horizontal ? Qt.Horizontal : Qt.Vertical
        policy: T.ScrollBar.AlwaysOn
        padding: 0
        x: root.horizontal ? 0 : root.width - width
        y: root.horizontal ? root.height - height : 0
        width: root.horizontal ? root.width : 3
        height: root.horizontal ? 3 : root.height
        size: !root.flickable ? 1 : root.horizontal ? root.flickable.visibleArea.widthRatio
                                                    : root.flickable.visibleArea.heightRatio
        position: !root.flickable ? 0 : root.horizontal ? root.flickable.visibleArea.xPosition
                                                        : root.flickable.visibleArea.yPosition
        onPositionChanged: {
            if (!pressed || !root.flickable)
                return
            if (root.horizontal)
                root.flickable.contentX = root.flickable.originX + position * root.flickable.contentWidth
            else
                root.flickable.contentY = root.flickable.originY + position * root.flickable.contentHeight
        }
        contentItem: Rectangle {
            implicitWidth: 3
            implicitHeight: 3
            radius: 3
            color: Fernlo.colors.textMuted
        }
    }
}
