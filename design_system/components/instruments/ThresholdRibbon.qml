import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The threshold ribbon with the theme's colours; as wide as its parent
// gives it. One read-only node labelled `semanticLabel` for assistive
// technology; the strip and labels are not spoken.
ThresholdRibbonItem {
    colors: Fernlo.colors
    dataViz: Fernlo.dataViz
    effects: Fernlo.effects
    type: FernloText.type
    height: implicitHeight
    Accessible.role: Accessible.Indicator
    Accessible.name: semanticLabel
}
