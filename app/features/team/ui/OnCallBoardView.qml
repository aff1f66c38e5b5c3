import QtQuick
import Korvo.DesignSystem

// The body of the hub's On call and Escalation tabs. The site's on-call
// board is not shown here yet; the card says where it will open.
KorvoSettingCard {
    id: board
    objectName: "oncall-board-view"
    property string siteId
    property string siteName
    // 0: the On call section, 1: the Escalation section.
    property int section: 0

    KorvoSettingRow {
        objectName: "oncall-board-placeholder"
        kind: KorvoRowKind.KorvoRowKind.readOnly
        title: board.section === 1 ? "Escalation" : "On call"
        subtitle: "The on-call board of " + board.siteName + " opens here."
    }
}
