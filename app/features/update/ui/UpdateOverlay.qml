import QtQuick
import Korvo.DesignSystem
import Korvo.Update

// Lies over the whole app on every screen: the strip while an installer
// downloads, the "Update ready" dialog once it is verified, and the banner
// when a code-push patch waits for a restart. With none of them it takes no
// input.
Item {
    id: overlay
    objectName: "update-overlay"

    readonly property UpdateOverlayModel updates: UpdateOverlayModel {}

    DownloadingStrip {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        model: overlay.updates
    }

    // The banner and the dialog load by URL when they first show, not at
    // start. The banner is placed anew each time it comes back, so a
    // dismissal lasts only as long as this banner stays.
    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        active: overlay.updates.bannerPlaced
        Component.onCompleted: setSource("MobileReadyBanner.qml", { model: overlay.updates })
    }

    Loader {
        anchors.fill: parent
        active: overlay.updates.dialogShown
        Component.onCompleted: setSource("DesktopReadyModal.qml", { model: overlay.updates })
    }
}
