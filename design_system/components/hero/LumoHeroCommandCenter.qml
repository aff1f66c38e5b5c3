import QtQuick
import Korvo.DesignSystem

// The command-center layout of the hero (overview): lockup and trace, with
// the statistics in a strip below (under 840) or a column at the right. The
// geometry comes from HeroCommandCenterLayout.
HeroCommandCenterLayout {
    id: cc

    required property Item hero // the LumoHero (its type would make the files import each other)
    readonly property LumoHeroPresenter presenter: hero.presenter

    implicitWidth: 400
    spacing: Fernlo.spacing
    captionHeight: caption.visible ? caption.implicitHeight : 0
    lockup: lockupItem
    traceBlock: traceBlockItem
    stats: statsLoader.item ? statsLoader : null

    // Rounded where it meets the card's outer corners, square inside; it
    // stops at the card's border, which lies over the card's content.
    Rectangle {
        id: panel
        objectName: "korvo-hero-stats-panel"
        readonly property bool strip: cc.arrangement === HeroStatsArrangement.HeroStatsArrangement.strip
        readonly property real inset: cc.hero.frameBorderWidth
        visible: statsLoader.item !== null
        x: cc.statsPanelRect.x + (strip ? inset : 0)
        y: cc.statsPanelRect.y + (strip ? 0 : inset)
        width: Math.max(0, cc.statsPanelRect.width - (strip ? 2 : 1) * inset)
        height: Math.max(0, cc.statsPanelRect.height - (strip ? 1 : 2) * inset)
        radius: Math.max(0, Fernlo.elevation.cardRadius - inset)
        color: Fernlo.colors.surfaceNested
        Rectangle {
            width: panel.strip ? parent.width : parent.radius
            height: panel.strip ? parent.radius : parent.height
            color: parent.color
        }
        Rectangle {
            objectName: "korvo-hero-stats-divider"
            readonly property bool strip: cc.arrangement === HeroStatsArrangement.HeroStatsArrangement.strip
            width: strip ? parent.width : Fernlo.elevation.borderWidth
            height: strip ? Fernlo.elevation.borderWidth : parent.height
            color: Fernlo.colors.borderSubtle
        }
    }

    // The live region: one node with the spoken health sentence.
    Item {
        objectName: "korvo-hero-semantics"
        x: cc.containerRect.x
        y: cc.containerRect.y
        width: cc.containerRect.width
        height: cc.containerRect.height
        Accessible.role: Accessible.StaticText
        Accessible.name: cc.presenter.resolution.semanticLabel
        Accessible.description: "live"
    }

    HeroLockup {
        id: lockupItem
        hero: cc.hero
    }

    Item {
        id: traceBlockItem
        objectName: "korvo-hero-trace-block"
        clip: false
        Item {
            // Cuts only the left and right edges, so halos keep their height.
            id: horizontalClip
            x: 0
            y: -cc.traceHeight
            width: parent.width - trace.complexWidth / 2
            height: 3 * cc.traceHeight
            clip: true
            HeroTrace {
                id: trace
                objectName: "korvo-hero-trace"
                y: cc.traceHeight
                width: parent.width
                height: cc.traceHeight
                samples: cc.hero.samples
                from: cc.hero.from
                to: cc.hero.to
                resolution: cc.presenter.resolution
                colors: Fernlo.colors
                effects: Fernlo.effects
                complexWidth: cc.complexWidth
            }
        }
        Text {
            id: caption
            objectName: "korvo-hero-caption"
            visible: text.length > 0
            y: cc.traceHeight + Fernlo.spacing.unit
            width: parent.width
            text: cc.presenter.caption
            textFormat: Text.PlainText
            color: Fernlo.colors.textSecondary
            font: FernloText.type.microStrong.font
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }

    Loader {
        id: statsLoader
        objectName: "korvo-hero-stats"
        property int arrangement: cc.arrangement
        sourceComponent: cc.hero.statsDelegate
        onLoaded: item.width = Qt.binding(() => statsLoader.width)
    }
}
