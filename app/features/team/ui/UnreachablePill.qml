import QtQuick
import Korvo.DesignSystem
import Korvo.Team

// The attention pill "Unreachable" with the warning glyph.
AttentionPill {
    id: unreachable
    objectName: "unreachable-pill"
    label: "Unreachable"
    glyph: Icon.TriangleAlert
    glyphSize: TeamMeasures.glyphSize(unreachable)
}
