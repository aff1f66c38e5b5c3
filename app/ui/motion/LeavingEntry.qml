import QtQuick
import Korvo.DesignSystem

// A row on its way out: plays its content out once over 400 ms (opacity and
// height together, from full to nothing, the height folding toward the top
// edge), then says done(), which is when its owner removes it. An entry gone
// before that never says it. It plays whatever the motion settings say:
// whether a row leaves with it is its owner's choice. The owner also makes
// the content ignore input while it leaves.
Item {
    id: leaving

    default property alias content: body.data
    // 1 at the start, 0 when played out.
    property real progress: 1

    signal done()

    implicitWidth: body.implicitWidth
    implicitHeight: body.implicitHeight * progress
    clip: true

    Item {
        id: body
        width: leaving.width
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        height: implicitHeight
        opacity: leaving.progress
    }

    NumberAnimation on progress {
        from: 1
        to: 0
        duration: Fernlo.motion.settle
        easing.type: Easing.Linear
        onFinished: leaving.done()
    }
}
