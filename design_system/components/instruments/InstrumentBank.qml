import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// Several readings as a bank of ledger rows without frame: the painted
// texts, a band under each row while there is room, and, when even tight
// rows do not fit, a scroller with its bar and faded edge. The whole bank
// speaks one summary; hovering a label (or a row whose label is hidden)
// shows it whole.
Item {
    id: bank
    property var readings: []
    property string title
    readonly property alias face: face
    readonly property alias flickable: flick

    Accessible.role: Accessible.StaticText
    Accessible.name: face.semantics

    KorvoScrollAffordance {
        anchors.fill: parent
        axis: Qt.Vertical
        scrollbar: face.scrolls
        flickable: Flickable {
            id: flick
            objectName: "bankScroller"
            contentWidth: width
            contentHeight: face.height
            interactive: face.scrolls
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick
            clip: true

            InstrumentBankItem {
                id: face
                width: flick.width
                height: implicitHeight
                availableHeight: bank.height
                readings: bank.readings
                title: bank.title
                colors: Fernlo.colors
                typography: FernloText.type
                effects: Fernlo.effects
                elevation: Fernlo.elevation
                Accessible.ignored: true

                Repeater {
                    model: face.bandCount
                    InstrumentBand {
                        required property int index
                        readonly property rect box: index < face.bandRects.length ? face.bandRects[index] : Qt.rect(0, 0, 0, 0)
                        objectName: "bankBand"
                        x: box.x
                        y: box.y
                        width: box.width
                        reading: bank.readings[index]
                        geometry: face.bandGeometry
                    }
                }
                Repeater {
                    model: face.tips
                    Item {
                        required property var modelData
                        x: modelData.x
                        y: modelData.y
                        width: modelData.width
                        height: modelData.height
                        InstrumentHoverTip { text: parent.modelData.text }
                    }
                }
            }
        }
    }
}
