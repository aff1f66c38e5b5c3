import QtQml
import Korvo.ViewModel

// Which face of a screen's content shows, by its shared status: the
// loading face while the first load runs, the failed face when nothing
// could be loaded, the empty face for data with nothing in it (the ready
// face when the screen has no empty face of its own) and the ready face for
// data, also while it loads again. The faces are the screen's own items,
// each with its own look, names and place; each binds its `visible` to one
// of these. Nothing shows while `active` is false (the screen shows another
// card, such as one for someone who may not see it).
QtObject {
    id: face
    required property screenStatus status
    property bool active: true
    // Whether the screen has an empty face; without one, empty data shows the ready face.
    property bool hasEmptyFace: false

    readonly property bool loadingShown: active && status.phase === ScreenPhase.ScreenPhase.loading
    readonly property bool failedShown: active && status.phase === ScreenPhase.ScreenPhase.failed
    readonly property bool emptyShown: active && hasData && status.empty && hasEmptyFace
    readonly property bool readyShown: active && hasData && !(status.empty && hasEmptyFace)

    readonly property bool hasData: status.phase !== ScreenPhase.ScreenPhase.loading
                                    && status.phase !== ScreenPhase.ScreenPhase.failed
}
