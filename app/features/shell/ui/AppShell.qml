import QtQuick
import Korvo.DesignSystem
import Korvo.Shell
import Korvo.Routing

// The frame of the signed-in screens: the header (with the view-as strip
// while viewing as someone), the branch content, and the navigation as a
// rail on medium and large windows or a bottom bar on compact ones. On the
// wall-mount board the overview branch fills the window alone. One branch
// container lives for the shell's whole life, so switching layouts keeps
// every branch's pages.
AmbientMotionScope {
    id: shell

    required property RouterView router
    readonly property alias model: shellModel
    readonly property int layout: shellModel.layout
    readonly property bool wallMount: layout === AppShellModel.WallMount
    readonly property bool compact: layout === AppShellModel.Compact
    readonly property bool rail: !wallMount && !compact

    ledger: AmbientMotionLedger {}

    AppShellModel {
        id: shellModel
        windowWidth: shell.width
        onMessage: text => snackBar.show(text)
    }

    Column {
        id: headerArea
        objectName: "korvo-shell-header"
        visible: !shell.wallMount
        width: parent.width
        z: 2
        ShellHeader {
            width: parent.width
            model: shellModel
            windowWidth: shell.width
        }
        Loader {
            width: parent.width
            active: shellModel.acting
            visible: active
            sourceComponent: ActingAsStrip {}
        }
    }

    KorvoNavRail {
        id: navRail
        objectName: "korvo-shell-rail"
        visible: shell.rail
        anchors.top: headerArea.bottom
        anchors.bottom: parent.bottom
        density: shell.layout === AppShellModel.RailExpanded ? RailDensity.RailDensity.expanded
                                                             : RailDensity.RailDensity.medium
        items: shellModel.navItems
        selectedIndex: shellModel.selectedPosition
        badge: shellModel.badge
        clock: shellModel.clock
        onDestinationSelected: index => shellModel.select(index)
    }

    KorvoBottomNav {
        id: bottomNav
        objectName: "korvo-shell-bottom-nav"
        visible: shell.compact
        anchors.bottom: parent.bottom
        width: parent.width
        items: shellModel.navItems
        selectedIndex: shellModel.selectedPosition
        badge: shellModel.badge
        onDestinationSelected: index => shellModel.select(index)
    }

    AnimatedBranchContainer {
        id: content
        objectName: "korvo-shell-content"
        view: shell.router
        anchors.top: shell.wallMount ? parent.top : headerArea.bottom
        anchors.left: shell.rail ? navRail.right : parent.left
        anchors.right: parent.right
        anchors.bottom: shell.compact ? bottomNav.top : parent.bottom
    }

    ShellSnackBar {
        id: snackBar
        z: 3
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: shell.compact ? bottomNav.top : parent.bottom
        anchors.bottomMargin: Fernlo.spacing.contentPadding
    }
}
