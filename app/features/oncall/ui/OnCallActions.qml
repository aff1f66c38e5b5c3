import QtQuick
import Korvo.DesignSystem

// A card's action buttons, start-aligned and wrapping onto further lines.
Flow {
    objectName: "oncall-actions"
    readonly property real u: Fernlo.spacing.unit
    spacing: 2 * u
    visible: children.length > 0
}
