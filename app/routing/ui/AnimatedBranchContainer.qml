import QtQuick
import Korvo.DesignSystem
import Korvo.Routing

// The five branch navigators stacked on one another. The current branch is
// shown; the others fade out over 150 ms (at once with animations disabled),
// take no input, tell their pages to stop looping and are hidden from
// assistive technology once faded.
Item {
    id: root

    required property RouterView view
    property int currentIndex: view.currentBranch

    Repeater {
        model: 5
        delegate: Item {
            id: slot

            required property int index
            readonly property bool current: slot.index === root.currentIndex

            objectName: "korvo-branch-" + index
            anchors.fill: parent
            z: current ? 1 : 0
            opacity: current ? 1 : 0
            // Shown at once when it becomes current (still transparent), so
            // that its pages take what they held before the first frame.
            visible: current || opacity > 0
            enabled: current
            Accessible.ignored: !current

            Behavior on opacity {
                NumberAnimation { duration: KorvoMotionSettings.disableAnimations ? 0 : 150 }
            }

            BranchNavigator {
                anchors.fill: parent
                pages: root.view.branchPages(slot.index)
                active: slot.current
            }
        }
    }
}
