import QtQuick
import Korvo.DesignSystem

// The signature layout's verdict headline; a button when actionable.
Item {
    id: root

    required property Item hero // the LumoHero (its type would make the files import each other)
    readonly property heroResolution resolution: hero.presenter.resolution
    readonly property bool actionable: resolution.actionable

    implicitHeight: Math.max(text.implicitHeight, actionable ? Fernlo.spacing.minTarget : 0)

    Accessible.role: actionable ? Accessible.Button : Accessible.StaticText
    Accessible.name: resolution.headline
    Accessible.onPressAction: if (actionable) root.hero.verdictTapped()

    Text {
        id: text
        objectName: "korvo-hero-headline"
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        text: root.resolution.hasHeadlineSpans ? root.resolution.headlineRichText : root.resolution.headline
        textFormat: root.resolution.hasHeadlineSpans ? Text.RichText : Text.PlainText
        color: root.resolution.headlineColor
        font: FernloText.type.overline.font
        wrapMode: Text.Wrap
        maximumLineCount: root.resolution.hasHeadlineSpans ? 3 : 2
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    TapHandler {
        enabled: root.actionable
        onTapped: root.hero.verdictTapped()
    }
}
