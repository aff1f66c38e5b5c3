import QtQuick
import QtQuick.Controls
import Korvo.DesignSystem
import Korvo.Routing

// One shell branch: a stack of pages that follows the branch's page list.
// Pages that stay are kept as they are; the others are pushed or popped, with
// the detail transition when a detail page enters or leaves.
Item {
    id: root

    required property BranchPages pages
    // The branch is the current one; its pages read it as branchActive.
    property bool active: true
    readonly property alias stack: stack

    function follow(kept: int, animated: bool) {
        const animate = animated && !KorvoMotionSettings.disableAnimations
        // StackView takes [item, properties, item, properties, ...].
        const fresh = []
        for (const p of root.pages.pagesFrom(kept))
            fresh.push(pageComponent, p)
        if (fresh.length > 0 && stack.depth > kept)
            stack.replace(stack.get(kept, StackView.ForceLoad), fresh, animate ? StackView.PushTransition : StackView.Immediate)
        else if (fresh.length > 0)
            stack.push(fresh, animate ? StackView.PushTransition : StackView.Immediate)
        else if (kept > 0)
            stack.pop(stack.get(kept - 1, StackView.ForceLoad), animate ? StackView.PopTransition : StackView.Immediate)
        else
            stack.clear(StackView.Immediate)
    }

    Component {
        id: pageComponent
        KorvoDetailPage {
            branchActive: root.active
        }
    }

    StackView {
        id: stack
        anchors.fill: parent
        // The page below stays in view while a detail page fades in over it.
        pushEnter: Transition { NumberAnimation { property: "routeProgress"; from: 0; to: 1; duration: 200 } }
        pushExit: Transition { PauseAnimation { duration: 200 } }
        popEnter: Transition {}
        popExit: Transition { NumberAnimation { property: "routeProgress"; from: 1; to: 0; duration: 200 } }
    }

    Connections {
        target: root.pages
        function onStackChanged(kept: int, animated: bool) { root.follow(kept, animated) }
        function onPageUpdated(index: int) {
            const page = stack.get(index, StackView.DontLoad)
            const fresh = root.pages.pagesFrom(index)[0]
            if (!page || !fresh)
                return
            page.location = fresh.location
            page.screenProperties = fresh.screenProperties
        }
    }

    Component.onCompleted: follow(0, false)
}
