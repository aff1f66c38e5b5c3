import QtQuick
import Korvo.DesignSystem

// The signature layout of the hero (wall-mount board): label, figure and
// headline with the trace beside them, or above it when compact.
Item {
    id: sig

    required property Item hero // the LumoHero (its type would make the files import each other)
    readonly property LumoHeroPresenter presenter: hero.presenter
    readonly property bool compact: width < 600
    readonly property real pad: Fernlo.spacing.cardPaddingWide

    implicitHeight: (compact ? compactColumn.height : wideColumn.height) + 2 * pad

    Accessible.role: Accessible.StaticText
    Accessible.name: presenter.resolution.semanticLabel
    Accessible.description: "live"

    component Label: Text {
        objectName: "korvo-hero-label"
        text: "PLANT HEALTH"
        textFormat: Text.PlainText
        color: Fernlo.colors.textSecondary
        font: FernloText.type.overline.font
    }
    component Figure: Text {
        objectName: "korvo-hero-figure"
        text: sig.presenter.resolution.figure
        textFormat: Text.PlainText
        color: sig.presenter.figureColor
        font.family: FernloText.type.heroFigure.font.family
        font.weight: FernloText.type.heroFigure.fontWeight
        font.pixelSize: FernloText.type.heroFigure.fontSize * (sig.hero.wallMount ? 1.5 : 1)
        Accessible.ignored: true
    }
    component Headline: HeroHeadline { hero: sig.hero }
    component Trace: HeroTrace {
        objectName: "korvo-hero-trace"
        height: HeroMeasure.signatureTraceHeight(sig.width, sig.hero.wallMount)
        samples: sig.hero.samples
        from: sig.hero.from
        to: sig.hero.to
        resolution: sig.presenter.resolution
        colors: Fernlo.colors
        effects: Fernlo.effects
        complexWidth: HeroMeasure.complexWidth(sig.width)
    }

    Column {
        id: compactColumn
        visible: sig.compact
        x: sig.pad
        y: sig.pad
        width: sig.width - 2 * sig.pad
        Label {}
        Figure {}
        Headline { width: parent.width }
        Item { width: 1; height: Fernlo.spacing.gap }
        Trace { width: parent.width; visible: sig.compact }
    }

    Column {
        id: wideColumn
        visible: !sig.compact
        x: sig.pad
        y: sig.pad
        width: sig.width - 2 * sig.pad
        spacing: Fernlo.spacing.unit
        Row {
            width: parent.width
            spacing: Fernlo.spacing.contentPadding
            Column {
                id: lockup
                width: Math.min(implicitWidth, 0.42 * parent.width)
                Label {}
                Figure {}
            }
            Trace {
                visible: !sig.compact
                width: parent.width - lockup.width - parent.spacing
            }
        }
        Headline { width: parent.width }
    }
}
