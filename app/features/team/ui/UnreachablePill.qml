import QtQuick
import Korvo.DesignSystem

// The attention pill "Unreachable" with the warning glyph.
AttentionPill {
    objectName: "unreachable-pill"
    label: "Unreachable"
    glyph: Icon.TriangleAlert
}
