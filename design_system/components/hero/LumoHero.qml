import QtQuick
import Korvo.DesignSystem

// The plant-health card of the overview (command-center layout) and the
// wall-mount board (signature layout). It computes nothing itself: the
// presenter resolves the state, the layouts place the parts. The card is one
// live-region node labelled with the spoken health sentence.
Item {
    id: heroRoot

    property lumoHeroState heroState
    property healthSampleSeries samples
    property date from
    property date to
    property bool wallMount: false
    property int layout: LumoHeroLayout.LumoHeroLayout.signature
    // Shows the "View health details" link (command center).
    property bool hasDetails: false
    // The overview's statistics, made with `arrangement` set (command center).
    property Component statsDelegate: null
    property real textScale: 1.0

    signal verdictTapped()
    signal detailsRequested()

    readonly property LumoHeroPresenter presenter: LumoHeroPresenter {
        state: heroRoot.heroState
        colors: Fernlo.colors
        effects: Fernlo.effects
    }
    // Content that reaches the card's edge stays inside this border.
    readonly property real frameBorderWidth: frame.borderWidth
    readonly property bool commandCenter: layout === LumoHeroLayout.LumoHeroLayout.commandCenter

    implicitHeight: body.item ? body.item.implicitHeight : 0

    HeroCardFrame {
        id: frame
        objectName: "korvo-hero-frame"
        x: -margin
        y: -margin
        width: heroRoot.width + 2 * margin
        height: heroRoot.height + 2 * margin
        layout: heroRoot.layout
        colors: Fernlo.colors
        effects: Fernlo.effects
        elevation: Fernlo.elevation
    }

    // Takes every pointer hit on the card's area.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    HeroWake {
        id: wake
        objectName: "korvo-hero-wake"
        anchors.fill: parent
        live: heroRoot.heroState.live
        opacity: contentOpacity

        Loader {
            id: body
            width: parent.width
            sourceComponent: heroRoot.commandCenter ? commandCenterBody : signatureBody
        }
    }

    Component {
        id: signatureBody
        LumoHeroSignature { hero: heroRoot }
    }
    Component {
        id: commandCenterBody
        LumoHeroCommandCenter { hero: heroRoot }
    }

    KorvoTopHighlight {
        anchors.fill: parent
        visible: heroRoot.commandCenter && Fernlo.effects.hasTopHighlight
        cornerRadius: frame.radius
    }
}
