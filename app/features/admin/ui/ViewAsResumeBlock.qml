import QtQuick
import Korvo.DesignSystem
import Korvo.Admin

// "Resume": the session the backend still holds from before the app
// reloaded, one tap away.
KorvoSettingCard {
    id: card
    objectName: "view-as-resume-card"

    readonly property ViewAsResumeModel resuming: ViewAsResumeModel {}
    readonly property viewAsResumeView view: card.resuming.state

    header: card.view.header
    caption: card.view.caption

    KorvoSettingRow {
        objectName: "view-as-resume"
        width: parent ? parent.width : 0
        visible: card.view.shown
        leadingIcon: Icon.Eye
        title: card.view.title
        value: card.view.value
        kind: KorvoRowKind.KorvoRowKind.action
        tapAction: card.view.busy ? null : function() { card.resuming.resume(card) }
    }
}
