import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// A dashboard stat: a large value, optionally over a sparkline. In value
// mode the value is coloured and the left edge marked; in background mode
// the card takes the status recipe. It flashes once each time it turns red.
Item {
    id: card
    property string valueText
    property color valueColor: Fernlo.colors.textPrimary
    property int mode: StatColorMode.StatColorMode.value
    property bool alarm: false
    property list<real> sparkline
    property string semanticLabel

    readonly property bool background: mode === StatColorMode.StatColorMode.background
    readonly property statusRecipe recipe: KorvoRows.statusRecipe(Fernlo.colors, Fernlo.effects, valueColor,
                                                                   true, "transparent")
    readonly property bool flooded: background && recipe.flooded
    readonly property bool red: KorvoRows.statCardIsRed(mode, recipe, alarm)
    readonly property bool showSparkline: sparkline.length > 1
    readonly property real radius: Fernlo.elevation.panelRadius
    readonly property real vpad: KorvoRows.statCardVerticalPadding(height, FernloText.type.scale)

    implicitWidth: 200
    implicitHeight: 120

    Accessible.role: Accessible.Grouping
    Accessible.name: semanticLabel
    Accessible.description: valueText

    Rectangle {
        id: box
        objectName: "korvo-stat-card-box"
        anchors.fill: parent
        radius: card.radius
        clip: true
        color: card.background ? card.recipe.fill : card.alarm ? Fernlo.colors.criticalTint : Fernlo.colors.surface
        border.width: card.background ? card.recipe.borderWidth : 0
        border.color: card.recipe.borderColor

        // The value mode's left edge: the card's own rounded shape cut to the
        // bar's width, so the bar follows the left corners. (A Rectangle's
        // radius does not clip its children.)
        Item {
            objectName: "korvo-stat-card-bar"
            visible: !card.background
            width: Fernlo.elevation.accentBarWidth
            height: parent.height
            clip: true
            Rectangle {
                width: box.width
                height: box.height
                radius: card.radius
                color: card.valueColor
            }
        }

        IgniteFlash {
            anchors.fill: parent
            trigger: card.red
            borderRadius: card.radius
            Item {
                ColumnLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Fernlo.spacing.panelPadding
                    anchors.rightMargin: Fernlo.spacing.panelPadding
                    anchors.topMargin: card.vpad
                    anchors.bottomMargin: card.vpad
                    spacing: card.showSparkline ? Fernlo.spacing.unit : 0
                    Item {
                        id: valueBox
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredHeight: 7
                        Text {
                            objectName: "korvo-stat-card-value"
                            anchors.verticalCenter: parent.verticalCenter
                            transformOrigin: Item.Left
                            scale: Math.min(1, implicitWidth > 0 ? valueBox.width / implicitWidth : 1,
                                            implicitHeight > 0 ? valueBox.height / implicitHeight : 1)
                            text: card.valueText
                            textFormat: Text.PlainText
                            font: FernloText.type.figureXLarge.font
                            color: card.background ? card.recipe.foreground : card.valueColor
                            Accessible.ignored: true
                        }
                    }
                    KorvoSparkline {
                        objectName: "korvo-stat-card-sparkline"
                        visible: card.showSparkline
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredHeight: card.showSparkline ? 3 : 0
                        readonly property color base: card.flooded ? Fernlo.colors.onColor : card.valueColor
                        values: card.sparkline
                        lineColor: card.flooded ? Qt.rgba(base.r, base.g, base.b, 0.4) : base
                        fillColor: Qt.rgba(base.r, base.g, base.b, 0.15)
                    }
                }
            }
        }
        KorvoTopHighlight { anchors.fill: parent; cornerRadius: card.radius }
    }
}
