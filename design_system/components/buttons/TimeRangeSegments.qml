import QtQuick
import QtQuick.Templates as T
import Korvo.DesignSystem

// Quick-set segments: one per preset in a wrapping run inside a 1-px outline;
// the active one is accent-coloured, semibold and tinted. Segments keep the
// toolkit's own focus behaviour.
Rectangle {
    id: box

    required property TimeRangeControlModel control
    // Where the run wraps; by default it takes one line.
    property real maximumWidth: Infinity

    signal chosen(var preset)

    function tint(c, alpha) {
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    readonly property real lineWidth: {
        let sum = 0
        for (let i = 0; i < segments.count; ++i) {
            const segment = segments.itemAt(i)
            if (segment)
                sum += segment.implicitWidth
        }
        return sum
    }

    implicitWidth: Math.min(lineWidth, maximumWidth) + 2
    implicitHeight: flow.implicitHeight + 2
    color: "transparent"
    radius: 8
    border.width: 1
    border.color: Fernlo.colors.borderSubtle

    Flow {
        id: flow
        x: 1
        y: 1
        width: box.width - 2

        Repeater {
            id: segments
            model: box.control.presetList

            T.AbstractButton {
                id: segment
                required property timeRangePreset modelData
                readonly property bool active: segment.modelData.key === box.control.activeKey

                objectName: "segment-" + segment.modelData.key
                implicitWidth: Math.max(Fernlo.spacing.minTarget, label.implicitWidth + 20)
                implicitHeight: Fernlo.spacing.minTarget
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true // not left to the platform's hover hint
                text: segment.modelData.shortLabel
                Accessible.name: segment.modelData.shortLabel
                onClicked: box.chosen(segment.modelData)
                Keys.onReturnPressed: box.chosen(segment.modelData)
                Keys.onEnterPressed: box.chosen(segment.modelData)

                background: Rectangle {
                    radius: 7
                    color: segment.active ? box.tint(Fernlo.colors.accent, 0.12)
                         : segment.visualFocus || segment.hovered ? box.tint(Fernlo.colors.textPrimary, 0.08)
                         : "transparent"
                }
                contentItem: Text {
                    id: label
                    text: segment.text
                    textFormat: Text.PlainText
                    font: box.control.segmentFont(FernloText.type.meta.font, segment.active)
                    color: segment.active ? Fernlo.colors.accent : Fernlo.colors.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
