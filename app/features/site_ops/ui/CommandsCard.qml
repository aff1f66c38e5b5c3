import QtQuick
import Korvo.DesignSystem
import Korvo.SectionHeader
import Korvo.SiteOps

// The overview's site commands band: takes no space while hidden (viewing
// as someone, nothing loaded, no commands). Place it with the site's slug
// and the window's form factor.
Column {
    id: card

    required property string slug
    required property int formFactor
    readonly property CommandsCardModel model: cardModel

    visible: cardModel.shown
    height: visible ? implicitHeight : 0
    spacing: 2 * Fernlo.spacing.unit

    CommandsCardModel {
        id: cardModel
        slug: card.slug
    }

    OverviewSectionHeader {
        objectName: "commands-header"
        width: card.width
        title: cardModel.title
        formFactor: card.formFactor
        count: cardModel.headerCount
        tone: CountTone.CountTone.neutral
        note: cardModel.headerNote
    }

    CommandsSurface {
        visible: cardModel.setupNeeded
        width: card.width
        padding: Fernlo.spacing.unit
        KorvoSettingRow {
            objectName: "commands-setup-row"
            width: parent.width
            title: cardModel.setupTitle
            subtitle: cardModel.setupSubtitle
            kind: KorvoRowKind.KorvoRowKind.action
            tapAction: () => cardModel.setUp(card)
        }
    }

    Repeater {
        model: cardModel.rowModel
        delegate: CommandRow {
            width: card.width
            cardModel: card.model
        }
    }
}
