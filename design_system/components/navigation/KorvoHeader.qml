import QtQuick
import Korvo.DesignSystem

// The bar across the top of the window: brand, rule, site block, then the
// caller's trailing controls and the freshness cluster at the right edge.
// KorvoHeaderRow shares the width between them.
Rectangle {
    id: root
    property string siteName
    property bool compact: false
    // Set when the user may switch sites; taps then arrive as siteTapped().
    property bool siteSwitchable: false
    property Item status: null
    property list<Item> trailing
    property real topInset: 0
    property real leftInset: 0
    property real rightInset: 0
    signal siteTapped()

    readonly property real padding: compact ? Fernlo.spacing.gutterCompact : Fernlo.spacing.gutterMedium
    readonly property real rowWidth: width - leftInset - rightInset - 2 * padding
    readonly property bool markOnly: KorvoNavigation.markOnly(compact, rowWidth)

    implicitHeight: KorvoNavigation.headerHeight(compact, topInset)
    height: implicitHeight
    color: Fernlo.colors.background
    Accessible.role: Accessible.Heading
    Accessible.name: siteName

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Fernlo.colors.borderSubtle
    }

    KorvoHeaderRow {
        id: row
        objectName: "korvo-header-row"
        x: root.leftInset + root.padding
        y: root.topInset
        width: Math.max(0, root.rowWidth)
        height: root.height - root.topInset - 1
        gap: Fernlo.spacing.gap
        statusGap: Fernlo.spacing.contentPadding
        lockup: brand
        divider: rule
        client: client
        trailing: root.trailing.length > 0 ? trailingRow : null
        status: root.status
    }

    Item {
        id: brand
        objectName: "korvo-header-lockup"
        implicitWidth: root.markOnly ? mark.implicitWidth : lockup.implicitWidth
        implicitHeight: root.markOnly ? mark.implicitHeight : lockup.implicitHeight
        Accessible.role: Accessible.Graphic
        Accessible.name: "Fernlo"
        FernloMark {
            id: mark
            visible: root.markOnly
            size: 26
            Accessible.ignored: true
        }
        FernloLockup {
            id: lockup
            visible: !root.markOnly
            size: 24
            Accessible.ignored: true
        }
    }

    Rectangle {
        id: rule
        objectName: "korvo-header-divider"
        implicitWidth: 1
        implicitHeight: 16
        color: Fernlo.colors.borderSubtle
    }

    HeaderClientBlock {
        id: client
        objectName: "korvo-header-client"
        siteName: root.siteName
        switchable: root.siteSwitchable
        onTapped: root.siteTapped()
    }

    Row {
        id: trailingRow
        objectName: "korvo-header-trailing"
        visible: root.trailing.length > 0
        spacing: Fernlo.spacing.gap
        data: root.trailing
    }
}
