import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The list's headers and notes: the zone header, group headers, the breach
// group's header and explainer, "nothing else", the filtered-empty note and
// the note that the on-call state is as last known.
Item {
    id: slot
    property alertsBodyEntry entry
    property Item body

    readonly property int kind: entry.kind
    objectName: "alerts-chrome-" + entry.key
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        width: slot.width
        sourceComponent: {
            switch (slot.kind) {
            case AlertsEntryKind.AlertsEntryKind.zoneHeader: return zoneHeader
            case AlertsEntryKind.AlertsEntryKind.groupHeader: return groupHeader
            case AlertsEntryKind.AlertsEntryKind.breachHeader: return breachHeader
            case AlertsEntryKind.AlertsEntryKind.breachExplainer: return explainer
            case AlertsEntryKind.AlertsEntryKind.nothingElse: return nothingElse
            case AlertsEntryKind.AlertsEntryKind.filteredEmpty: return filteredEmpty
            case AlertsEntryKind.AlertsEntryKind.onCallUnknown: return onCallUnknown
            default: return null
            }
        }
    }

    Component { id: zoneHeader; ZoneHeader { focusAbove: slot.entry.focusAbove } }
    Component {
        id: groupHeader
        GroupHeader { label: slot.entry.label; count: slot.entry.count; caption: slot.entry.caption }
    }
    Component {
        id: breachHeader
        DisclosureGroupHeader {
            label: slot.entry.label
            count: slot.entry.count
            labelColor: slot.entry.critical ? Fernlo.colors.criticalText : Fernlo.colors.warningText
            expanded: slot.entry.expanded
            identity: "alerts-breaches-header"
            onToggled: if (slot.body) slot.body.toggleBreaches()
        }
    }
    Component { id: explainer; BreachExplainer { } }
    Component { id: nothingElse; NothingElse { } }
    Component { id: filteredEmpty; FilteredEmpty { } }
    Component { id: onCallUnknown; OnCallUnknown { } }
}
