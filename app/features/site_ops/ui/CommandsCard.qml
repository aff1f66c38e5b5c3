import QtQuick
import Korvo.DesignSystem
import Korvo.SectionHeader
import Korvo.SiteOps
import Korvo.ViewModel

// The overview's site commands band: takes no space while hidden (viewing
// as someone, nothing loaded, no commands). Place it with the site's slug
// and the window's form factor.
Column {
    id: card

    required property string slug
    required property int formFactor
    readonly property CommandsCardModel model: CommandsCardModel {
        slug: card.slug
    }
    readonly property commandsCardView view: card.model.state
    readonly property screenStatus status: card.model.status

    visible: face.readyShown
    height: visible ? implicitHeight : 0
    spacing: 2 * Fernlo.spacing.unit

    // Only the commands show: nothing while they load or when they could not
    // be read, and no space for a site without commands.
    ScreenFace {
        id: face
        status: card.status
        active: card.view.allowed
        hasEmptyFace: true
    }

    OverviewSectionHeader {
        objectName: "commands-header"
        width: card.width
        title: card.view.title
        formFactor: card.formFactor
        count: card.view.headerCount
        tone: CountTone.CountTone.neutral
        note: card.view.headerNote
    }

    CommandsSurface {
        visible: card.view.setupNeeded
        width: card.width
        padding: Fernlo.spacing.unit
        KorvoSettingRow {
            objectName: "commands-setup-row"
            width: parent.width
            title: card.view.setupTitle
            subtitle: card.view.setupSubtitle
            kind: KorvoRowKind.KorvoRowKind.action
            tapAction: () => card.model.setUp(card)
        }
    }

    Repeater {
        model: card.model.rowModel
        delegate: CommandRow {
            width: card.width
            cardModel: card.model
        }
    }
}
