import QtQuick
import Korvo.DesignSystem
import Korvo.Team

// The On call tab's section of the board view.
Column {
    id: section
    objectName: "oncall-section-oncall"
    required property OnCallBoardViewModel view
    spacing: 4 * Fernlo.spacing.unit

    OnCallSectionHeader {
        width: section.width
        view: section.view
    }
}
