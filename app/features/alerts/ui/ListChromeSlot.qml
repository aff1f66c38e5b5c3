import QtQuick
import Korvo.DesignSystem

// The list's headers and notes: the zone header, group headers, the breach
// group's header and explainer, "nothing else" and the filtered-empty note.
Item {
    id: slot
    property var entry: ({})
    property Item body

    readonly property string kind: entry.kind || ""
    objectName: "alerts-chrome-" + (entry.key || "")
    implicitHeight: label.implicitHeight + 16

    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        font: slot.kind === "nothingElse" || slot.kind === "filteredEmpty" || slot.kind === "breachExplainer"
              ? Fernlo.type.bodySmall.font : Fernlo.type.overline.font
        color: slot.kind === "breachHeader"
               ? (slot.entry.critical ? Fernlo.colors.criticalText : Fernlo.colors.warningText)
               : Fernlo.colors.textSecondary
        wrapMode: Text.Wrap
        text: {
            switch (slot.kind) {
            case "zoneHeader": return "NOW"
            case "groupHeader": return slot.entry.label + "  " + slot.entry.count + "  " + slot.entry.caption
            case "breachHeader": return slot.entry.label + "  " + slot.entry.count
            case "nothingElse": return "Nothing else is standing."
            default: return ""
            }
        }
    }

    TapHandler {
        enabled: slot.kind === "breachHeader"
        onTapped: if (slot.body) slot.body.toggleBreaches()
    }
}
