import QtQuick
import Korvo.DesignSystem

// The command-center lockup: the caps label with the optional details link,
// the figure with its small percent sign, and the verdict.
Column {
    id: lockup

    required property Item hero // the LumoHero (its type would make the files import each other)
    readonly property LumoHeroPresenter presenter: hero.presenter
    readonly property bool linkStacks: hero.hasDetails
        && HeroMeasure.detailsLinkStacks(FernloText.type, Fernlo.spacing, hero.textScale, width)

    spacing: 0

    Item {
        width: parent.width
        height: lockup.linkStacks ? label.implicitHeight : Math.max(Fernlo.spacing.minTarget, label.implicitHeight)
        Text {
            id: label
            objectName: "korvo-hero-label"
            anchors.verticalCenter: parent.verticalCenter
            text: "PLANT HEALTH"
            textFormat: Text.PlainText
            color: Fernlo.colors.textSecondary
            font: FernloText.type.overline.font
            Accessible.ignored: true
        }
        HeroDetailsLink {
            visible: lockup.hero.hasDetails && !lockup.linkStacks
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            onActivated: lockup.hero.detailsRequested()
        }
    }
    HeroDetailsLink {
        visible: lockup.linkStacks
        onActivated: lockup.hero.detailsRequested()
    }

    Row {
        objectName: "korvo-hero-figure"
        spacing: 1.5 * Fernlo.spacing.unit
        Accessible.ignored: true
        Text {
            id: figure
            text: lockup.presenter.hasPercent ? lockup.presenter.percentNumber : "—"
            textFormat: Text.PlainText
            color: lockup.presenter.figureColor
            font: FernloText.type.heroFigure.font
        }
        Text {
            visible: lockup.presenter.hasPercent
            anchors.baseline: figure.baseline
            text: "%"
            textFormat: Text.PlainText
            color: Fernlo.colors.textSecondary
            font.family: FernloText.type.heroFigure.font.family
            font.pixelSize: 0.475 * FernloText.type.heroFigure.fontSize
            font.weight: Font.Medium
        }
    }

    Item { width: 1; height: Fernlo.spacing.unit }

    HeroCommandVerdict {
        width: parent.width
        hero: lockup.hero
    }
}
