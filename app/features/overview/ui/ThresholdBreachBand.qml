import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Motion
import Korvo.Overview

// The overview's threshold breach band: readings outside their limits that
// no alert rule watches, inside a dashed outline with an explainer. The
// promoted critical breach is an equipment card (one a line), the other
// entries rows (two a line unless compact); warnings beyond three fold
// behind the disclosure. Every entry opens the breach inspector. Takes no
// space when there is nothing to show.
Item {
    id: band
    objectName: "threshold-breach-band"

    required property int formFactor
    readonly property BreachBandModel model: bandModel

    visible: !bandModel.empty
    implicitHeight: bandModel.empty ? 0 : 8 + frame.height + 16

    BreachBandModel {
        id: bandModel
        formFactor: band.formFactor
        animate: !KorvoMotionSettings.disableAnimations
    }

    Item {
        id: frame
        objectName: "threshold-breach-frame"
        y: 8
        width: band.width
        height: (bandModel.large ? Math.max(explainerBeside.implicitHeight, list.implicitHeight)
                                 : stacked.implicitHeight) + 24

        DashedOutline {
            objectName: "threshold-breach-outline"
            anchors.fill: parent
            color: Fernlo.colors.border
            strokeWidth: Fernlo.elevation.borderWidth
            radius: Fernlo.elevation.cardRadius
        }

        // Large: the explainer in a column beside the list.
        Item {
            id: explainerBeside
            visible: bandModel.large
            x: 12
            y: 12
            width: 220 + 12
            implicitHeight: besideExplainer.implicitHeight
            height: frame.height - 24
            BreachExplainer {
                id: besideExplainer
                width: 220
                count: bandModel.unwatched
                title: bandModel.title
                spokenTitle: bandModel.spokenTitle
                text: bandModel.explainerText
            }
            Rectangle {
                anchors.right: parent.right
                width: 1
                height: parent.height
                color: Fernlo.colors.borderSubtle
            }
        }

        // Otherwise: the explainer above a line, then the list.
        Column {
            id: stacked
            visible: !bandModel.large
            x: 12
            y: 12
            width: frame.width - 24
            BreachExplainer {
                width: parent.width
                visible: !bandModel.large
                count: bandModel.unwatched
                title: bandModel.title
                spokenTitle: bandModel.spokenTitle
                text: bandModel.explainerText
            }
            Item { width: 1; height: 8 }
            Rectangle { width: parent.width; height: 1; color: Fernlo.colors.borderSubtle }
            Item { width: 1; height: 8 }
            Item { width: 1; height: bandModel.large ? 0 : list.implicitHeight }
        }

        BreachBandList {
            id: list
            x: bandModel.large ? 12 + explainerBeside.width + 12 : 12
            y: bandModel.large ? 12 : 12 + stacked.implicitHeight - implicitHeight
            width: frame.width - x - 12
            model: bandModel
        }
    }
}
