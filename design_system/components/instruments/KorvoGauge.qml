import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The radial gauge with the theme's colours and type. The gauge is one
// read-only node for assistive technology: its name is `title`, its value
// the spoken value; nothing inside it is spoken.
KorvoGaugeItem {
    colors: Fernlo.colors
    dataViz: Fernlo.dataViz
    type: FernloText.type
    Accessible.role: Accessible.Indicator
    Accessible.name: title
    Accessible.description: spokenValue
}
