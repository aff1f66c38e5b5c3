import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// A slot tile that fades in when its panel's first data arrives: transparent
// while the first load runs, then opaque, linearly over 200 ms (at once with
// animations off). Reloads keep it shown. The tile is its content, sized by
// the fade.
Item {
    id: fade

    required property string slug
    required property string dashboardUid
    required property int panelId
    default property alias content: body.data
    readonly property alias key: model.key

    implicitWidth: body.implicitWidth
    implicitHeight: body.implicitHeight

    ArrivalFadeModel {
        id: model
        slug: fade.slug
        dashboardUid: fade.dashboardUid
        panelId: fade.panelId
    }

    Item {
        id: body
        objectName: "arrival-fade-body"
        width: fade.width
        height: fade.height
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        opacity: model.shown ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            enabled: !KorvoMotionSettings.disableAnimations
            NumberAnimation { duration: Fernlo.motion.fade; easing.type: Easing.Linear }
        }
    }
}
