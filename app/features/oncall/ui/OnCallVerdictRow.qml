import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall

// One coverage verdict: its words, "Blocking" or "Warning", always the
// attention mark, and its repair as the tap while no write runs.
Column {
    id: entry
    required property verdictRowItem verdict
    required property OnCallSectionModel content
    required property OnCallBoardViewModel view
    property bool divided: false
    readonly property bool repairable: verdict.repairable === true && !view.busy

    KorvoRowDivider {
        visible: entry.divided
        width: parent.width
    }
    KorvoSettingRow {
        objectName: "oncall-verdict-" + entry.verdict.index
        width: parent.width
        kind: entry.repairable ? KorvoRowKind.KorvoRowKind.action : KorvoRowKind.KorvoRowKind.readOnly
        title: entry.verdict.title || ""
        subtitle: entry.verdict.subtitle || ""
        value: entry.verdict.value || ""
        attention: true
        tapAction: entry.repairable ? function() { entry.content.repair(entry.verdict.index) } : null
    }
}
