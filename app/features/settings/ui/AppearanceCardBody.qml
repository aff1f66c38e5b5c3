import QtQuick
import Korvo.DesignSystem
import Korvo.Settings

// The appearance card's rows: the theme picker, the wall-mount board (only
// while dark and at least 600 wide), reduced motion, the dashboard density
// and fill, and the footnote.
Column {
    id: body
    objectName: "appearance-card-body"

    readonly property AppearanceCardBodyModel model: AppearanceCardBodyModel {
        windowWidth: body.Window.width
    }
    readonly property appearanceCardView view: body.model.state
    readonly property real u: Fernlo.spacing.unit

    Item {
        width: body.width
        height: picker.implicitHeight + 4 * body.u
        KorvoThemePicker {
            id: picker
            objectName: "appearance-theme-picker"
            y: 2 * body.u
            width: parent.width
            mode: body.view.mode
            onActivated: mode => body.model.chooseMode(mode)
        }
    }
    KorvoRowDivider {
        visible: body.view.wallMountShown
        width: body.width
    }
    KorvoSwitchRow {
        objectName: "appearance-wall-mount"
        visible: body.view.wallMountShown
        width: body.width
        title: body.view.wallMountTitle
        subtitle: body.view.wallMountSubtitle
        value: body.view.wallMount
        onChangeRequested: newValue => body.model.setWallMount(newValue)
    }
    KorvoRowDivider { width: body.width }
    KorvoSwitchRow {
        objectName: "appearance-reduce-motion"
        width: body.width
        title: body.view.reduceMotionTitle
        subtitle: body.view.reduceMotionSubtitle
        value: body.view.reduceMotion
        onChangeRequested: newValue => body.model.setReduceMotion(newValue)
    }
    KorvoRowDivider { width: body.width }
    Column {
        objectName: "appearance-density"
        width: body.width
        topPadding: 2 * body.u
        bottomPadding: 2 * body.u
        spacing: 2 * body.u
        Text {
            width: parent.width
            text: body.view.densityTitle
            textFormat: Text.PlainText
            font: FernloText.type.body.font
            color: Fernlo.colors.textPrimary
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        KorvoSegmented {
            objectName: "appearance-density-control"
            width: parent.width
            segments: body.view.densitySegments
            current: body.view.density
            onChangeRequested: value => body.model.chooseDensity(value)
        }
        Text {
            width: parent.width
            text: body.view.densityNote
            textFormat: Text.PlainText
            font: FernloText.type.caption.font
            color: Fernlo.colors.textSecondary
            wrapMode: Text.Wrap
        }
    }
    KorvoRowDivider { width: body.width }
    KorvoSwitchRow {
        objectName: "appearance-fill"
        width: body.width
        title: body.view.fillTitle
        subtitle: body.view.fillSubtitle
        value: body.view.fill
        onChangeRequested: newValue => body.model.setFill(newValue)
    }
    KorvoRowDivider { width: body.width }
    Text {
        objectName: "appearance-footnote"
        width: body.width
        topPadding: 2 * body.u
        bottomPadding: 2 * body.u
        text: body.view.footnote
        textFormat: Text.PlainText
        font: FernloText.type.caption.font
        color: Fernlo.colors.textSecondary
        wrapMode: Text.Wrap
    }
}
